// The host and start-up as a whole: the first visible window, the exit codes and the message
// when the root cannot be created. The failure cases run this program again as a child, since
// they end the process.
#include "MainWindow.h"
#include "base/NowPlaying.h"
#include "kit/Navigator.h"
#include "root/RunApp.h"
#include "shell/FrameUtil.h"
#include "shell/PrivacyConsent.h"
#include "shell/ToastHost.h"
#include "windowframe/WindowFrame.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Child modes: the whole host flow, as main() runs it.
int runChild(const QString& mode, int argc, char** argv) {
    QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
    QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
    QGuiApplication application(argc, argv);
    auto frame = std::make_unique<WindowFrame>();
    frame->configure(WindowFrame::CustomFrame | WindowFrame::HiddenAtStartup);
    WindowFrame* closer = frame.get();
    MainWindow window;
    if (!window.create(QStringLiteral("Tavelo"), QPoint(10, 10), QSize(1280, 720), *frame))
        return 1;
    const QUrl root =
        mode == QLatin1String("broken-root") ? QUrl(QStringLiteral("qrc:/no/such/Root.qml")) : QUrl();
    std::unique_ptr<AppRun> run =
        runApp(window.view(), std::move(frame), {QStringLiteral("--ignored"), QStringLiteral("x")}, root);
    if (mode == QLatin1String("close-when-shown")) {
        // The run owns the frame until it ends, after the event loop.
        QObject::connect(&window.view(), &QWindow::visibleChanged, closer, [closer](bool visible) {
            if (visible)
                QTimer::singleShot(50, closer, [closer] { closer->close(); });
        });
    }
    const int code = application.exec();
    run.reset();
    return code;
}

} // namespace

class TestHost : public QObject {
    Q_OBJECT

private slots:
    void firstVisibleWindowIs880By670AndCentred() {
        auto frame = std::make_unique<WindowFrame>();
        frame->configure(WindowFrame::CustomFrame | WindowFrame::HiddenAtStartup);
        MainWindow window;
        QVERIFY(window.create(QStringLiteral("Tavelo"), QPoint(10, 10), QSize(1280, 720), *frame));
        QQuickView& view = window.view();
        QVERIFY(!view.isVisible());
        QVERIFY(view.flags() & Qt::FramelessWindowHint);
        const std::unique_ptr<AppRun> run = runApp(view, std::move(frame), {});
        QTRY_VERIFY_WITH_TIMEOUT(view.isVisible(), 10000);
        QCOMPARE(view.size(), QSize(880, 670));
        QCOMPARE(view.minimumSize(), QSize(880, 670));
        const QRect screen = view.screen()->availableGeometry();
        QCOMPARE(view.position(),
                 QPoint(screen.x() + (screen.width() - 880) / 2, screen.y() + (screen.height() - 670) / 2));
        QCOMPARE(view.title(), QString::fromUtf8("Tavelo Tavelo音乐 官方网站 Tavelo"));
        QCOMPARE(run->registry().get<kit::Navigator>().currentPath(), QStringLiteral("/tab/home"));

        const QImage shot = view.grabWindow();
        QVERIFY(!shot.isNull());
        shot.save(qEnvironmentVariable("TAVELO_BUILD_DIR") + QStringLiteral("/screenshot-first-window.png"));
    }

    // QML's singletons of the frame are the objects the run registered, not copies of the engine's.
    void qmlSingletonsAreTheRunsObjects() {
        auto frame = std::make_unique<WindowFrame>();
        WindowFrame* made = frame.get();
        MainWindow window;
        QVERIFY(window.create(QStringLiteral("Tavelo"), QPoint(10, 10), QSize(1280, 720), *frame));
        const std::unique_ptr<AppRun> run = runApp(window.view(), std::move(frame), {});
        QTRY_VERIFY_WITH_TIMEOUT(window.view().isVisible(), 10000);
        kit::ServiceRegistry& registry = run->registry();
        QQmlEngine& engine = *window.view().engine();
        const auto seen = [&engine](const char* uri, const char* name) {
            return engine.singletonInstance<QObject*>(qmlTypeId(uri, 1, 0, name));
        };
        QCOMPARE(registry.find<WindowFrame>(), made);
        const QList<std::tuple<const char*, const char*, QObject*>> expected{
            {"Tavelo.WindowFrame", "WindowFrame", made},
            {"Tavelo.Shell", "ToastHost", registry.find<ToastHost>()},
            {"Tavelo.Shell", "FrameUtil", registry.find<FrameUtil>()},
            {"Tavelo.Shell", "PrivacyConsent", registry.find<PrivacyConsent>()},
            {"Tavelo.Base", "NowPlaying", registry.find<NowPlaying>()},
        };
        for (const auto& [uri, name, object] : expected) {
            QVERIFY2(object, name);
            QVERIFY2(seen(uri, name) == object, name);
        }
    }

    // Nothing is fetched from the service before the user has agreed to it: the song picture of
    // the rail and of the playing bar, while nothing is chosen, is one bundled picture.
    void theFrameShowsTheBundledPictureWhileNoSongIsChosen() {
        auto frame = std::make_unique<WindowFrame>();
        MainWindow window;
        QVERIFY(window.create(QStringLiteral("Tavelo"), QPoint(10, 10), QSize(1280, 720), *frame));
        const std::unique_ptr<AppRun> run = runApp(window.view(), std::move(frame), {});
        QTRY_VERIFY_WITH_TIMEOUT(window.view().isVisible(), 10000);
        const auto item = [&window](const QString& name) -> QQuickItem* {
            QList<QQuickItem*> todo{window.view().contentItem()};
            while (!todo.isEmpty()) {
                QQuickItem* next = todo.takeFirst();
                if (next->objectName() == name && next->isVisible())
                    return next;
                todo << next->childItems();
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("railCover")) && item(QStringLiteral("playingCover")),
                                 10000);
        QQuickItem* rail = item(QStringLiteral("railCover"));
        QQuickItem* bar = item(QStringLiteral("playingCover"));
        QTRY_VERIFY(!bar->property("image").toString().isEmpty());
        const QUrl picture(bar->property("image").toString());
        QCOMPARE(picture.scheme(), QStringLiteral("qrc"));
        QCOMPARE(QUrl(rail->property("source").toString()), picture);
        QTRY_VERIFY_WITH_TIMEOUT(rail->property("ready").toBool(), 5000);
    }

    void exitCodes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("message");
        QTest::newRow("window closed") << "close-when-shown" << 0 << false;
        QTest::newRow("root cannot be created") << "broken-root" << 1 << true;
    }

    void exitCodes() {
        QFETCH(QString, mode);
        QFETCH(int, exitCode);
        QFETCH(bool, message);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitCode);
        const QByteArray errors = child.readAllStandardError();
        QCOMPARE(errors.contains("Failed to create view controller.\n"), message);
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
    QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
    QGuiApplication application(argc, argv);
    TestHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host.moc"
