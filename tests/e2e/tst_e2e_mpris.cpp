// The desktop's media controls on the real program: the built Tavelo on a private X server with a
// private session bus and the stand-in service, driven by `playerctl` as a media widget or the
// media keys drive it (and, on the way, the icon its window offers task bars). Each command is checked
// against what the play service then really does: the songs it asks the service for, the engine's position,
// the values it stores in the settings file, and the song titles as the service names them.
#include "DesktopRun.h"
#include "DevServerProcess.h"
#include "XSession.h"

#include "MenkUnicode.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

constexpr int startTimeoutMs = 30000;

struct PlayerctlRun {
    int exitCode = -1; // -1: it did not finish
    QString out;
    QString err;
};

PlayerctlRun runPlayerctl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=tavelo")} + arguments);
    PlayerctlRun run;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(2000);
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

// What playerctl printed; empty when it failed (it is polled until it answers as expected).
QString playerctl(const QStringList& arguments) {
    const PlayerctlRun run = runPlayerctl(arguments);
    return run.exitCode == 0 ? run.out : QString();
}

bool playerctlDoes(const QStringList& arguments) {
    const PlayerctlRun run = runPlayerctl(arguments);
    if (run.exitCode != 0)
        qWarning().noquote() << "playerctl" << arguments.join(QLatin1Char(' ')) << "failed:" << run.err;
    return run.exitCode == 0;
}

double positionSeconds() {
    bool ok = false;
    const double seconds = playerctl({QStringLiteral("position")}).toDouble(&ok);
    return ok ? seconds : -1;
}

QString field(const QString& name) {
    return playerctl(
        {QStringLiteral("metadata"), QStringLiteral("--format"), QStringLiteral("{{%1}}").arg(name)});
}

// The song id at the end of the MPRIS track id (playerctl prints the path quoted; the ids of the
// demo catalogue are digits).
QString trackSong() {
    static const QRegularExpression song(QStringLiteral("/track/([A-Za-z0-9_]+)"));
    return song.match(field(QStringLiteral("mpris:trackid"))).captured(1);
}

bool hasPrivateUse(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            return true;
    }
    return false;
}

bool near(double value, double expected, double tolerance) {
    return std::abs(value - expected) <= tolerance;
}

} // namespace

// The Seeked signals of the program's player, heard on the test's own bus connection.
class SeekListener : public QObject {
    Q_OBJECT
public:
    QList<qlonglong> seeks;

    bool listen() {
        return QDBusConnection::sessionBus().connect(
            QStringLiteral("org.mpris.MediaPlayer2.tavelo"), QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"), this,
            SLOT(onSeeked(qlonglong)));
    }

public slots:
    void onSeeked(qlonglong position) { seeks.append(position); }
};

class TestEndToEndMpris : public QObject {
    Q_OBJECT

    VirtualDisplay _display;
    XSession _x;
    DevServerProcess _server;
    QTemporaryDir _profile;
    qint64 _logSeen = 0;
    QStringList _asked;

    // The song ids the program asked the service to play since forgetAsked().
    QStringList songsAsked() {
        const QJsonArray requests = _server.control("GET", QStringLiteral("log?since=%1").arg(_logSeen))
                                        .value(QLatin1String("requests"))
                                        .toArray();
        for (const QJsonValue& value : requests) {
            const QJsonObject request = value.toObject();
            _logSeen = std::max(_logSeen, request.value(QLatin1String("seq")).toInteger());
            if (request.value(QLatin1String("path")).toString() != QLatin1String("/pcsong/getPath"))
                continue;
            const QJsonObject body =
                QJsonDocument::fromJson(request.value(QLatin1String("body")).toString().toUtf8()).object();
            _asked << body.value(QLatin1String("id")).toVariant().toString();
        }
        return _asked;
    }

    void forgetAsked() {
        songsAsked();
        _asked.clear();
    }

    QVariant stored(const QString& key) const {
        QSettings settings(_profile.path() + QStringLiteral("/config/com.corvane.app/tavelo_pc.ini"),
                           QSettings::IniFormat);
        return settings.value(key);
    }

    QString screenshot(const QString& moment) const {
        return qEnvironmentVariable("TAVELO_BUILD_DIR") +
               QStringLiteral("/screenshot-e2e-mpris-%1.png").arg(moment);
    }

private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the test needs a private session bus");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty(),
                 "playerctl is missing (scripts/install-deps installs it)");
        QVERIFY2(_display.start(), qPrintable(_display.errorString()));
        QVERIFY2(_x.open(_display.name()), qPrintable(_x.errorString()));
        // Whole tunes (30 s to 2 min): the test's steps take longer than the 3-second one.
        QVERIFY2(_server.start({}, {}, true), qPrintable(_server.errorString()));
        QVERIFY(_profile.isValid());
    }

    void playerctlDrivesThePlayer() {
        TaveloRun app;
        TaveloRun::Options options;
        options.program = QStringLiteral(TAVELO_PROGRAM);
        options.display = _display.name();
        options.profile = _profile.path();
        options.environment = _server.clientEnvironment();
        options.quickBackend = qEnvironmentVariable("TAVELO_E2E_QUICK_BACKEND");
        QVERIFY(app.start(options));
        auto failed = qScopeGuard([&] {
            if (QTest::currentTestFailed()) {
                _x.grab().save(screenshot(QStringLiteral("failed")));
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

        // Nothing is loaded yet: the player is there and offers nothing to press.
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("status")}), QStringLiteral("Stopped"),
                                  startTimeoutMs);
        QCOMPARE(runPlayerctl({QStringLiteral("play")}).err,
                 QStringLiteral("No player could handle this command"));

        const std::optional<QRect> agree = app.waitForItem(QStringLiteral("agreeButton"), startTimeoutMs);
        QVERIFY2(agree, "the privacy dialog did not show");
        QVERIFY(_x.click(agree->center()));
        QVERIFY2(app.waitForOutput("home page drawn", startTimeoutMs), "the home page was not drawn");
        const std::optional<QRect> card =
            app.waitForItem(QStringLiteral("songCard"), startTimeoutMs, QSize(90, 80));
        QVERIFY2(card, "no song card on the home page");
        forgetAsked();
        QVERIFY(_x.click(QPoint(card->center().x(), card->top() + 35)));
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"), 15000);

        // Metadata: the song the program asked the service for, its title and singer in Unicode
        // as the service names them, its cover, and its length once the engine has it.
        const QString first = trackSong();
        QVERIFY2(!first.isEmpty(), qPrintable(field(QStringLiteral("mpris:trackid"))));
        QCOMPARE(songsAsked().last(), first);
        const QJsonObject detail = _server.call(QStringLiteral("/pcsong/getPath"), {{"id", first}});
        forgetAsked(); // that one was the test's own
        const QString title = field(QStringLiteral("xesam:title"));
        QCOMPARE(title, MenkUnicode::toUnicode(detail.value(QLatin1String("name")).toString()));
        QCOMPARE(field(QStringLiteral("xesam:artist")),
                 MenkUnicode::toUnicode(detail.value(QLatin1String("sn")).toString()));
        QVERIFY2(!title.isEmpty() && !hasPrivateUse(title), qPrintable(title));
        QCOMPARE(field(QStringLiteral("mpris:artUrl")), detail.value(QLatin1String("photos")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(field(QStringLiteral("mpris:length")).toLongLong() > 20'000'000, 5000);
        QVERIFY2(field(QStringLiteral("mpris:length")).toLongLong() < 200'000'000,
                 qPrintable(field(QStringLiteral("mpris:length"))));

        // A second song: the queue now holds both, the second playing.
        const std::optional<QRect> other =
            app.waitForItem(QStringLiteral("songCard"), 5000, QSize(90, 80), 1);
        QVERIFY2(other, "no second song card on the home page");
        QVERIFY(_x.click(QPoint(other->center().x(), other->top() + 35)));
        QTRY_VERIFY_WITH_TIMEOUT(!trackSong().isEmpty() && trackSong() != first, 10000);
        const QString second = trackSong();
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(field(QStringLiteral("mpris:length")).toLongLong() > 20'000'000, 5000);
        const double length = field(QStringLiteral("mpris:length")).toLongLong() / 1e6;

        // Play-pause: the engine stops and goes on.
        QTRY_VERIFY_WITH_TIMEOUT(positionSeconds() > 1, 10000);
        QVERIFY(playerctlDoes({QStringLiteral("play-pause")}));
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("status")}), QStringLiteral("Paused"), 5000);
        const double paused = positionSeconds();
        QTest::qWait(1200);
        QVERIFY2(near(positionSeconds(), paused, 0.05), "the position moved on while paused");
        QVERIFY(playerctlDoes({QStringLiteral("play-pause")}));
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(positionSeconds() > paused + 0.5, 5000);

        // Position: set from the desktop, and moved in the window with the playing bar's slider;
        // each time the position is the engine's and desktops hear of the jump.
        SeekListener seeks;
        QVERIFY(seeks.listen());
        QVERIFY(playerctlDoes({QStringLiteral("position"), QStringLiteral("15")}));
        QTRY_COMPARE_WITH_TIMEOUT(seeks.seeks.size(), 1, 5000);
        QVERIFY2(near(seeks.seeks.first() / 1e6, 15, 1), qPrintable(QString::number(seeks.seeks.first())));
        const double afterSet = positionSeconds();
        QVERIFY2(afterSet >= 14.9 && afterSet < 17, qPrintable(QString::number(afterSet)));
        QVERIFY(playerctlDoes({QStringLiteral("position"), QStringLiteral("5-")}));
        QTRY_COMPARE_WITH_TIMEOUT(seeks.seeks.size(), 2, 5000);
        QVERIFY2(near(positionSeconds(), afterSet - 5, 1.5), qPrintable(QString::number(positionSeconds())));

        const std::optional<QRect> slider = app.waitForItem(QStringLiteral("positionSlider"), 5000);
        QVERIFY2(slider, "no position slider in the playing bar");
        QVERIFY(_x.click(QPoint(slider->left() + slider->width() * 3 / 4, slider->center().y())));
        QTRY_COMPARE_WITH_TIMEOUT(seeks.seeks.size(), 3, 5000);
        const double clicked = positionSeconds();
        QVERIFY2(near(clicked, 0.75 * length, 0.05 * length + 1.5),
                 qPrintable(QStringLiteral("%1 of %2").arg(clicked).arg(length)));
        QVERIFY2(near(seeks.seeks.last() / 1e6, clicked, 1.5),
                 qPrintable(QString::number(seeks.seeks.last())));
        QTest::qWait(1000);
        QVERIFY2(near(positionSeconds(), clicked + 1, 0.7), "the position does not follow the engine");
        _x.grab().save(screenshot(QStringLiteral("playing")));

        // Next and previous: the service is asked for the other song of the queue, which plays
        // from its start, then for this one again.
        forgetAsked();
        QVERIFY(playerctlDoes({QStringLiteral("next")}));
        QTRY_COMPARE_WITH_TIMEOUT(trackSong(), first, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(songsAsked().contains(first), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(field(QStringLiteral("mpris:length")).toLongLong() > 0, 5000);
        const double atStart = positionSeconds();
        QVERIFY2(atStart >= 0 && atStart < 5, qPrintable(QString::number(atStart)));
        forgetAsked();
        QVERIFY(playerctlDoes({QStringLiteral("previous")}));
        QTRY_COMPARE_WITH_TIMEOUT(trackSong(), second, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(songsAsked().contains(second), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"), 10000);

        // Volume: the play service takes it, keeps it in the settings, and reads it back.
        QVERIFY(playerctlDoes({QStringLiteral("volume"), QStringLiteral("0.4")}));
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({QStringLiteral("volume")}).toDouble(), 0.4, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(stored(QStringLiteral("volume")).toDouble(), 0.4, 5000);

        // Loop and shuffle: the three play modes.
        QCOMPARE(playerctl({QStringLiteral("loop")}), QStringLiteral("Playlist"));
        QCOMPARE(playerctl({QStringLiteral("shuffle")}), QStringLiteral("Off"));
        QVERIFY(playerctlDoes({QStringLiteral("loop"), QStringLiteral("Track")}));
        QTRY_COMPARE_WITH_TIMEOUT(stored(QStringLiteral("playMode")).toString(), QStringLiteral("single"),
                                  5000);
        QCOMPARE(playerctl({QStringLiteral("loop")}), QStringLiteral("Track"));
        // No mode stops after the last song: "none" leaves the one-song loop for the queue's.
        QVERIFY(playerctlDoes({QStringLiteral("loop"), QStringLiteral("None")}));
        QTRY_COMPARE_WITH_TIMEOUT(stored(QStringLiteral("playMode")).toString(), QStringLiteral("loop"),
                                  5000);
        QCOMPARE(playerctl({QStringLiteral("loop")}), QStringLiteral("Playlist"));
        QVERIFY(playerctlDoes({QStringLiteral("shuffle"), QStringLiteral("On")}));
        QTRY_COMPARE_WITH_TIMEOUT(stored(QStringLiteral("playMode")).toString(), QStringLiteral("random"),
                                  5000);
        QCOMPARE(playerctl({QStringLiteral("shuffle")}), QStringLiteral("On"));
        QCOMPARE(playerctl({QStringLiteral("loop")}), QStringLiteral("Playlist"));
        QVERIFY(playerctlDoes({QStringLiteral("shuffle"), QStringLiteral("Off")}));
        QTRY_COMPARE_WITH_TIMEOUT(stored(QStringLiteral("playMode")).toString(), QStringLiteral("loop"),
                                  5000);
        // The song went on playing through all of it.
        QCOMPARE(trackSong(), second);
        QCOMPARE(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));

        const unsigned long window = _x.windowOf(app.pid());
        QVERIFY2(window, "no window of the program on the display");
        // What task bars show of the window: the program's icon, at every size it has, drawn.
        const QList<QImage> icons = _x.iconsOf(window);
        QStringList sizes;
        for (const QImage& icon : icons)
            sizes << QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height());
        for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
            QVERIFY2(sizes.contains(QLatin1String(size)), qPrintable(sizes.join(QLatin1Char(' '))));
        for (const QImage& icon : icons) {
            // Its teal ground, beside the white note; the corners are see-through.
            const QColor ground = icon.pixelColor(icon.width() / 10, icon.height() / 2);
            QVERIFY2(
                std::abs(ground.red() - 0x00) < 24 && std::abs(ground.green() - 0xA6) < 24 &&
                    std::abs(ground.blue() - 0xA3) < 24 && ground.alpha() > 230,
                qPrintable(QStringLiteral("%1x%1: %2").arg(icon.width()).arg(ground.name(QColor::HexArgb))));
            QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        }
        QVERIFY(_x.requestClose(window));
        QVERIFY2(app.process().waitForFinished(5000), "still running 5 s after the window was closed");
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 0);
        // The player left the bus with the program.
        QTRY_VERIFY_WITH_TIMEOUT(runPlayerctl({QStringLiteral("status")}).exitCode != 0, 5000);
    }
};

QTEST_GUILESS_MAIN(TestEndToEndMpris)
#include "tst_e2e_mpris.moc"
