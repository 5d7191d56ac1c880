// The pages behind the home page's links, as the user meets them, against the stand-in service.
#include "AppScene.h"
#include "DevServerProcess.h"
#include "PlaybackFakes.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "api/AlbumProvider.h"
#include "api/ApiModule.h"
#include "api/SongProvider.h"
#include "api/VersionProvider.h"
#include "base/NowPlaying.h"
#include "base/Strings.h"
#include "kit/ServiceRegistry.h"
#include "playback/ApiSongSource.h"
#include "playback/NowPlayingMirror.h"
#include "playback/PlayService.h"
#include "root/Pages.h"
#include "screens/AlbumController.h"
#include "screens/AlbumsController.h"
#include "screens/HomeController.h"
#include "screens/LetterBoardState.h"
#include "screens/MeController.h"
#include "screens/NewSongsController.h"
#include "screens/SingerController.h"
#include "screens/SingersController.h"
#include "screens/UpdateCheck.h"
#include "screens/VipBuyListController.h"
#include "screens/VipSongController.h"
#include "shell/TaveloPage.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

// The home page below the pages checks for nothing.
class NoUpdateCheck final : public UpdateCheck {
public:
    explicit NoUpdateCheck(VersionProvider& versions)
        : UpdateCheck(versions, *testsupport::navigator()) {}
    QCoro::Task<> run() override { co_return; }
};

using Status = BaseController::Status;

// The controller of the page on top, whatever its type.
BaseController* topController() {
    const auto& stack = testsupport::navigator()->stack();
    if (stack.empty() || !stack.back().page || !stack.back().page->controller)
        return nullptr;
    return qobject_cast<BaseController*>(stack.back().page->controller(stack.back().parameters));
}

} // namespace

class TestPagesUi : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    DevServerProcess _server;
    FakeDownloads _downloads;

    // Requests the service received for `path` since the last reset.
    int requests(const QString& path) {
        const QJsonArray log =
            _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
        int count = 0;
        for (const QJsonValue& entry : log)
            count += entry.toObject().value(QStringLiteral("path")).toString() == path;
        return count;
    }

    void fault(const QString& path, const QString& kind, int times = 1) {
        QJsonObject body{{"path", path}, {"kind", kind}, {"times", times}};
        if (kind == QLatin1String("errorCode"))
            body.insert(QStringLiteral("errorCode"), QStringLiteral("5"));
        QVERIFY(_server.control("POST", QStringLiteral("faults"), body).value(QStringLiteral("ok")).toBool());
    }

    void signIn(const QString& user = QStringLiteral("9001")) {
        const QJsonObject session = _server.control("POST", QStringLiteral("session"), {{"user", user}});
        const QString token = session.value(QStringLiteral("token")).toString();
        QVERIFY(!token.isEmpty());
        UserUtil::login(user, session.value(QStringLiteral("user")).toObject().value("photos").toString(),
                        token);
    }

    // Failures show a dialog that the user closes; a test closes it the same way.
    void closeErrorDialogs() {
        auto* navigator = testsupport::navigator();
        while (navigator->dialogCount() > 0)
            navigator->closeDialog();
    }

    bool waitForStatus(BaseController* controller, Status status, int timeout = 10000) {
        return QTest::qWaitFor(
            [&] {
                closeErrorDialogs();
                return controller && controller->status() == status;
            },
            timeout);
    }

    // Opens a route over the home page and waits for its page to settle.
    BaseController* open(AppScene& scene, const QString& name) {
        Q_UNUSED(scene);
        if (!testsupport::navigator()->push(name))
            return nullptr;
        return topController();
    }

    // Every picture in view has arrived (or the wait is over).
    void waitForPictures(AppScene& scene) {
        (void)QTest::qWaitFor(
            [&] {
                for (QQuickItem* item :
                     scene.findAll(QStringLiteral("albumTile")) + scene.findAll(QStringLiteral("songItem"))) {
                    if (!item->isVisible())
                        continue;
                    for (QQuickItem* child : item->childItems()) {
                        if (child->inherits("CorvaneImage") && child->isVisible() &&
                            !child->property("ready").toBool() &&
                            !child->property("source").toString().isEmpty())
                            return false;
                    }
                }
                return true;
            },
            8000);
        QTest::qWait(400);
    }

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        for (const QString& variable : _server.clientEnvironment()) {
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            qputenv(variable.left(equals).toUtf8().constData(), variable.mid(equals + 1).toUtf8());
        }
    }

    void init() {
        testsupport::resetRegistry();
        _server.control("POST", QStringLiteral("reset"));
        UserUtil::logoutMute();
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
        kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
        registerApi(registry, *testsupport::session());
        registry.put<UpdateCheck>(std::make_unique<NoUpdateCheck>(registry.get<VersionProvider>()), QString(),
                                  true);
        // The queue's songs go to an engine that only records what it is asked.
        registry.lazyPut<PlayService>(
            [this, &registry] {
                PlayService::Dependencies deps;
                deps.makeEngine = [] { return std::make_unique<FakeEngine>(); };
                deps.songs = std::make_shared<ApiSongSource>(registry.get<SongProvider>(),
                                                             registry.get<AlbumProvider>());
                deps.downloads = &_downloads;
                auto service = std::make_unique<PlayService>(deps);
                service->start();
                // The rows' mark follows the frame's line of the current song.
                new NowPlayingMirror(*service, *kit::ServiceRegistry::current().find<NowPlaying>(),
                                     service.get());
                return service;
            },
            QString(), true);
    }

    void cleanup() {
        closeErrorDialogs();
        testsupport::resetRegistry();
    }

    // Each page: loading, then its content; an empty list; a failure, after which a sign-in
    // loads the page again, once.
    void pageStates_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("signedIn");
        const QList<std::tuple<const char*, const char*, const char*, bool>> pagesOfTheApp{
            {"me", "/tab/me", "/Pcuser/getUserInfo", true},
            {"album", "/album?id=1001", "/PcAlbumSong/getSongList", false},
            {"albums", "/albums?id=%group", "/Pcalbumsong/albumlist", false},
            {"singer", "/singer?id=%singer", "/psinger/getSongList", false},
            {"singers", "/singers", "/psinger/getlist", false},
            {"new songs", "/new/song", "/pcsong/getNewSong", false},
            {"vip records", "/vip/buy/list", "/Pcuser/getMemberList", true},
            {"vip songs", "/vip/song?id=%plan", "/Pcuser/getMemberSong", false},
        };
        const bool listPages[] = {false, false, true, false, true, true, true, true};
        int i = 0;
        for (const auto& [name, route, path, signedIn] : pagesOfTheApp) {
            QTest::addRow("%s content", name) << route << path << "" << int(Status::Content) << signedIn;
            QTest::addRow("%s error", name) << route << path << "errorCode" << int(Status::Error) << signedIn;
            if (listPages[i])
                QTest::addRow("%s empty", name)
                    << route << path << "emptyList" << int(Status::Empty) << signedIn;
            ++i;
        }
    }

    void pageStates() {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QString, fault);
        QFETCH(int, expected);
        QFETCH(bool, signedIn);
        const QJsonObject status = _server.control("GET", QStringLiteral("status"));
        Q_UNUSED(status);
        route.replace(QStringLiteral("%group"), QStringLiteral("501"))
            .replace(QStringLiteral("%singer"), QStringLiteral("101"))
            .replace(QStringLiteral("%plan"), QStringLiteral("71"));
        if (signedIn)
            signIn();
        AppScene scene;
        QVERIFY(scene.start(pages()));
        if (!fault.isEmpty())
            this->fault(path, fault);
        _server.control("DELETE", QStringLiteral("log"));
        BaseController* controller = open(scene, route);
        QVERIFY2(controller, qPrintable(route));
        // A new page shows the progress indicator until its answer is in.
        QCOMPARE(controller->status(), Status::Loading);
        QVERIFY2(waitForStatus(controller, Status(expected)), qPrintable(route));
        QCOMPARE(requests(path), 1);
        QVERIFY(!scene
                     .findVisible(expected == int(Status::Content) ? QStringLiteral("obmContent")
                                  : expected == int(Status::Error) ? QStringLiteral("obmError")
                                                                   : QStringLiteral("obmEmpty"))
                     .isEmpty());
        if (expected != int(Status::Error))
            return;
        // A sign-in reloads the open page once, and this time the service answers.
        signIn(signedIn ? QStringLiteral("9002") : QStringLiteral("9001"));
        QVERIFY(waitForStatus(controller, Status::Content));
        QTest::qWait(100);
        QCOMPARE(requests(path), 2);
    }

    void collectingShowsAtOnceAndRollsBackOnFailure_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }

    void collectingShowsAtOnceAndRollsBackOnFailure() {
        QFETCH(bool, fails);
        signIn();
        AppScene scene;
        QVERIFY(scene.start(pages()));
        auto* album = qobject_cast<AlbumController*>(open(scene, QStringLiteral("/album?id=1002")));
        QVERIFY(waitForStatus(album, Status::Content));
        QVERIFY(!album->isFavorite());
        QTRY_VERIFY(scene.find(QStringLiteral("favoriteButton")));
        const int before = AlbumController::favoriteCount(album->value()->album);
        if (fails)
            fault(QStringLiteral("/palbum/favoriteAlbum"), QStringLiteral("errorCode"));
        _server.control("DELETE", QStringLiteral("log"));

        scene.click(scene.find(QStringLiteral("favoriteButton")));
        // At once, before the service has answered.
        QVERIFY(album->isFavorite());
        QCOMPARE(album->value()->album.fnum, QString::number(before + 1));
        QVERIFY(album->favoriteLabel().startsWith(Strings::tr(QStringLiteral("did_favorite"))));
        QTRY_COMPARE(requests(QStringLiteral("/palbum/favoriteAlbum")), 1);
        QTest::qWait(50);
        QVERIFY(QTest::qWaitFor(
            [&] {
                closeErrorDialogs();
                return album->isFavorite() != fails;
            },
            5000));
        QCOMPARE(album->value()->album.fnum, QString::number(fails ? before : before + 1));
        QCOMPARE(album->favoriteLabel(),
                 Strings::tr(fails ? QStringLiteral("favorite") : QStringLiteral("did_favorite")) +
                     QStringLiteral(" (%1)").arg(fails ? before : before + 1));
        if (fails)
            return;
        // And back: uncollecting counts down again.
        scene.click(scene.find(QStringLiteral("favoriteButton")));
        QVERIFY(!album->isFavorite());
        QCOMPARE(album->value()->album.fnum, QString::number(before));
        QTRY_COMPARE(requests(QStringLiteral("/palbum/deleteFavoriteAlbum")), 1);
    }

    // Removing an album from the Me page: created albums are deleted, collected ones
    // uncollected, other kinds of section only ask; cancelling sends nothing.
    void deleteAlbumIfNeed_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("request");
        QTest::newRow("created") << qint64(0) << true << "/palbum/deleteAlbum";
        QTest::newRow("collected") << qint64(1) << true << "/palbum/deleteFavoriteAlbum";
        QTest::newRow("other kind") << qint64(7) << true << "";
        QTest::newRow("cancelled") << qint64(1) << false << "";
    }

    void deleteAlbumIfNeed() {
        QFETCH(qint64, type);
        QFETCH(bool, confirm);
        QFETCH(QString, request);
        signIn();
        AppScene scene;
        QVERIFY(scene.start(pages()));
        auto* me = qobject_cast<MeController*>(open(scene, QStringLiteral("/tab/me")));
        QVERIFY(waitForStatus(me, Status::Content));
        const QList<MeAlbumBo>& sections = me->value()->list;
        const qint64 sectionType = type == 7 ? 1 : type;
        const auto section = std::find_if(sections.begin(), sections.end(),
                                          [&](const MeAlbumBo& s) { return s.type == sectionType; });
        QVERIFY(section != sections.end() && !section->list.isEmpty());
        const AlbumBo album = section->list.first();
        const qsizetype count = section->list.size();
        _server.control("DELETE", QStringLiteral("log"));
        QSignalSpy changed(me, &MeController::meChanged);

        QCoro::Task<> deleting = me->deleteAlbumIfNeed(album, type);
        QTest::qWait(100);
        // The pause comes first.
        QCOMPARE(testsupport::navigator()->dialogCount(), 0);
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 1);
        QCOMPARE(
            scene.find(QStringLiteral("dialogContent"))->childItems().first()->property("text").toString(),
            Strings::trParams(QStringLiteral("delete_album_warning"),
                              {{QStringLiteral("album"), album.name.value_or(QString())}}));
        scene.click(scene.find(confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton")));
        QCoro::waitFor(std::move(deleting));

        const QStringList paths{QStringLiteral("/palbum/deleteAlbum"),
                                QStringLiteral("/palbum/deleteFavoriteAlbum")};
        for (const QString& path : paths)
            QCOMPARE(requests(path), path == request ? 1 : 0);
        const auto after = std::find_if(me->value()->list.begin(), me->value()->list.end(),
                                        [&](const MeAlbumBo& s) { return s.type == sectionType; });
        const bool removed = !request.isEmpty();
        QCOMPARE(after->list.size(), removed ? count - 1 : count);
        QCOMPARE(changed.count(), removed ? 1 : 0);
        // In place: the page was not loaded again.
        QCOMPARE(requests(QStringLiteral("/Pcuser/getUserInfo")), 0);
    }

    void letterBoardReportsEachLetter_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("chars");
        const char* codes[] = {"a", "e", "i", "c", "v", "o", "u", "n", "b", "p", "h", "g", "m", "l",
                               "s", "x", "t", "d", "q", "j", "y", "r", "w", "f", "k", "z", "z", ""};
        const char16_t* labels[] = {
            u"\uE264",       u"\uE270",       u"\uE279",       u"\uE28B",
            u"\uE283",       u"\uE293",       u"\uE2A0",       u"\uE2B1\uE268",
            u"\uE2C1\uE26B", u"\uE2C8\uE26B", u"\uE2CE\uE268", u"\uE2E1\uE268",
            u"\uE2F1\uE268", u"\uE2F7\uE268", u"\uE2FD\uE268", u"\uE303\uE268",
            u"\uE308\uE268", u"\uE310\uE268", u"\uE315\uE268", u"\uE318\uE268",
            u"\uE31E\uE268", u"\uE322\uE268", u"\uE329\uE268", u"\uE32D\uE26B",
            u"\uE333\uE26B", u"\uE342\uE268", u"\uE33F\uE268", u"\uE2C2\uE2AA\uE2ED\uE2AC\uE313\uE273"};
        for (int i = 0; i < 28; ++i)
            QTest::addRow("%d %s", i, codes[i])
                << i << QString::fromUtf16(labels[i]) << QString::fromLatin1(codes[i]);
    }

    void letterBoardReportsEachLetter() {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(QString, chars);
        LetterBoardState board;
        QCOMPARE(board.keys().at(index).toMap().value(QStringLiteral("label")).toString(), label);
        QCOMPARE(LetterBoardState::charsFor(label), chars);
        QSignalSpy chosen(&board, &LetterBoardState::letterChosen);
        // At first the last key (every singer) is selected; pressing it again does nothing.
        QCOMPARE(board.selected(), 27);
        board.press(index);
        if (index == 27) {
            QCOMPARE(chosen.count(), 0);
            return;
        }
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), chars);
        QCOMPARE(board.selected(), index);
        board.press(index);
        QCOMPARE(chosen.count(), 1);
        board.press(27);
        QCOMPARE(chosen.last().first().toString(), QString());
    }

    void unknownLabelsReportNothing() {
        QCOMPARE(LetterBoardState::charsFor(QStringLiteral("x")), QString());
    }

    void choosingALetterLoadsItsSingers() {
        AppScene scene;
        QVERIFY(scene.start(pages()));
        auto* singers = qobject_cast<SingersController*>(open(scene, QStringLiteral("/singers")));
        QVERIFY(waitForStatus(singers, Status::Content));
        const qsizetype all = singers->singers().size();
        const QList<QQuickItem*> keys = scene.findAll(QStringLiteral("letterKey"));
        QCOMPARE(keys.size(), 28);
        _server.control("DELETE", QStringLiteral("log"));
        scene.click(keys.at(0)); // "a"
        QVERIFY(waitForStatus(singers, Status::Content) || singers->status() == Status::Empty);
        QJsonArray log;
        for (const QJsonValue& entry :
             _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray()) {
            if (entry.toObject().value(QStringLiteral("path")).toString() ==
                QLatin1String("/psinger/getlist"))
                log.append(entry);
        }
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().toObject().value("body").toString().contains(QStringLiteral("\"str\":\"a\"")));
        QVERIFY(singers->singers().size() < all);
    }

    // Tapping a song of any list replaces the queue with that list and plays the song.
    void songsPlayFromEveryList_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("list");
        QTest::newRow("album") << "/album?id=1001"
                               << "albumSongs";
        QTest::newRow("singer") << "/singer?id=101"
                                << "singerSongs";
        QTest::newRow("new songs") << "/new/song"
                                   << "newSongList";
    }

    void songsPlayFromEveryList() {
        QFETCH(QString, route);
        QFETCH(QString, list);
        AppScene scene;
        QVERIFY(scene.start(pages()));
        BaseController* controller = open(scene, route);
        QVERIFY(waitForStatus(controller, Status::Content));
        QTRY_VERIFY(scene.findVisible(QStringLiteral("songItem")).size() >= 2);
        QQuickItem* second = scene.findVisible(QStringLiteral("songItem")).at(1);
        const QString name =
            second->findChild<QQuickItem*>(QStringLiteral("songItemName"))->property("text").toString();
        scene.click(second);
        PlayService* service = PlayService::find();
        QTRY_VERIFY(service->currentSong() && service->currentSong()->name == name);
        QVERIFY(service->playingList()->size() >= 2);
        // The row of the song now current is marked.
        QTRY_COMPARE(second->property("selected").toBool(), true);
        Q_UNUSED(list);
    }

    // The row's menu on every list: "listen" plays the song, "listen_next" puts it right after
    // the current one, and "delete" is offered on the user's own album only, where it asks
    // after a pause and removes the song from the album.
    void songMenuOnEveryList_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("tappable");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("own album") << "/album?id=50001" << true << true;
        QTest::newRow("collected album") << "/album?id=1010" << true << false;
        QTest::newRow("singer") << "/singer?id=101" << true << false;
        QTest::newRow("new songs") << "/new/song" << true << false;
        QTest::newRow("vip songs") << "/vip/song?id=71" << false << false;
    }

    void songMenuOnEveryList() {
        QFETCH(QString, route);
        QFETCH(bool, tappable);
        QFETCH(bool, deletable);
        signIn();
        AppScene scene;
        QVERIFY(scene.start(pages()));
        BaseController* controller = open(scene, route);
        QVERIFY(waitForStatus(controller, Status::Content));
        QTRY_VERIFY(scene.findVisible(QStringLiteral("songItem")).size() >= 2);
        const auto rows = [&] { return scene.findVisible(QStringLiteral("songItem")); };
        const auto idOf = [](QQuickItem* row) {
            return row->property("song").toMap().value(QStringLiteral("id")).toString();
        };
        const auto more = [&](QQuickItem* row) -> QQuickItem* {
            for (QQuickItem* button : scene.findVisible(QStringLiteral("songItemMore")))
                if (row->isAncestorOf(button))
                    return button;
            return nullptr;
        };
        // A menu sizes itself to its entries a frame after it shows, and may then move to stay
        // inside the window: an entry is clicked once it stays where it is.
        const auto clickSettled = [&](QQuickItem* entry) {
            QRectF last;
            const bool stayed = QTest::qWaitFor(
                [&] {
                    const QRectF now = scene.sceneRect(entry);
                    const bool settled = now == last;
                    last = now;
                    if (!settled)
                        QTest::qWait(30);
                    return settled;
                },
                2000);
            if (!stayed)
                qWarning() << "the menu entry kept moving";
            scene.click(entry);
        };
        const auto choose = [&](QQuickItem* row, const QString& entry) {
            QQuickItem* button = more(row);
            if (!button)
                return false;
            scene.click(button);
            QQuickItem* chosen = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        const QList<QQuickItem*> shown = scene.findVisible(entry);
                        return (chosen = shown.isEmpty() ? nullptr : shown.first()) != nullptr;
                    },
                    3000))
                return false;
            clickSettled(chosen);
            return true;
        };
        PlayService* service = PlayService::find();
        QVERIFY(service);

        // A tap plays the whole list from that song; the members' list does nothing on a tap.
        const PlayService::Song before = service->currentSong();
        scene.click(rows().at(1));
        if (tappable)
            QTRY_COMPARE(service->currentSong() ? service->currentSong()->id : QString(), idOf(rows().at(1)));
        QTest::qWait(200);
        if (!tappable)
            QCOMPARE(service->currentSong() ? service->currentSong()->id : QString(),
                     before ? before->id : QString());

        // "listen" plays the first song.
        const QString first = idOf(rows().at(0));
        QVERIFY(choose(rows().at(0), QStringLiteral("menuListen")));
        QTRY_COMPARE(service->currentSong() ? service->currentSong()->id : QString(), first);
        // The row of the song that plays is marked and has no menu, except on the members' list.
        QTRY_COMPARE(rows().at(0)->property("selected").toBool(), tappable);
        QCOMPARE(more(rows().at(0)) == nullptr, tappable);

        // "listen_next" on the third song puts it right after the first, which keeps playing.
        QQuickItem* third = rows().at(std::min<qsizetype>(2, rows().size() - 1));
        const QString last = idOf(third);
        QVERIFY(choose(third, QStringLiteral("menuListenNext")));
        QTRY_VERIFY(service->playingList()->size() >= 2 && service->playingList()->at(1).id == last);
        QCOMPARE(service->playingList()->at(0).id, first);
        QCOMPARE(service->currentSong()->id, first);
        QCOMPARE(std::count_if(service->playingList()->begin(), service->playingList()->end(),
                               [&](const SongBo& song) { return song.id == last; }),
                 1);

        // The menu of another song: "delete" only on the user's own album.
        QQuickItem* row = rows().at(1);
        const QString removed = idOf(row);
        QVERIFY(more(row));
        scene.click(more(row));
        QTRY_COMPARE(scene.findVisible(QStringLiteral("menuListenNext")).size(), 1);
        QCOMPARE(scene.findVisible(QStringLiteral("menuDelete")).size(), deletable ? 1 : 0);
        if (!deletable)
            return;
        // Every entry lies inside the menu, side by side: none covers another.
        {
            QQuickItem* entry = scene.findVisible(QStringLiteral("menuDelete")).first();
            QQuickItem* menuBox = entry->parentItem();
            while (menuBox && !menuBox->inherits("QQuickPopupItem"))
                menuBox = menuBox->parentItem();
            QVERIFY(menuBox);
            const QRectF box = scene.sceneRect(menuBox);
            QList<QRectF> entries;
            for (const char* name : {"menuListen", "menuListenNext", "menuDelete"})
                entries << scene.sceneRect(scene.findVisible(QLatin1String(name)).first());
            for (qsizetype i = 0; i < entries.size(); ++i) {
                QVERIFY2(box.contains(entries[i]), qPrintable(QStringLiteral("entry %1 outside").arg(i)));
                QVERIFY(entries[i].width() > 0);
                for (qsizetype j = i + 1; j < entries.size(); ++j)
                    QVERIFY2(!entries[i].intersects(entries[j]),
                             qPrintable(QStringLiteral("entries %1 and %2 overlap").arg(i).arg(j)));
            }
        }
        const qsizetype count = rows().size();
        _server.control("DELETE", QStringLiteral("log"));
        clickSettled(scene.findVisible(QStringLiteral("menuDelete")).first());
        QTest::qWait(100);
        // The pause comes first, then the question.
        QCOMPARE(testsupport::navigator()->dialogCount(), 0);
        QTRY_COMPARE(testsupport::navigator()->dialogCount(), 1);
        scene.click(scene.find(QStringLiteral("confirmButton")));
        QTRY_COMPARE(requests(QStringLiteral("/Palbum/deleteAlbumMusic")), 1);
        QTRY_COMPARE(rows().size(), count - 1);
        for (QQuickItem* left : rows())
            QVERIFY(idOf(left) != removed);
    }

    // An album of 300 songs: rows are made as they scroll into view, and pictures are fetched
    // for those rows only; the wheel moves the header and the rows from one end to the other.
    void longAlbumMakesRowsAsTheyShow() {
        constexpr int songs = 300;
        QVERIFY(_server.control("POST", QStringLiteral("catalogue"), {{"albumSongs", songs}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        AppScene scene;
        QVERIFY(scene.start(pages()));
        auto* album = qobject_cast<AlbumController*>(open(scene, QStringLiteral("/album?id=1001")));
        QVERIFY(waitForStatus(album, Status::Content));
        QCOMPARE(album->value()->songs.size(), songs);
        QTRY_VERIFY(scene.findVisible(QStringLiteral("songItem")).size() >= 3);
        QQuickItem* list = scene.find(QStringLiteral("albumSongs"));
        QQuickItem* cover = scene.find(QStringLiteral("albumCover"));
        QVERIFY(list && cover);
        const QRectF coverAt = scene.sceneRect(cover);
        QTest::qWait(300);
        const auto songPictures = [&] {
            int count = 0;
            for (const QJsonValue& entry :
                 _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray())
                count += entry.toObject()
                             .value(QStringLiteral("target"))
                             .toString()
                             .contains(QStringLiteral("?v="));
            return count;
        };
        const qsizetype made = scene.findAll(QStringLiteral("songItem")).size();
        QVERIFY2(made < 20, qPrintable(QStringLiteral("%1 rows made for one view").arg(made)));
        QVERIFY2(songPictures() <= made,
                 qPrintable(QStringLiteral("%1 pictures asked for").arg(songPictures())));

        // Turned until it moves no more: the last song shows, the header has gone by, and the
        // rows made are still only those in view.
        const auto turnToTheEnd = [&](int notch) {
            for (int turn = 0; turn < 1000; ++turn) {
                const qreal before = list->property("contentX").toReal();
                scene.wheel(list, QPoint(0, notch));
                if (list->property("contentX").toReal() == before)
                    return true;
            }
            return false;
        };
        QVERIFY(turnToTheEnd(-120));
        const QString last = album->value()->songs.last().id;
        const auto shows = [&](const QString& id) {
            const QList<QQuickItem*> rows = scene.findVisible(QStringLiteral("songItem"));
            return std::any_of(rows.begin(), rows.end(), [&](QQuickItem* row) {
                return row->property("song").toMap().value(QStringLiteral("id")).toString() == id;
            });
        };
        QTRY_VERIFY(shows(last));
        QVERIFY(scene.sceneRect(cover).right() < scene.sceneRect(list).left());
        QTRY_VERIFY(scene.findAll(QStringLiteral("songItem")).size() < 20);

        // And back: the header where it was.
        QTest::qWait(600);
        QVERIFY(turnToTheEnd(120));
        QCOMPARE(scene.sceneRect(cover), coverAt);
        scene.save(QStringLiteral("pages-album-long"));
    }

    // The app bar's arrow, the tab that is already current, and sign-out from deep down.
    void movingBetweenPages() {
        signIn();
        AppScene scene;
        QVERIFY(scene.start(pages()));
        auto* navigator = testsupport::navigator();
        QVERIFY(!scene.find(QStringLiteral("backButton"))->isVisible());
        auto* home = qobject_cast<HomeController*>(topController());
        QVERIFY(waitForStatus(home, Status::Content));
        _server.control("DELETE", QStringLiteral("log"));

        // The rail's home destination while home is current: nothing stacks, nothing reloads.
        scene.click(scene.find(QStringLiteral("railDestination%1").arg(TaveloTab::home.position())));
        QTest::qWait(200);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(requests(QStringLiteral("/home/homelist")), 0);

        navigator->push(QStringLiteral("/album?id=1001"));
        auto* album = qobject_cast<AlbumController*>(topController());
        navigator->push(QStringLiteral("/singer?id=101"));
        navigator->push(QStringLiteral("/album?id=1001"));
        // The same album is the same page, its controller alive and not reloaded.
        QCOMPARE(topController(), album);
        QVERIFY(waitForStatus(album, Status::Content));
        QCOMPARE(requests(QStringLiteral("/PcAlbumSong/getSongList")), 1);
        QCOMPARE(navigator->depth(), 3);
        QTRY_VERIFY(scene.find(QStringLiteral("backButton"))->isVisible());
        scene.save(QStringLiteral("pages-back-arrow"));

        scene.click(scene.find(QStringLiteral("backButton")));
        QCOMPARE(navigator->currentPath(), QStringLiteral("/singer"));
        // Alt+Left and the mouse's back button do the same.
        QTest::keyClick(&scene.view(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(navigator->currentPath(), QStringLiteral("/tab/home"));
        navigator->push(QStringLiteral("/new/song"));
        QTest::mouseClick(&scene.view(), Qt::BackButton, {}, QPoint(400, 300));
        QCOMPARE(navigator->currentPath(), QStringLiteral("/tab/home"));
        QTRY_VERIFY(!scene.find(QStringLiteral("backButton"))->isVisible());

        // Sign-out from the Me page deep in the stack leaves the home page alone.
        navigator->push(QStringLiteral("/albums?id=501"));
        navigator->push(QStringLiteral("/album?id=1002"));
        scene.click(scene.find(QStringLiteral("railDestination%1").arg(TaveloTab::me.position())));
        QTRY_COMPARE(navigator->currentPath(), QStringLiteral("/tab/me"));
        auto* me = qobject_cast<MeController*>(topController());
        QVERIFY(waitForStatus(me, Status::Content));
        me->logout();
        QTRY_COMPARE(navigator->names(), QStringList{QStringLiteral("/tab/home")});
        QVERIFY(!navigator->canGoBack());
        QVERIFY(!navigator->back());
    }

    // Every page with the demo data, for a person to look at.
    void screenshots_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("name");
        QTest::newRow("me") << "/tab/me"
                            << "pages-me";
        QTest::newRow("album") << "/album?id=50001"
                               << "pages-album-own";
        QTest::newRow("collected album") << "/album?id=1010"
                                         << "pages-album";
        QTest::newRow("albums") << "/albums?id=501"
                                << "pages-albums";
        QTest::newRow("singer") << "/singer?id=101"
                                << "pages-singer";
        QTest::newRow("singers") << "/singers"
                                 << "pages-singers";
        QTest::newRow("new songs") << "/new/song"
                                   << "pages-new-songs";
        QTest::newRow("vip") << "/vip"
                             << "pages-vip";
        QTest::newRow("vip records") << "/vip/buy/list"
                                     << "pages-vip-records";
        QTest::newRow("vip songs") << "/vip/song?id=71"
                                   << "pages-vip-songs";
    }

    void screenshots() {
        QFETCH(QString, route);
        QFETCH(QString, name);
        signIn();
        AppScene scene;
        QVERIFY(scene.start(pages()));
        BaseController* controller = open(scene, route);
        if (controller)
            QVERIFY2(waitForStatus(controller, Status::Content), qPrintable(route));
        QTest::qWait(200);
        waitForPictures(scene);
        scene.save(name);
    }
};

TAVELO_TEST_MAIN(TestPagesUi)
#include "tst_pages_ui.moc"
