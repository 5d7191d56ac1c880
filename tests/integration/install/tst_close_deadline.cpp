// Closing is always possible: asked to stop, the program is gone within 5 s with exit code 0,
// whatever its covers are. Every cover an SVG document whose picture is a FIFO: a decoder that
// read it would wait for a writer for ever, and the end of the program for the decoder.
#include "DevServerProcess.h"
#include "ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestCloseDeadline : public QObject {
    Q_OBJECT

    DevServerProcess _server;

    int coversAsked() {
        int covers = 0;
        const QJsonArray requests =
            _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
        for (const QJsonValue& request : requests)
            covers += request.toObject()
                          .value(QStringLiteral("path"))
                          .toString()
                          .startsWith(QLatin1String("/img/"));
        return covers;
    }

private slots:
    void initTestCase() { QVERIFY2(_server.start(), qPrintable(_server.errorString())); }
    void cleanupTestCase() { _server.stop(); }

    void endsWithinFiveSecondsWhateverTheCovers() {
        _server.control("POST", QStringLiteral("reset"));
        QTemporaryDir root;
        QProcessEnvironment environment = ProgramRun::profileEnvironment(root.path());
        for (const QString& variable : _server.clientEnvironment()) {
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        const QString fifo = root.filePath(QStringLiteral("nobody-writes"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        {
            const QString svg =
                QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"64\" height=\"64\">"
                               "<image xlink:href=\"%1\" width=\"64\" height=\"64\"/></svg>")
                    .arg(fifo);
            int status = 0;
            _server.control(
                "POST", QStringLiteral("faults"),
                {{"path", "/img/*"}, {"kind", "picture"}, {"format", "svg"}, {"svg", svg}, {"times", 0}},
                &status);
            QCOMPARE(status, 200);
        }
        ProgramRun program(QStringLiteral(TAVELO_PROGRAM), environment);
        QVERIFY(program.start());
        QVERIFY2(program.waitForLine("home page drawn", 30000), program.errors().constData());
        // The covers have been asked for and handed to the decoders.
        QTRY_VERIFY_WITH_TIMEOUT(coversAsked() > 3, 10000);
        QTest::qWait(1500);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(program.stop(5000), 0);
        qInfo("ended %lld ms after SIGTERM", static_cast<long long>(clock.elapsed()));
    }
};

QTEST_GUILESS_MAIN(TestCloseDeadline)
#include "tst_close_deadline.moc"
