// The host's exit deadline: asked to end, by a stop signal or by its event loop ending, a program
// whose end waits for a worker that never returns still ends, within the grace, with the exit
// code it would have had; a program whose end is not held up ends at once, as before.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

class TestExitDeadline : public QObject {
    Q_OBJECT

private slots:
    void endsWithinTheGrace_data() {
        QTest::addColumn<QString>("worker");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("cut"); // whether the deadline had to end it
        QTest::newRow("stuck worker, stop signal") << "stuck"
                                                   << "signal" << 0 << true;
        QTest::newRow("stuck worker, the loop ends with 7") << "stuck"
                                                            << "7" << 7 << true;
        QTest::newRow("no stuck worker, stop signal") << "free"
                                                      << "signal" << 0 << false;
        QTest::newRow("no stuck worker, the loop ends with 3") << "free"
                                                               << "3" << 3 << false;
    }

    void endsWithinTheGrace() {
        QFETCH(QString, worker);
        QFETCH(QString, end);
        QFETCH(int, code);
        QFETCH(bool, cut);
        QProcess probe;
        probe.start(QStringLiteral(TAVELO_EXIT_DEADLINE_PROBE), {worker, end});
        QVERIFY(probe.waitForStarted(10000));
        QByteArray said;
        while (!said.contains("ready") && probe.waitForReadyRead(10000))
            said += probe.readAllStandardOutput();
        QVERIFY(said.contains("ready"));
        QElapsedTimer clock;
        clock.start();
        if (end == QLatin1String("signal"))
            ::kill(pid_t(probe.processId()), SIGTERM);
        const bool ended = probe.waitForFinished(5000);
        const qint64 elapsed = clock.elapsed();
        if (!ended) {
            probe.kill();
            probe.waitForFinished();
        }
        QVERIFY2(ended, "still running 5 s after it was asked to end");
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), code);
        QCOMPARE(probe.readAllStandardError().contains("leaving now"), cut);
        // The grace is 1.5 s: a free end does not wait for it, a held one not much longer.
        if (cut)
            QVERIFY2(elapsed >= 1400 && elapsed < 4000, qPrintable(QString::number(elapsed)));
        else
            QVERIFY2(elapsed < 1400, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(TestExitDeadline)
#include "tst_exit_deadline.moc"
