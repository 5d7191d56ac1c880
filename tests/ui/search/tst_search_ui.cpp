// The search page as the user meets it: typed on with the physical keyboard through the
// embedded keyboard, searched with Enter, results opened and played, against the stand-in
// service.
#include "AppScene.h"
#include "DevServerProcess.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "api/AlbumProvider.h"
#include "api/ApiModule.h"
#include "api/SongProvider.h"
#include "api/bo/SearchBo.h"
#include "base/Strings.h"
#include "ime/core/MenkLayoutConverter.h"
#include "kit/Navigator.h"
#include "kit/ServiceRegistry.h"
#include "mongol/MongolTextField.h"
#include "playback/ApiSongSource.h"
#include "playback/PlayService.h"
#include "playback/PlayerEngine.h"
#include "root/Pages.h"
#include "root/Services.h"
#include "screens/ScreensModule.h"
#include "screens/SearchController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Plays nothing: the test looks at what the play service was asked.
class SilentEngine : public PlayerEngine {
public:
    QStringList opened;
    void open(const QString& address, bool) override { opened << address; }
    void play() override {}
    void pause() override {}
    void stop() override {}
    QCoro::Task<> seek(std::chrono::microseconds) override { co_return; }
    void setVolume(double) override {}
};

} // namespace

class TestSearchUi : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    DevServerProcess _server;

    SearchController* controller() { return kit::ServiceRegistry::current().find<SearchController>(); }

    int searchRequests(QString* lastQuery = nullptr) {
        const QJsonArray log =
            _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
        int count = 0;
        for (const QJsonValue& entry : log) {
            const QJsonObject request = entry.toObject();
            if (request.value(QStringLiteral("path")).toString() != QLatin1String("/pcsong/search"))
                continue;
            ++count;
            const QJsonValue body = request.value(QStringLiteral("body"));
            const QJsonObject fields = body.isObject()
                                           ? body.toObject()
                                           : QJsonDocument::fromJson(body.toString().toUtf8()).object();
            if (lastQuery)
                *lastQuery = fields.value(QStringLiteral("str")).toString();
        }
        return count;
    }

    bool openSearch(AppScene& scene) {
        // The links of the page as the application's root binds them.
        if (!scene.start(pages(), QSize(880, 670),
                         [] { registerScreenLinks(kit::ServiceRegistry::current()); }))
            return false;
        testsupport::navigator()->offAll(QStringLiteral("/tab/search"));
        return QTest::qWaitFor([&] { return scene.find(QStringLiteral("searchField")) != nullptr; }, 5000);
    }

    void type(AppScene& scene, const QString& keys) {
        for (QChar c : keys) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(&scene.view(), Qt::Key_Return);
            else if (c == QLatin1Char(' '))
                QTest::keyClick(&scene.view(), Qt::Key_Space, {}, 5);
            else
                QTest::keyClick(&scene.view(), c.toLatin1());
        }
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        _server.exportClientEnvironment();
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
    }

    void init() { _server.control("POST", QStringLiteral("reset")); }

    // "bayar" on the physical keyboard, the first candidate picked with the space bar, Enter:
    // the service is asked for the word as typed, the singer and the song come back; the singer
    // opens its page and the song plays.
    void typeSearchOpenAndPlay() {
        auto engine = new SilentEngine;
        PlayService::Dependencies deps;
        deps.makeEngine = [engine] { return std::unique_ptr<PlayerEngine>(engine); };
        kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
        registerApi(registry, *testsupport::session());
        deps.songs =
            std::make_shared<ApiSongSource>(registry.get<SongProvider>(), registry.get<AlbumProvider>());
        auto* service = registry.put(std::make_unique<PlayService>(deps), QString(), true);
        service->start();

        AppScene scene;
        QVERIFY(openSearch(scene));
        QCOMPARE(controller()->status(), BaseController::Status::Empty);
        auto* field = qobject_cast<MongolTextField*>(scene.find(QStringLiteral("searchField")));
        QVERIFY(field);
        scene.view().requestActivate();
        field->forceActiveFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasActiveFocus());

        type(scene, QStringLiteral("bayar"));
        QCOMPARE(field->text(), QString()); // still in the candidate bar
        scene.save(QStringLiteral("search-typing"));
        type(scene, QStringLiteral(" "));
        ime::MenkLayoutConverter engineWord;
        for (QChar c : QStringLiteral("bayar"))
            engineWord.appendLayoutText(QString(c));
        const QString word = engineWord.suggestions().value(0) + QLatin1Char(' ');
        QCOMPARE(field->text(), word);
        QCOMPARE(controller()->query(), word);

        // No word is pending: Enter submits.
        type(scene, QStringLiteral("\n"));
        QTRY_COMPARE_WITH_TIMEOUT(controller()->status(), BaseController::Status::Content, 10000);
        QString sent;
        QCOMPARE(searchRequests(&sent), 1);
        QCOMPARE(sent, word); // untrimmed
        QVERIFY(!controller()->value()->singer.isEmpty());
        QVERIFY(!controller()->value()->list.isEmpty());
        QTRY_VERIFY(!scene.findVisible(QStringLiteral("singerTile")).isEmpty());
        QTRY_VERIFY(!scene.findVisible(QStringLiteral("songTile")).isEmpty());
        QTest::qWait(300);
        scene.save(QStringLiteral("search-result"));

        // A song plays at once.
        const SongBo song = controller()->value()->list.first();
        scene.click(scene.findVisible(QStringLiteral("songTile")).first());
        QTRY_COMPARE(service->currentSong()->id, song.id);
        QTRY_VERIFY_WITH_TIMEOUT(!engine->opened.isEmpty(), 10000);

        // A singer opens the singer's page.
        const SingerBo singer = controller()->value()->singer.first();
        scene.click(scene.findVisible(QStringLiteral("singerTile")).first());
        QTRY_COMPARE(testsupport::navigator()->currentName(), QStringLiteral("/singer?id=") + singer.id);
    }

    void cleanupTestCase() {
        // The play service put here dies while the application still exists.
        testsupport::resetRegistry();
    }

    void emptyQuerySendsNothing() {
        AppScene scene;
        QVERIFY(openSearch(scene));
        scene.click(scene.find(QStringLiteral("searchButton")));
        QTest::qWait(200);
        QCOMPARE(controller()->status(), BaseController::Status::Empty);
        QCOMPARE(searchRequests(), 0);
    }

    // A failed search shows the failure view without a refresh button; searching again retries.
    // A query of spaces only is sent as it is.
    void failureThenRetry() {
        int status = 0;
        _server.control("POST", QStringLiteral("faults"),
                        QJsonObject{{"path", "/pcsong/search"}, {"kind", "status"}, {"status", 500}},
                        &status);
        QCOMPARE(status, 200);
        AppScene scene;
        QVERIFY(openSearch(scene));
        controller()->setQuery(QStringLiteral("  "));
        controller()->search();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->status(), BaseController::Status::Error, 10000);
        QVERIFY(!scene.findVisible(QStringLiteral("obmError")).isEmpty());
        QVERIFY(scene.findVisible(QStringLiteral("obmRefresh")).isEmpty());
        QString sent;
        QCOMPARE(searchRequests(&sent), 1);
        QCOMPARE(sent, QStringLiteral("  "));

        _server.control("DELETE", QStringLiteral("faults"));
        controller()->setQuery(QStringLiteral("bayar"));
        scene.click(scene.find(QStringLiteral("searchButton")));
        QTRY_COMPARE_WITH_TIMEOUT(controller()->status(), BaseController::Status::Content, 10000);
    }

    void sectionsCollapseToFive() {
        AppScene scene;
        QVERIFY(openSearch(scene));
        // "dagu" names many songs of the catalogue.
        controller()->setQuery(QStringLiteral("dagu"));
        controller()->search();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->status(), BaseController::Status::Content, 10000);
        QVERIFY(controller()->value()->list.size() > SearchController::collapsedCount);
        auto count = [&](const QString& kind) {
            int n = 0;
            const SearchResultModel* items = controller()->items();
            for (int row = 0; row < items->rowCount(); ++row)
                n += items->index(row, 0).data(SearchResultModel::KindRole).toString() == kind;
            return n;
        };
        QCOMPARE(count(QStringLiteral("song")), SearchController::collapsedCount);
        QTRY_VERIFY(scene.find(QStringLiteral("songsToggle")));
        controller()->toggleSongs();
        QCOMPARE(count(QStringLiteral("song")), int(controller()->value()->list.size()));
        // A new search collapses again.
        controller()->search();
        QVERIFY(controller()->songsCollapsed());
    }
};

TAVELO_TEST_MAIN(TestSearchUi)
#include "tst_search_ui.moc"
