// One program per profile: a second start on the profile of a running program asks it to come
// to the front and leaves at once, without touching the profile; a lock left by a program that
// was killed does not stop the next start. Over the session bus and over the local socket.
#include "DevServerProcess.h"
#include "ProgramRun.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray firstLine = "first program on this profile";
const QByteArray secondLine = "already running on this profile";
const QByteArray homeDrawnLine = "home page drawn";
const QByteArray activatedLine = "a second start asked this window to come to the front";

// Everything of the profile's data folder but the lock itself: names, sizes and contents.
QByteArray dataFingerprint(const QString& root) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator it(root + QStringLiteral("/data"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& path : files) {
        if (path.endsWith(QLatin1String("instance.lock")))
            continue;
        QFile file(path);
        hash.addData(path.toUtf8());
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

// Without a bus the program falls back to the local socket.
QProcessEnvironment withBus(QProcessEnvironment environment, bool bus) {
    if (!bus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/bus"));
    return environment;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    DevServerProcess _server;

    QProcessEnvironment serviceEnvironment(QProcessEnvironment environment) const {
        for (const QString& variable : _server.clientEnvironment()) {
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        return environment;
    }

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"),
                 "the test runs with a session bus");
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
    }

    void secondStartBringsTheFirstForward_data() {
        QTest::addColumn<bool>("firstHasBus");
        QTest::addColumn<bool>("secondHasBus");
        QTest::newRow("session bus") << true << true;
        QTest::newRow("local socket") << false << false;
        QTest::newRow("first on the bus, second without one") << true << false;
    }

    void secondStartBringsTheFirstForward() {
        QFETCH(bool, firstHasBus);
        QFETCH(bool, secondHasBus);
        QTemporaryDir root;
        const QProcessEnvironment profile = ProgramRun::profileEnvironment(root.path());
        const QProcessEnvironment environment = serviceEnvironment(profile);

        ProgramRun first(QStringLiteral(TAVELO_PROGRAM), withBus(environment, firstHasBus));
        QVERIFY(first.start());
        QVERIFY2(first.waitForLine(firstLine, 20000), first.errors().constData());
        // Settled: the store and the settings are written during start-up.
        QVERIFY2(first.waitForLine(homeDrawnLine, 30000), first.errors().constData());
        QTest::qWait(300);
        const QByteArray before = dataFingerprint(root.path());

        ProgramRun second(QStringLiteral(TAVELO_PROGRAM), withBus(environment, secondHasBus));
        QVERIFY(second.start());
        QCOMPARE(second.waitForExit(10000), 0);
        QVERIFY2(second.errors().contains(secondLine), second.errors().constData());
        // It left before the media engine, the store or the window came up.
        QVERIFY2(!second.errors().contains("tavelo.store") &&
                     !second.errors().contains("tavelo.mediasession"),
                 second.errors().constData());
        QVERIFY2(first.waitForLine(activatedLine, 5000), first.errors().constData());
        QCOMPARE(dataFingerprint(root.path()), before);

        QCOMPARE(first.stop(), 0);
    }

    void aKilledProgramDoesNotHoldTheProfile() {
        QTemporaryDir root;
        const QProcessEnvironment environment =
            serviceEnvironment(ProgramRun::profileEnvironment(root.path()));

        ProgramRun killed(QStringLiteral(TAVELO_PROGRAM), withBus(environment, false));
        QVERIFY(killed.start());
        QVERIFY2(killed.waitForLine(firstLine, 20000), killed.errors().constData());
        killed.kill(); // its lock file and socket stay behind

        ProgramRun next(QStringLiteral(TAVELO_PROGRAM), withBus(environment, false));
        QVERIFY(next.start());
        QVERIFY2(next.waitForLine(firstLine, 20000), next.errors().constData());
        QCOMPARE(next.stop(), 0);
    }

    void twoProfilesRunSideBySide() {
        QTemporaryDir rootA;
        QTemporaryDir rootB;
        const QProcessEnvironment a = serviceEnvironment(ProgramRun::profileEnvironment(rootA.path()));
        const QProcessEnvironment b = serviceEnvironment(ProgramRun::profileEnvironment(rootB.path()));
        ProgramRun first(QStringLiteral(TAVELO_PROGRAM), a);
        ProgramRun other(QStringLiteral(TAVELO_PROGRAM), b);
        QVERIFY(first.start());
        QVERIFY2(first.waitForLine(firstLine, 20000), first.errors().constData());
        QVERIFY(other.start());
        QVERIFY2(other.waitForLine(firstLine, 20000), other.errors().constData());
        QCOMPARE(other.stop(), 0);
        QCOMPARE(first.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
