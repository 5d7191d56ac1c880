// The program as the demo and other rooms' tests run it: its start-up lines, its state folder
// reused from one start to the next, its refusal of bad arguments, and a clean stop.

#include "DevServerProcess.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class DevServerProcessTest : public QObject {
    Q_OBJECT

private slots:
    void startsAndReusesItsStateFolder() {
        QTemporaryDir state;
        QString token;
        QByteArray caHash;
        QDateTime coverTime;
        {
            DevServerProcess server;
            QVERIFY2(server.start({}, state.path()), qPrintable(server.errorString()));
            QVERIFY(QRegularExpression(QStringLiteral("^127\\.0\\.0\\.1:[0-9]+$"))
                        .match(server.hostPort())
                        .hasMatch());
            QVERIFY(
                QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(server.adminToken()).hasMatch());
            QVERIFY(QFileInfo(server.caPath()).isFile());
            QCOMPARE(server.clientEnvironment().size(), 6);

            int status = 0;
            const QJsonObject info = server.control("GET", QStringLiteral("status"), {}, &status);
            QCOMPARE(status, 200);
            QCOMPARE(info.value(QStringLiteral("songs")).toInt(), 200);
            QCOMPARE(info.value(QStringLiteral("operations")).toArray().size(), 24);

            token = server.control("POST", QStringLiteral("session"), {{"user", "9001"}})
                        .value(QStringLiteral("token"))
                        .toString();
            QVERIFY(!token.isEmpty());
            const QJsonObject like =
                server.call(QStringLiteral("/Palbum/addmusic"), {{"songid", "3004"}, {"albumid", "2"}}, token,
                            QStringLiteral("9001"));
            QCOMPARE(like.value(QStringLiteral("errorCode")), QJsonValue(QStringLiteral("0")));
            caHash = fileHash(server.caPath());
            coverTime = QFileInfo(state.filePath(QStringLiteral("img/album/1001.jpg"))).lastModified();
            QVERIFY(coverTime.isValid());
        }
        DevServerProcess again;
        QVERIFY2(again.start({}, state.path()), qPrintable(again.errorString()));
        QCOMPARE(fileHash(again.caPath()), caHash);
        QCOMPARE(QFileInfo(state.filePath(QStringLiteral("img/album/1001.jpg"))).lastModified(), coverTime);
        const QJsonObject liked = again.call(QStringLiteral("/Palbum/isLikeMusic"), {{"songid", "3004"}},
                                             token, QStringLiteral("9001"));
        QCOMPARE(liked.value(QStringLiteral("isLike")), QJsonValue(1));
        again.stop();

        // Media made by another generation of the program is made again.
        QFile stamp(state.filePath(QStringLiteral("media.version")));
        QVERIFY(stamp.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stamp.write("0\n");
        stamp.close();
        DevServerProcess renewed;
        QVERIFY2(renewed.start({}, state.path()), qPrintable(renewed.errorString()));
        QVERIFY(QFileInfo(state.filePath(QStringLiteral("img/album/1001.jpg"))).lastModified() > coverTime);
        QCOMPARE(fileHash(renewed.caPath()), caHash);
    }

    void refusesBadArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("port") << QStringList{QStringLiteral("--port"), QStringLiteral("http")} << 2
                              << QStringLiteral("--port");
        QTest::newRow("bind") << QStringList{QStringLiteral("--bind"), QStringLiteral("here")} << 2
                              << QStringLiteral("--bind");
        QTest::newRow("short token") << QStringList{QStringLiteral("--admin-token"), QStringLiteral("x")} << 2
                                     << QStringLiteral("--admin-token");
        QTest::newRow("state folder")
            << QStringList{QStringLiteral("--state"), QStringLiteral("/proc/tavelo")} << 1
            << QStringLiteral("state folder");
    }

    void refusesBadArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QProcess process;
        process.start(DevServerProcess::program(), QStringList{QStringLiteral("--quick-tunes")} + arguments);
        QVERIFY(process.waitForFinished(30'000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY2(QString::fromUtf8(process.readAllStandardError()).contains(message), qPrintable(message));
    }

    void stopsCleanlyOnTerminate() {
        QTemporaryDir state;
        QProcess process;
        process.start(DevServerProcess::program(),
                      {QStringLiteral("--quick-tunes"), QStringLiteral("--state"), state.path()});
        QByteArray out;
        QVERIFY(QTest::qWaitFor(
            [&] {
                out += process.readAllStandardOutput();
                return out.contains("admin-token");
            },
            30'000));
        process.terminate();
        QVERIFY(process.waitForFinished(10'000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(DevServerProcessTest)
#include "tst_devserver_process.moc"
