// The program as a package would lay it out: installed into a fresh prefix, with nothing of the
// source or build folders reachable, it starts, draws the home page against the stand-in
// service and exits 0 when asked to close. Its desktop entry and AppStream metadata pass the
// ecosystem's own validators.
#include "DevServerProcess.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Result {
    int code = -1;
    QByteArray output;
};

Result runTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {-1, program.toUtf8() + " cannot be started"};
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, program.toUtf8() + " did not finish"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

} // namespace

class TestInstalledTree : public QObject {
    Q_OBJECT

    QTemporaryDir _prefix;

    QString installed(const QString& relative) const { return _prefix.path() + QLatin1Char('/') + relative; }

private slots:
    void initTestCase() {
        QVERIFY(_prefix.isValid());
        const Result install = runTool(QStringLiteral(TAVELO_CMAKE),
                                       {QStringLiteral("--install"), QStringLiteral(TAVELO_BINARY_DIR),
                                        QStringLiteral("--prefix"), _prefix.path(),
                                        QStringLiteral("--component"), QStringLiteral("runtime")});
        QVERIFY2(install.code == 0, install.output.constData());
    }

    void theTreeHoldsTheProgramAndNoTools_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("present");
        QTest::newRow("program") << "bin/Tavelo" << true;
        QTest::newRow("application library") << "lib/tavelo/libapp.so" << true;
        QTest::newRow("menu entry") << "share/applications/tavelo.desktop" << true;
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/tavelo.svg" << true;
        QTest::newRow("48 px icon") << "share/icons/hicolor/48x48/apps/tavelo.png" << true;
        QTest::newRow("256 px icon") << "share/icons/hicolor/256x256/apps/tavelo.png" << true;
        QTest::newRow("metadata") << "share/metainfo/com.corvane.Tavelo.metainfo.xml" << true;
        QTest::newRow("font licence") << "share/tavelo/fonts/OFL-OnonSans.txt" << true;
        QTest::newRow("no stand-in service") << "bin/tavelo-devserver" << false;
        QTest::newRow("no developer tool") << "bin/tavelo-ime" << false;
    }

    void theTreeHoldsTheProgramAndNoTools() {
        QFETCH(QString, path);
        QFETCH(bool, present);
        QVERIFY2(QFileInfo::exists(installed(path)) == present, qPrintable(path));
    }

    void nothingPointsIntoTheBuild_data() {
        QTest::addColumn<QString>("binary");
        QTest::newRow("program") << "bin/Tavelo";
        QTest::newRow("application library") << "lib/tavelo/libapp.so";
    }

    void nothingPointsIntoTheBuild() {
        QFETCH(QString, binary);
        const Result dynamic = runTool(QStringLiteral("readelf"), {QStringLiteral("-d"), installed(binary)});
        QCOMPARE(dynamic.code, 0);
        QVERIFY2(!dynamic.output.contains(TAVELO_BINARY_DIR), dynamic.output.constData());
        if (binary == QLatin1String("bin/Tavelo"))
            QVERIFY2(dynamic.output.contains("$ORIGIN/../lib/tavelo"), dynamic.output.constData());
    }

    void validatorsAcceptTheDesktopIntegration_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry")
            << "desktop-file-validate"
            << QStringList{installed(QStringLiteral("share/applications/tavelo.desktop"))};
        QTest::newRow("appstream") << "appstreamcli"
                                   << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                  QStringLiteral("--explain"),
                                                  installed(QStringLiteral(
                                                      "share/metainfo/com.corvane.Tavelo.metainfo.xml"))};
    }

    void validatorsAcceptTheDesktopIntegration() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const Result result = runTool(tool, arguments);
        QVERIFY2(result.code == 0, result.output.constData());
        // desktop-file-validate reports hints with exit code 0; warnings count as faults here.
        QVERIFY2(!result.output.contains("warning:") && !result.output.contains("error:"),
                 result.output.constData());
    }

    void theInstalledProgramRunsOnItsOwn() {
        DevServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir profile;
        QProcessEnvironment environment = ProgramRun::profileEnvironment(profile.path());
        for (const QString& variable : server.clientEnvironment()) {
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            environment.insert(variable.left(equals), variable.mid(equals + 1));
        }
        // Nothing may lead the program back to the checkout or the build.
        for (const char* name : {"TAVELO_BUILD_DIR", "TAVELO_SOURCE_DIR", "LD_LIBRARY_PATH",
                                 "QML_IMPORT_PATH", "QML2_IMPORT_PATH", "QT_PLUGIN_PATH"})
            environment.remove(QString::fromLatin1(name));

        ProgramRun program(installed(QStringLiteral("bin/Tavelo")), environment);
        QVERIFY(program.start());
        QVERIFY2(program.waitForLine("home page drawn", 60000), program.errors().constData());
        const int code = program.stop();
        QVERIFY2(code == 0, qPrintable(QStringLiteral("exit code %1: %2")
                                           .arg(code)
                                           .arg(QString::fromUtf8(program.errors().right(6000)))));
    }
};

QTEST_GUILESS_MAIN(TestInstalledTree)
#include "tst_installed_tree.moc"
