// The real program on a desktop, as a user meets it: the built Tavelo on a private X server
// (whose OpenGL is Mesa's software one), a private session bus and the stand-in service. Each
// scenario starts it, acts with real clicks, closes it (the way a window manager does, or with
// its own close button) and checks that it ends at once with 0, leaves no process behind and that
// no view met a script error. The scenarios run in order on one profile, so that later starts
// find what earlier ones left (consent, queue).
#include "DesktopRun.h"
#include "DevServerProcess.h"
#include "XSession.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

constexpr int startTimeoutMs = 30000;

QString mpris(const QString& property) {
    QDBusInterface properties(QStringLiteral("org.mpris.MediaPlayer2.tavelo"),
                              QStringLiteral("/org/mpris/MediaPlayer2"),
                              QStringLiteral("org.freedesktop.DBus.Properties"));
    const QDBusMessage reply =
        properties.call(QStringLiteral("Get"), QStringLiteral("org.mpris.MediaPlayer2.Player"), property);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    if (property == QLatin1String("Metadata")) {
        const QVariantMap map = qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        return map.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    }
    return value.toString();
}

// A screenshot in the build folder, named after the scenario, for a person to look at.
QString shotPath(const QString& moment) {
    QString row = QString::fromUtf8(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
    row.replace(QLatin1Char(' '), QLatin1Char('-'));
    return qEnvironmentVariable("TAVELO_BUILD_DIR") +
           QStringLiteral("/screenshot-e2e-%1-%2.png").arg(row, moment);
}

// Once the pictures have arrived and the first frames have settled, nothing is drawn for 3 s
// (the frames counted from the render loop's own log).
bool restsFor3s(TaveloRun& app) {
    if (!app.waitForQuiet(1000, 20000)) {
        qWarning("never a second without a frame");
        return false;
    }
    const int before = app.framesRendered();
    QTest::qWait(3000);
    const int drawn = app.framesRendered() - before;
    if (drawn != 0)
        qWarning("%d frames in 3 s", drawn);
    return drawn == 0;
}

bool alive(qint64 pid) {
    // A zombie still answers kill(0); its state in /proc tells.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    VirtualDisplay _display;
    XSession _x;
    DevServerProcess _server;
    QTemporaryDir _profile;
    QString _playedTrack; // what the first start played, for the next start to restore

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the test needs a private session bus");
        // Room for the window at twice its size, as on a screen scaled by 200 %.
        QVERIFY2(_display.start(QSize(2560, 1600)), qPrintable(_display.errorString()));
        QVERIFY2(_x.open(_display.name()), qPrintable(_x.errorString()));
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        QVERIFY(_profile.isValid());
    }

    void scenarios_data() {
        QTest::addColumn<bool>("firstStart");    // the privacy dialog shows and is agreed to
        QTest::addColumn<bool>("playSong");      // a song on the home page is clicked
        QTest::addColumn<bool>("withBanners");   // the home page has its carousel
        QTest::addColumn<bool>("restoredQueue"); // the song of the first start comes back
        QTest::addColumn<bool>("idle");          // the settled page draws nothing for 3 s
        QTest::addColumn<int>("homeDelayMs");    // the home page's answer is late: it shows loading
        QTest::addColumn<QString>("renderer");   // TAVELO_RENDERER; empty lets the program choose
        QTest::addColumn<double>("scale");       // QT_SCALE_FACTOR, as on a scaled screen
        QTest::addColumn<bool>("closeButton");   // closed by its own close button, not the manager
        QTest::addColumn<QString>("dialog");     // "update" or "sign-in": open when the window closes

        // The first start has no carousel, so that it can also be checked for rest: under the
        // privacy dialog and on the settled page before the song.
        // On this display OpenGL draws on the processor, so the program chooses the software
        // renderer; the last start is told to draw with OpenGL, whose threaded render loop has
        // its own ways of drawing when nothing changes.
        QTest::newRow("first start: consent, home, a song")
            << true << true << false << false << true << 0 << QString() << 1.0 << false << QString();
        QTest::newRow("second start: the queue comes back")
            << false << false << true << true << false << 0 << QString() << 1.0 << false << QString();
        QTest::newRow("with OpenGL: at rest after a slow load")
            << false << false << false << true << true << 1500 << QStringLiteral("opengl") << 1.0 << false << QString();
        // On a scaled screen the pictures' pixel ratio changes as the closing window lets go of
        // its items; the program must still end cleanly, closed from its title strip.
        QTest::newRow("at 150 %: closed by its close button")
            << false << false << true << true << false << 0 << QString() << 1.5 << true << QString();
        QTest::newRow("at 200 %: a song, closed over the playing page")
            << false << true << false << true << false << 0 << QString() << 2.0 << true << QString();
        // A long update message, then the update dialog; the sign-in dialog, closed by a click
        // beside it and opened again. Each dialog is still open when the window closes: the
        // views meet no script error on the way out, when their controllers go first.
        QTest::newRow("update dialog open at the close")
            << false << false << true << false << false << 0 << QString() << 1.0 << false << QStringLiteral("update");
        QTest::newRow("sign-in dialog open at the close")
            << false << false << true << false << false << 0 << QString() << 1.0 << false << QStringLiteral("sign-in");
    }

    void scenarios() {
        QFETCH(bool, firstStart);
        QFETCH(bool, playSong);
        QFETCH(bool, withBanners);
        QFETCH(bool, restoredQueue);
        QFETCH(bool, idle);
        QFETCH(int, homeDelayMs);
        QFETCH(QString, renderer);
        QFETCH(double, scale);
        QFETCH(bool, closeButton);
        QFETCH(QString, dialog);
        if (restoredQueue && _playedTrack.isEmpty())
            QSKIP("needs the first scenario, which played nothing");

        int status = 0;
        _server.control("POST", QStringLiteral("home"),
                        {{QStringLiteral("hiddenTypes"), withBanners ? QJsonArray() : QJsonArray{1}}},
                        &status);
        QCOMPARE(status, 200);
        if (homeDelayMs > 0) {
            _server.control("POST", QStringLiteral("faults"),
                            {{QStringLiteral("path"), QStringLiteral("/home/homelist")},
                             {QStringLiteral("kind"), QStringLiteral("delay")},
                             {QStringLiteral("delayMs"), homeDelayMs},
                             {QStringLiteral("times"), 1}},
                            &status);
            QCOMPARE(status, 200);
        }
        QString notes;
        for (int i = 0; i < 5000; ++i)
            notes += QStringLiteral("\uE2E4\uE26C\uE325 ");
        _server.control("POST", QStringLiteral("version"),
                        dialog == QLatin1String("update")
                            ? QJsonObject{{"type", 1}, {"web", "installer"}, {"text", notes}}
                            : QJsonObject{{"type", 0}},
                        &status);
        QCOMPARE(status, 200);

        // What the stand-in service hears from this start only.
        _server.control("DELETE", QStringLiteral("log"), {}, &status);
        QCOMPARE(status, 200);

        TaveloRun app;
        TaveloRun::Options options;
        options.program = QStringLiteral(TAVELO_PROGRAM);
        options.display = _display.name();
        options.profile = _profile.path();
        options.environment = _server.clientEnvironment();
        options.scale = scale;
        // The sanitizer build draws with Qt Quick's software renderer (see CMakeLists.txt).
        options.quickBackend = qEnvironmentVariable("TAVELO_E2E_QUICK_BACKEND");
        if (!renderer.isEmpty())
            options.environment << QStringLiteral("TAVELO_RENDERER=") + renderer;
        QVERIFY(app.start(options));
        auto failed = qScopeGuard([&] {
            if (QTest::currentTestFailed()) {
                _x.grab().save(shotPath(QStringLiteral("failed")));
                QByteArrayList said;
                for (const QByteArray& line : app.output().split('\n')) {
                    if (!line.startsWith("qt.scenegraph") && !line.contains("probe: item"))
                        said.append(line);
                }
                qWarning().noquote() << "Tavelo said (without frame timing and probe items):\n"
                                     << QString::fromUtf8(said.join('\n').right(8000));
                app.kill();
            }
        });

        if (firstStart) {
            const std::optional<QRect> agree = app.waitForItem(QStringLiteral("agreeButton"), startTimeoutMs);
            QVERIFY2(agree, "the privacy dialog did not show");
            if (idle)
                QVERIFY2(restsFor3s(app), "drawing under the privacy dialog");
            // Once it has rested: the probe lists the dialog's button before its first frame.
            _x.grab().save(shotPath(QStringLiteral("privacy")));
            // Nothing at all is asked of the service before the user agrees: no page, no
            // picture, no update check.
            const QJsonArray heard =
                _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
            QStringList paths;
            for (const QJsonValue& request : heard)
                paths << request.toObject().value(QStringLiteral("target")).toString();
            QVERIFY2(heard.isEmpty(),
                     qPrintable(QStringLiteral("asked before consent: ") + paths.join(u' ')));
            QVERIFY(_x.click(agree->center()));
            QTRY_VERIFY_WITH_TIMEOUT(!app.showsItem(QStringLiteral("agreeButton")), 10000);
        } else {
            QVERIFY(app.waitForItem(QStringLiteral("moduleList"), startTimeoutMs));
            QVERIFY2(!app.showsItem(QStringLiteral("agreeButton")), "the consent was asked again");
        }
        QVERIFY2(app.waitForOutput("home page drawn", startTimeoutMs), "the home page was not drawn");
        // The line comes with the frame; the probe's list a moment after it.
        if (withBanners) {
            QVERIFY2(app.waitForItem(QStringLiteral("bannerView"), 10000), "no carousel");
        } else {
            QVERIFY2(app.waitForItem(QStringLiteral("songModule"), 10000), "no songs");
            QVERIFY2(!app.showsItem(QStringLiteral("bannerView")),
                     "a carousel though the page has no banners");
        }
        // For the person looking at it: the covers have arrived and faded in (a carousel's pause
        // between moves counts as quiet).
        app.waitForQuiet(500, 5000);
        _x.grab().save(shotPath(QStringLiteral("home")));
        if (options.quickBackend.isEmpty()) {
            // The software loop says "Frame rendered with", the OpenGL ones "frame rendered in".
            const bool software = renderer.isEmpty();
            QVERIFY2(app.output().contains("drawing with the software renderer") == software,
                     software ? "the program kept OpenGL on a display without direct rendering"
                              : "the program chose the software renderer though told to draw with OpenGL");
            QCOMPARE(app.output().contains("Frame rendered with"), software);
            QCOMPARE(app.output().contains("frame rendered in"), !software);
        }

        if (idle)
            QVERIFY2(restsFor3s(app), "drawing on the settled home page");

        if (restoredQueue)
            QTRY_COMPARE_WITH_TIMEOUT(mpris(QStringLiteral("Metadata")), _playedTrack, 10000);

        if (playSong) {
            // A card shown whole across and at least down to its cover, clicked on the cover. Once
            // a song was played, the first card is the song kept from then, which a click leaves
            // as it is: the next one.
            const int cardIndex = _playedTrack.isEmpty() ? 0 : 1;
            const std::optional<QRect> card =
                app.waitForItem(QStringLiteral("songCard"), startTimeoutMs, QSize(90, 80), cardIndex);
            QVERIFY2(card, "no song card on the home page");
            QVERIFY(_x.click(QPoint(card->center().x(), card->top() + qRound(35 * scale))));
            QTRY_COMPARE_WITH_TIMEOUT(mpris(QStringLiteral("PlaybackStatus")), QStringLiteral("Playing"),
                                      15000);
            _playedTrack = mpris(QStringLiteral("Metadata"));
            QVERIFY2(_playedTrack.contains(QLatin1String("/track/")), qPrintable(_playedTrack));
            // The playing page, opened from the bar's cover, is what the window closes over.
            const std::optional<QRect> cover = app.waitForItem(QStringLiteral("playingCover"), 10000);
            QVERIFY2(cover, "no cover in the playing bar");
            QVERIFY(_x.click(cover->center()));
            QVERIFY2(app.waitForItem(QStringLiteral("lrcList"), 10000), "the playing page did not open");
            app.waitForQuiet(200, 3000); // the page slides up first; the song ticks on after
            _x.grab().save(shotPath(QStringLiteral("playing")));
        }

        if (dialog == QLatin1String("update")) {
            // The message's buttons are on the screen, however long the message.
            const std::optional<QRect> confirm =
                app.waitForItem(QStringLiteral("confirmButton"), startTimeoutMs);
            QVERIFY2(confirm, "no button on the update message");
            _x.grab().save(shotPath(QStringLiteral("update-message")));
            QVERIFY(_x.click(confirm->center()));
            const std::optional<QRect> start = app.waitForItem(QStringLiteral("updateStart"), 10000);
            QVERIFY2(start, "the update dialog did not offer its download");
            QVERIFY(_x.click(start->center()));
            QVERIFY2(app.waitForItem(QStringLiteral("updateProgress"), 10000),
                     "no progress after the download began");
            QVERIFY2(app.waitForOutput("the new version was downloaded", 20000), "the download did not end");
            app.waitForQuiet(500, 3000);
            _x.grab().save(shotPath(QStringLiteral("update-dialog")));
        }
        if (dialog == QLatin1String("sign-in")) {
            for (int opening = 0; opening < 2; ++opening) {
                const std::optional<QRect> me = app.waitForItem(QStringLiteral("railDestination2"), 10000);
                QVERIFY(me);
                QVERIFY(_x.click(me->center()));
                QVERIFY2(app.waitForItem(QStringLiteral("codeImage"), 15000),
                         "the sign-in dialog showed no code");
                if (opening == 1)
                    break;
                _x.grab().save(shotPath(QStringLiteral("sign-in")));
                // Closed by a click beside it.
                const std::optional<QRect> beside = app.waitForItem(QStringLiteral("railLogo"), 5000);
                QVERIFY(beside);
                QVERIFY(_x.click(beside->center()));
                QTRY_VERIFY_WITH_TIMEOUT(!app.showsItem(QStringLiteral("codeBox")), 10000);
            }
        }

        const unsigned long window = app.pid() ? _x.windowOf(app.pid()) : 0;
        QVERIFY2(window, "no window of the program on the display");
        const QList<qint64> children = app.descendants();
        if (closeButton) {
            const std::optional<QRect> close = app.waitForItem(QStringLiteral("closeButton"), 5000);
            QVERIFY2(close, "no close button in the title strip");
            QVERIFY(_x.click(close->center()));
        } else {
            QVERIFY(_x.requestClose(window));
        }
        QElapsedTimer closing;
        closing.start();
        QVERIFY2(app.process().waitForFinished(5000), "still running 5 s after the window was closed");
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 0);
        for (const qint64 child : children)
            QVERIFY2(!alive(child), qPrintable(QStringLiteral("process %1 outlived the program").arg(child)));
        // No view met a script error on the way, closing included (a binding that reads a
        // controller already gone, say).
        const QByteArray said = app.output() + app.process().readAll();
        for (const QByteArray& line : said.split('\n'))
            QVERIFY2(!(line.startsWith("qrc:/") && line.contains("Error")), line.constData());
        qInfo("closed in %lld ms", static_cast<long long>(closing.elapsed()));
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
