// The home page as the user meets it, against the stand-in service.
#include "AppScene.h"
#include "DevServerProcess.h"
#include "RecordingPlayer.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "account/SharedUtil.h"
#include "account/UserUtil.h"
#include "api/ApiHttpClient.h"
#include "api/ApiModule.h"
#include "api/HomeProvider.h"
#include "api/VersionProvider.h"
#include "base/Strings.h"
#include "kit/ServiceRegistry.h"
#include "root/Pages.h"
#include "screens/CarouselController.h"
#include "screens/HomeController.h"
#include "screens/UpdateCheck.h"
#include "shell/ToastHost.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the checks instead of asking the service.
class CountingUpdateCheck final : public UpdateCheck {
public:
    CountingUpdateCheck(VersionProvider& versions, int* count)
        : UpdateCheck(versions, *testsupport::navigator())
        , _count(count) {}
    QCoro::Task<> run() override {
        ++*_count;
        co_return;
    }

private:
    int* _count;
};

// A service that answers every request with one fixed reply (the stand-in service has no
// empty home page).
class FixedReplyServer : public QTcpServer {
public:
    QByteArray reply;
    FixedReplyServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->peek(socket->bytesAvailable());
                    const qsizetype head = request.indexOf("\r\n\r\n");
                    if (head < 0)
                        return;
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};

QString textOf(const QQuickItem* item) {
    return item ? item->property("text").toString() : QString();
}

} // namespace

class TestHomeUi : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private:
    DevServerProcess _server;
    int _updateChecks = 0;
    std::unique_ptr<RecordingPlayer> _player;

    // What the application's root registers for the home page, with fakes for the player and
    // the update screen.
    std::function<void()> binding() {
        return [this] {
            kit::ServiceRegistry& registry = kit::ServiceRegistry::current();
            // The scene before this one has closed its entries, this player's among them.
            _player = std::make_unique<RecordingPlayer>();
            registry.putUnowned<PlayService>(_player->service(), {}, true);
            registry.put<UpdateCheck>(
                std::make_unique<CountingUpdateCheck>(registry.get<VersionProvider>(), &_updateChecks), {},
                true);
        };
    }
    bool start(AppScene& scene) { return scene.start(pages(), QSize(880, 670), binding()); }

    int homeRequests() {
        const QJsonArray log =
            _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
        int count = 0;
        for (const QJsonValue& entry : log)
            count +=
                entry.toObject().value(QStringLiteral("path")).toString() == QLatin1String("/home/homelist");
        return count;
    }

    HomeController* controller() { return kit::ServiceRegistry::current().find<HomeController>(); }

    bool waitForContent(AppScene& scene) {
        (void)QTest::qWaitFor(
            [&] { return controller() && controller()->status() == BaseController::Status::Content; }, 15000);
        return controller() && controller()->status() == BaseController::Status::Content &&
               QTest::qWaitFor([&] { return scene.find(QStringLiteral("moduleList")) != nullptr; }, 5000);
    }

    // The list's entry for section `index`, scrolled to the top of the page.
    QQuickItem* showModule(AppScene& scene, int index) {
        QQuickItem* list = scene.find(QStringLiteral("moduleList"));
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1));
        QQuickItem* entry = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry),
                                          Q_ARG(int, index));
                return entry != nullptr;
            },
            5000);
        QTest::qWait(30);
        return entry;
    }

    // The title of a section's entry.
    QQuickItem* titleIn(AppScene& scene, QQuickItem* entry) {
        for (QQuickItem* item : scene.findAll(QStringLiteral("moduleTitleText")))
            if (entry && entry->isAncestorOf(item))
                return item->parentItem(); // the title as a whole takes the click
        return nullptr;
    }

    // Every picture in view has arrived (or the wait is over).
    void waitForPictures(AppScene& scene) {
        (void)QTest::qWaitFor(
            [&] {
                const QRectF window(QPointF(0, 0), QSizeF(scene.view().size()));
                for (QQuickItem* item : scene.findAll(QStringLiteral("bannerSlide")) +
                                            scene.findAll(QStringLiteral("songCard")) +
                                            scene.findAll(QStringLiteral("gridCell"))) {
                    if (!item->isVisible() || !window.intersects(scene.sceneRect(item)))
                        continue;
                    for (QQuickItem* child : item->childItems()) {
                        if (child->inherits("CorvaneImage") && !child->property("ready").toBool())
                            return false;
                    }
                }
                return true;
            },
            10000);
        QTest::qWait(400); // the fade-in
    }

private slots:
    void initTestCase() {
        QVERIFY(AppScene::prepareProcess());
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        _server.exportClientEnvironment();
    }

    void init() {
        _server.control("POST", QStringLiteral("reset"));
        UserUtil::logoutMute();
        SharedUtil::put(SharedKey::privacyAgreed, QStringLiteral("yes"));
        _updateChecks = 0;
    }

    void nothingIsRequestedBeforeConsent() {
        SharedUtil::remove(SharedKey::privacyAgreed);
        AppScene scene;
        QVERIFY(start(scene));
        QTRY_VERIFY(scene.find(QStringLiteral("privacyBody")));
        QVERIFY(controller()->started());
        // The page waits for the consent; its indicator does not spin under the dialog.
        QVERIFY(scene.findVisible(QStringLiteral("obmLoading")).isEmpty());
        QTest::qWait(300);
        QCOMPARE(homeRequests(), 0);
        QCOMPARE(_updateChecks, 0);
        scene.save(QStringLiteral("home-privacy-first-start"));

        scene.click(scene.find(QStringLiteral("agreeButton")));
        QVERIFY(waitForContent(scene));
        QCOMPARE(homeRequests(), 1);
        QCOMPARE(_updateChecks, 1);
        QVERIFY(controller()->consented());
    }

    void everyModuleKindAsDrawn() {
        AppScene scene;
        QVERIFY(start(scene));
        QVERIFY(waitForContent(scene));
        QCOMPARE(_updateChecks, 1);
        QCOMPARE(testsupport::navigator()->dialogCount(), 0);
        auto* list = scene.find(QStringLiteral("moduleList"));
        const HomeController::Modules modules = controller()->value();
        QVERIFY(modules && modules->size() == 11);

        // Every delegate made, in order: make the list tall enough to hold them all.
        const QVariant pageBuffer = list->property("cacheBuffer");
        list->setProperty("cacheBuffer", 20000);
        QList<QQuickItem*> entries;
        // Entries beyond the window are made in the background.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                entries.clear();
                for (int i = 0; i < 11; ++i) {
                    QQuickItem* entry = nullptr;
                    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry),
                                              Q_ARG(int, i));
                    if (!entry)
                        return false;
                    entries.append(entry);
                }
                return true;
            }(),
            10000);
        QTest::qWait(100);
        QStringList kinds;
        for (QQuickItem* entry : entries)
            kinds << entry->objectName();
        QCOMPARE(kinds, QStringList({"bannerModule", "songModule", "gridModule", "hiddenModule", "gridModule",
                                     "gridModule", "hiddenModule", "songModule", "hiddenModule", "songModule",
                                     "certificateModule"}));
        // Kinds the page does not show leave no gap.
        for (int i = 1; i < entries.size(); ++i)
            QCOMPARE(entries[i]->y(), entries[i - 1]->y() + entries[i - 1]->height());
        for (QQuickItem* entry : entries) {
            if (entry->objectName() == QLatin1String("hiddenModule"))
                QCOMPARE(entry->height(), 0.0);
        }

        // Titles, items and the certificate line as the service sent them.
        QCOMPARE(entries[1]->property("title").toString(), modules->at(1).title.value_or(QString()));
        QCOMPARE(entries[1]->property("items").toList().size(), modules->at(1).content.size());
        QList<QQuickItem*> singerCells;
        QList<QQuickItem*> all;
        for (QQuickItem* cell : scene.findAll(QStringLiteral("gridCell")))
            if (entries[2]->isAncestorOf(cell))
                singerCells.append(cell);
        QCOMPARE(singerCells.size(), modules->at(2).content.size());
        // Four to a row.
        QCOMPARE(singerCells[3]->y(), singerCells[0]->y());
        QVERIFY(singerCells[4]->y() > singerCells[0]->y());
        QCOMPARE(singerCells[1]->x() - singerCells[0]->x(), singerCells[0]->width());
        QCOMPARE(textOf(scene.find(QStringLiteral("certificateText"))),
                 modules->at(10).content.first().text.value());

        list->setProperty("cacheBuffer", pageBuffer);
        waitForPictures(scene);
        scene.save(QStringLiteral("home"));
        list->setProperty("contentY", entries[2]->y());
        QTest::qWait(100);
        waitForPictures(scene);
        scene.save(QStringLiteral("home-grids"));
    }

    void titlesAndItemsJump() {
        AppScene scene;
        QVERIFY(start(scene));
        QVERIFY(waitForContent(scene));
        auto* navigator = testsupport::navigator();
        // New songs (section 1): "more" opens the new-songs page.
        QQuickItem* newSongs = titleIn(scene, showModule(scene, 1));
        QVERIFY(newSongs);
        scene.click(newSongs);
        QTRY_COMPARE(navigator->currentPath(), QStringLiteral("/new/song"));
        navigator->back();
        QTRY_COMPARE(navigator->currentPath(), QStringLiteral("/tab/home"));
        // Singers (section 2): "more" opens the singer list; a singer opens their page.
        QQuickItem* singers = showModule(scene, 2);
        scene.click(titleIn(scene, singers));
        QTRY_COMPARE(navigator->currentPath(), QStringLiteral("/singers"));
        navigator->back();
        QTRY_COMPARE(navigator->currentPath(), QStringLiteral("/tab/home"));
        singers = showModule(scene, 2);
        QQuickItem* firstCell = nullptr;
        for (QQuickItem* cell : scene.findAll(QStringLiteral("gridCell")))
            if (singers->isAncestorOf(cell) && cell->property("index").toInt() == 0)
                firstCell = cell;
        QVERIFY(firstCell);
        const ModuleItemBo firstSinger = controller()->value()->at(2).content.first();
        scene.click(firstCell);
        QTRY_COMPARE(navigator->currentName(),
                     QStringLiteral("/singer?id=") + firstSinger.data->singerid.value());
        navigator->back();
        QCOMPARE(navigator->depth(), 1);
        // New songs (section 1): a song plays; the page stays.
        QQuickItem* songSection = showModule(scene, 1);
        QQuickItem* firstSong = nullptr;
        for (QQuickItem* card : scene.findAll(QStringLiteral("songCard")))
            if (songSection->isAncestorOf(card) && card->property("index").toInt() == 0)
                firstSong = card;
        QVERIFY(firstSong);
        const ModuleItemBo song = controller()->value()->at(1).content.first();
        QVERIFY(song.data && song.data->songid);
        scene.click(firstSong);
        QTRY_COMPARE(_player->played(), QStringList{*song.data->songid});
        QCOMPARE(navigator->depth(), 1);
        // A section without a "more" object: its title leads nowhere.
        QQuickItem* hot = showModule(scene, 9);
        scene.click(titleIn(scene, hot));
        QTest::qWait(50);
        QCOMPARE(navigator->depth(), 1);
        controller()->openItem(99, 0);
        controller()->openItem(0, 99);
        controller()->openMore(-1);
        QCOMPARE(navigator->depth(), 1);
    }

    void carouselBannersComeInFromOutOfSight_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 880;
        QTest::newRow("wide") << 1900;
        QTest::newRow("very wide") << 2900;
    }
    // Every banner that can be seen at rest (a side banner is drawn 350 wide, 500 from the
    // next) is there, however wide the window.
    void carouselBannersComeInFromOutOfSight() {
        QFETCH(int, width);
        AppScene scene;
        QVERIFY(start(scene));
        scene.resize(QSize(width, 670));
        QVERIFY(waitForContent(scene));
        QQuickItem* banner = scene.find(QStringLiteral("bannerModule"));
        auto* carousel = banner->property("carousel").value<CarouselController*>();
        carousel->setAutoplayInterval(600000);
        QQuickItem* view = scene.find(QStringLiteral("bannerView"));
        QTRY_COMPARE(view->property("currentIndex").toInt(), 0);
        const QRectF seen = scene.sceneRect(view);
        const int count = carousel->count();
        for (int k = 1; 500 * k - 175 < seen.width() / 2 && 2 * k < count; ++k) {
            for (const int side : {-1, 1}) {
                const qreal expected = seen.center().x() + side * 500 * k;
                bool placed = false;
                for (QQuickItem* slide : scene.findAll(QStringLiteral("bannerSlide")))
                    placed = placed ||
                             (slide->isVisible() && qAbs(scene.sceneRect(slide).center().x() - expected) < 1);
                QVERIFY2(placed,
                         qPrintable(QStringLiteral("no banner %1 from the centre").arg(side * 500 * k)));
            }
        }
    }

    void carouselMovesByItselfAndByDots() {
        AppScene scene;
        QVERIFY(start(scene));
        QVERIFY(waitForContent(scene));
        QQuickItem* banner = scene.find(QStringLiteral("bannerModule"));
        auto* carousel = banner->property("carousel").value<CarouselController*>();
        QQuickItem* view = scene.find(QStringLiteral("bannerView"));
        const int count = carousel->count();
        QVERIFY(count >= 3);
        QCOMPARE(carousel->currentIndex(), 0);
        QCOMPARE(carousel->autoplayInterval(), 4000);
        QVERIFY(carousel->autoplaying());

        // A dot: that banner, in 300 ms.
        scene.click(scene.find(QStringLiteral("bannerDot2")));
        QCOMPARE(carousel->currentIndex(), 2);
        QCOMPARE(carousel->moveDuration(), 300);
        QTRY_COMPARE(view->property("currentIndex").toInt(), 2);
        QQuickItem* highlight = scene.find(QStringLiteral("bannerDotHighlight"));
        QTRY_COMPARE(highlight->x(), scene.find(QStringLiteral("bannerDot2"))->x());
        QCOMPARE(highlight->width(), 6.0);
        // The centre banner is the current one, at full size; its neighbours are smaller.
        QQuickItem* centre = nullptr;
        for (QQuickItem* slide : scene.findAll(QStringLiteral("bannerSlide"))) {
            if (slide->property("index").toInt() == 2)
                centre = slide;
        }
        QVERIFY(centre);
        QTRY_COMPARE(centre->scale(), 1.0);
        QCOMPARE(qRound(scene.sceneRect(centre).center().x()), qRound(scene.sceneRect(view).center().x()));
        scene.save(QStringLiteral("home-carousel-dot"));

        // Autoplay: after the last banner comes the first again.
        carousel->goTo(count - 1);
        QTRY_COMPARE(view->property("currentIndex").toInt(), count - 1);
        carousel->setAutoplayInterval(150);
        QTRY_COMPARE(carousel->currentIndex(), 0);
        QCOMPARE(carousel->moveDuration(), 800);
        QTRY_COMPARE(view->property("currentIndex").toInt(), 0);

        // Held down: no autoplay.
        const QPoint inside = scene.sceneRect(view).center().toPoint();
        QTest::mousePress(&scene.view(), Qt::LeftButton, Qt::NoModifier, inside);
        QTRY_VERIFY(!carousel->autoplaying());
        const int held = carousel->currentIndex();
        QTest::qWait(400);
        QCOMPARE(carousel->currentIndex(), held);
        // Let go away from the banner, so that this is no tap that opens the banner's page.
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, Qt::NoModifier,
                            scene.sceneRect(view).bottomLeft().toPoint() + QPoint(0, 150));
        QCOMPARE(testsupport::navigator()->depth(), 1);
        QTRY_VERIFY(carousel->autoplaying());
        carousel->setAutoplayInterval(4000);
    }

    // Out of sight the carousel stands still, so a covered home page draws nothing.
    void carouselRestsOutOfSight() {
        AppScene scene;
        QVERIFY(start(scene));
        QVERIFY(waitForContent(scene));
        auto* carousel =
            scene.find(QStringLiteral("bannerModule"))->property("carousel").value<CarouselController*>();
        auto* navigator = testsupport::navigator();
        QVERIFY(carousel->autoplaying());

        // Another page on top.
        QVERIFY(navigator->push(QStringLiteral("/singers")));
        QTRY_VERIFY(!carousel->autoplaying());
        navigator->back();
        QTRY_VERIFY(carousel->autoplaying());

        // A dialog over the page (the playing page opens as one).
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Cover.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nRectangle { width: 400; height: 300; color: \"white\" }\n");
        file.close();
        auto shown = navigator->dialog(QUrl::fromLocalFile(file.fileName()));
        QTRY_COMPARE(navigator->dialogCount(), 1);
        QVERIFY(!carousel->autoplaying());
        const int before = carousel->currentIndex();
        carousel->setAutoplayInterval(100);
        QTest::qWait(300);
        QCOMPARE(carousel->currentIndex(), before);
        navigator->closeDialog();
        QTRY_VERIFY(carousel->autoplaying());
        QTRY_VERIFY(carousel->currentIndex() != before);
        carousel->setAutoplayInterval(4000);

        // A minimised window.
        scene.view().showMinimized();
        QTRY_VERIFY(!carousel->autoplaying());
        scene.view().showNormal();
        QTRY_VERIFY(carousel->autoplaying());
    }

    void songStripsScrollSideways() {
        AppScene scene;
        QVERIFY(start(scene));
        QVERIFY(waitForContent(scene));
        QQuickItem* list = scene.find(QStringLiteral("moduleList"));
        QQuickItem* strip = scene.findVisible(QStringLiteral("songStrip")).first();
        QCOMPARE(strip->property("contentX").toReal(), 0.0);
        // Make sure the strip is on screen.
        list->setProperty("contentY", 150);
        QTest::qWait(50);
        const qreal pageY = list->property("contentY").toReal();

        // At its start, a turn towards the start is not the strip's: the page moves up.
        scene.wheel(strip, QPoint(0, 120));
        QCOMPARE(strip->property("contentX").toReal(), 0.0);
        QTRY_VERIFY(list->property("contentY").toReal() < pageY);
        list->setProperty("contentY", pageY);
        // Towards the end it is, and the page stays.
        QTest::qWait(600);
        scene.wheel(strip, QPoint(0, -120));
        QVERIFY(strip->property("contentX").toReal() > 0);
        QCOMPARE(list->property("contentY").toReal(), pageY);

        // At its end the page takes over.
        const qreal end = strip->property("contentWidth").toReal() - strip->width();
        QVERIFY(end > 0);
        strip->setProperty("contentX", end);
        scene.wheel(strip, QPoint(0, -120));
        QCOMPARE(strip->property("contentX").toReal(), end);
        QTRY_VERIFY(list->property("contentY").toReal() > pageY);

        // Dragging with the mouse.
        strip->setProperty("contentX", 0);
        const QPointF from = scene.sceneRect(strip).center();
        QTest::mousePress(&scene.view(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&scene.view(), (from - QPointF(step * 25, 0)).toPoint(), 10);
        QTest::mouseRelease(&scene.view(), Qt::LeftButton, Qt::NoModifier,
                            (from - QPointF(250, 0)).toPoint());
        QTRY_VERIFY(strip->property("contentX").toReal() > 100);
    }

    void failuresEndInTheErrorViewAndRefreshLoads_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("service error: message dialog")
            << QJsonObject{{"path", "/home/homelist"},
                           {"kind", "errorCode"},
                           {"errorCode", "5"},
                           {"msg", Strings::tr(QStringLiteral("system_error"))}}
            << true;
        QTest::newRow("server failure: toast")
            << QJsonObject{{"path", "/home/homelist"}, {"kind", "status"}, {"status", 500}} << false;
    }

    void failuresEndInTheErrorViewAndRefreshLoads() {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, dialog);
        int status = 0;
        _server.control("POST", QStringLiteral("faults"), fault, &status);
        QCOMPARE(status, 200);
        AppScene scene;
        QVERIFY(start(scene));
        if (dialog) {
            QTRY_VERIFY_WITH_TIMEOUT(scene.find(QStringLiteral("dialogContent")), 10000);
            QVERIFY(!scene.findVisible(QStringLiteral("dialogTitle")).isEmpty());
            // One button, labelled "know", that closes the dialog.
            const QList<QQuickItem*> buttons = scene.findVisible(QStringLiteral("confirmButton")) +
                                               scene.findVisible(QStringLiteral("cancelButton"));
            QCOMPARE(buttons.size(), 1);
            QCOMPARE(textOf(buttons.first()), Strings::tr(QStringLiteral("know")));
            scene.save(QStringLiteral("service-error-dialog"));
            scene.click(buttons.first());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(kit::ServiceRegistry::current().find<ToastHost>()->count() == 1, 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(controller()->isError(), 10000);
        QTRY_VERIFY(scene.find(QStringLiteral("obmRefresh")));
        QVERIFY(!scene.findVisible(QStringLiteral("obmRefresh")).isEmpty());
        if (dialog)
            scene.save(QStringLiteral("home-error"));

        const int checks = _updateChecks;
        scene.click(scene.find(QStringLiteral("obmRefresh")));
        QVERIFY(waitForContent(scene));
        QCOMPARE(homeRequests(), 2);
        // The refresh button loads; it does not check for a new version.
        QCOMPARE(_updateChecks, checks);
    }

    void noModulesShowTheEmptyView() {
        FixedReplyServer fixture;
        fixture.reply = R"({"errorCode":"0","msg":"","list":[]})";
        QVERIFY(fixture.listen(QHostAddress::LocalHost));
        auto http = std::make_shared<ApiHttpClient>(
            ApiHttpClient::BaseAddress{QStringLiteral("http://127.0.0.1:%1").arg(fixture.serverPort())});
        registerApi(kit::ServiceRegistry::current(), *testsupport::session(), http);
        AppScene scene;
        QVERIFY(start(scene));
        QTRY_VERIFY_WITH_TIMEOUT(controller() && controller()->isEmpty(), 10000);
        QTRY_VERIFY(scene.find(QStringLiteral("obmEmptyText")));
        QCOMPARE(textOf(scene.find(QStringLiteral("obmEmptyText"))), Strings::tr(QStringLiteral("empty")));
        QVERIFY(scene.findVisible(QStringLiteral("moduleList")).isEmpty());
        scene.save(QStringLiteral("home-empty"));
    }

    void signingInReloadsAndChecksAgain() {
        AppScene scene;
        QVERIFY(start(scene));
        QVERIFY(waitForContent(scene));
        QCOMPARE(homeRequests(), 1);
        QCOMPARE(_updateChecks, 1);
        const QJsonObject session = _server.control("POST", QStringLiteral("session"), {{"user", "9002"}});
        const QJsonObject user = session.value(QStringLiteral("user")).toObject();
        UserUtil::login(user.value(QStringLiteral("id")).toString(),
                        user.value(QStringLiteral("photos")).toString(),
                        session.value(QStringLiteral("token")).toString());
        QTRY_COMPARE(homeRequests(), 2);
        QCOMPARE(_updateChecks, 2);
        QVERIFY(waitForContent(scene));
        UserUtil::logoutMute();
        QTest::qWait(200);
        QCOMPARE(homeRequests(), 2);
    }
};

TAVELO_TEST_MAIN(TestHomeUi)
#include "tst_home_ui.moc"
