// The update check's decisions on the stand-in service's version answers, and the installer
// download: it starts only when asked for, names from the service that could leave the
// downloads folder are refused, a taken name is never replaced, a downloaded installer is left
// where it is, unopened, and a transfer that goes on for ever, stalls or cannot be written
// leaves nothing behind.

#include "ApiTestSupport.h"
#include "DevServerProcess.h"
#include "FakeUiDoors.h"
#include "RecordingUrlOpener.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "api/ApiHttpClient.h"
#include "api/VersionProvider.h"
#include "base/Strings.h"
#include "kit/ServiceRegistry.h"
#include "screens/UpdateCheck.h"
#include "screens/UpdateController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {

// Records where the check would go instead of opening dialogs and browsers.
class RecordingUpdateCheck final : public UpdateCheck {
public:
    explicit RecordingUpdateCheck(VersionProvider& versions)
        : UpdateCheck(versions, *testsupport::navigator(), 0ms) {}
    QStringList events;

protected:
    QCoro::Task<> openUpdate(QString address, bool closable) override {
        events << QStringLiteral("update:%1:%2")
                      .arg(address, closable ? QStringLiteral("closable") : QStringLiteral("fixed"));
        co_return;
    }
    void openWeb(const QString& address) override { events << QStringLiteral("web:") + address; }
};

QCoro::Task<> runAndMark(UpdateCheck* check, bool* done) {
    co_await check->run();
    *done = true;
}

} // namespace

class UpdateDevserverTest : public QObject {
    Q_OBJECT

public:
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSessionAndLocale(registry); }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void check_data();
    void check();
    void requiredPageKeepsItsMessage();
    void downloadLeavesInstallerUnopened();
    void refusedAddresses_data();
    void refusedAddresses();
    void failedTransferKeepsNothing();
    void downloadStartsOnlyWhenAsked();
    void takenNamesAreNeverReplaced_data();
    void takenNamesAreNeverReplaced();
    void hostileTransfersLeaveNothing_data();
    void hostileTransfersLeaveNothing();
    void failedWriteStopsTheTransfer();
    void closingMidTransferLeavesNothing();

private:
    DevServerProcess _server;
    std::unique_ptr<FakeUiDoors> _doors;
    RecordingUrlOpener* _browser = nullptr;
    std::unique_ptr<VersionProvider> _versions;
};

void UpdateDevserverTest::initTestCase() {
    QVERIFY2(_server.start(), qPrintable(_server.errorString()));
    for (const QString& variable : _server.clientEnvironment()) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        qputenv(variable.left(equals).toUtf8().constData(), variable.mid(equals + 1).toUtf8());
    }
    resetSession();
}

void UpdateDevserverTest::cleanupTestCase() {
    _server.stop();
}

void UpdateDevserverTest::init() {
    _server.control("POST", QStringLiteral("reset"));
    _doors = std::make_unique<FakeUiDoors>();
    _browser = RecordingUrlOpener::put(kit::ServiceRegistry::current());
    _versions = std::make_unique<VersionProvider>(std::make_shared<ApiHttpClient>(), *testsupport::session());
}

void UpdateDevserverTest::check_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("press"); // the message dialog's button: "confirm", "cancel", or ""
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("expected"); // what follows; BASE stands for the server's address
    const QString notes = QStringLiteral("\uE2E4\uE26C\uE325");
    QTest::newRow("no update, whatever else")
        << QJsonObject{{"type", 0}, {"web", "installer"}, {"text", notes}} << QString() << 0 << QString();
    QTest::newRow("optional installer, confirmed")
        << QJsonObject{{"type", 1}, {"web", "installer"}, {"text", notes}} << "confirm" << 1
        << "update:BASE/download/Tavelo-Setup-1.0.12.exe:closable";
    QTest::newRow("optional installer, cancelled")
        << QJsonObject{{"type", 1}, {"web", "installer"}, {"text", notes}} << "cancel" << 1 << QString();
    QTest::newRow("optional without a message: nothing")
        << QJsonObject{{"type", 1}, {"web", "installer"}} << QString() << 0 << QString();
    QTest::newRow("optional disk image, confirmed")
        << QJsonObject{{"type", 1}, {"web", "dmg"}, {"text", notes}} << "confirm" << 1
        << "update:BASE/download/Tavelo-1.0.12.dmg:closable";
    QTest::newRow("optional page, confirmed") << QJsonObject{{"type", 1}, {"web", "page"}, {"text", notes}}
                                              << "confirm" << 1 << "web:BASE/download";
    QTest::newRow("required installer without a message: at once")
        << QJsonObject{{"type", 2}, {"web", "installer"}} << QString() << 0
        << "update:BASE/download/Tavelo-Setup-1.0.12.exe:fixed";
    QTest::newRow("required installer, acknowledged")
        << QJsonObject{{"type", 2}, {"web", "installer"}, {"text", notes}} << "confirm" << 1
        << "update:BASE/download/Tavelo-Setup-1.0.12.exe:fixed";
    QTest::newRow("required, upper-case EXE is a page")
        << QJsonObject{{"type", 2}, {"web", "/download/SETUP.EXE"}} << QString() << 0
        << "web:BASE/download/SETUP.EXE";
    QTest::newRow("required, \".exe\" only in the query is a page")
        << QJsonObject{{"type", 2}, {"web", "/dl/.bashrc?.exe"}} << QString() << 0
        << "web:BASE/dl/.bashrc?.exe";
    QTest::newRow("optional, \".exe\" only in the fragment is a page")
        << QJsonObject{{"type", 1}, {"web", "/download/notes#Setup.exe"}, {"text", notes}} << "confirm" << 1
        << "web:BASE/download/notes#Setup.exe";
    QTest::newRow("required without an address: the web site")
        << QJsonObject{{"type", 2}} << QString() << 0 << "web:BASE";
    QTest::newRow("unknown type with a message: acknowledged, nothing follows")
        << QJsonObject{{"type", 3}, {"web", "installer"}, {"text", notes}} << "confirm" << 1 << QString();
}

void UpdateDevserverTest::check() {
    QFETCH(QJsonObject, answer);
    QFETCH(QString, press);
    QFETCH(int, dialogs);
    QFETCH(QString, expected);
    int status = 0;
    _server.control("POST", QStringLiteral("version"), answer, &status);
    QCOMPARE(status, 200);
    _doors->holdDialogs = true;
    QObject::connect(_doors.get(), &FakeUiDoors::dialogOpened, this, [this, press] {
        const MongolDialogOptions options = _doors->dialogs.last().options;
        QVERIFY(!options.barrierDismissible);
        // Pressed once the dialog waits for its answer.
        QTimer::singleShot(0, this, [options, press] {
            if (press == QLatin1String("confirm"))
                options.onConfirm();
            else if (press == QLatin1String("cancel"))
                options.onCancel();
        });
    });
    RecordingUpdateCheck check(*_versions);
    bool done = false;
    runAndMark(&check, &done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QCOMPARE(_doors->dialogs.size(), dialogs);
    QStringList events = check.events;
    QCOMPARE(events.join(QLatin1Char('|')),
             QString(expected).replace(QLatin1String("BASE"), _server.baseUrl()));
    QCOMPARE(_doors->openDialogs, 0);
}

void UpdateDevserverTest::requiredPageKeepsItsMessage() {
    _server.control("POST", QStringLiteral("version"),
                    {{"type", 2}, {"web", "page"}, {"text", QStringLiteral("\uE2E4")}});
    _doors->holdDialogs = true;
    RecordingUpdateCheck check(*_versions);
    bool done = false;
    runAndMark(&check, &done);
    QTRY_COMPARE_WITH_TIMEOUT(_doors->openDialogs, 1, 10000);
    const MongolDialogOptions& options = _doors->dialogs.last().options;
    QCOMPARE(options.textConfirm.value_or(QString()), Strings::tr(QStringLiteral("know")));
    QVERIFY(!options.onCancel);
    options.onConfirm();
    options.onConfirm();
    QTest::qWait(100);
    // The page opens as often as asked; the message never goes away.
    QCOMPARE(check.events,
             QStringList(2, QStringLiteral("web:") + _server.baseUrl() + QStringLiteral("/download")));
    QCOMPARE(_doors->openDialogs, 1);
    QVERIFY(!done);
    _doors->closeDialog({});
    QTRY_VERIFY(done);
}

namespace {

// Runs one download into `folder` to its end, as the dialog does once its button is pressed.
bool downloadInto(const QString& address, const QString& folder,
                  std::unique_ptr<UpdateController>* kept = nullptr, UpdateController::Limits limits = {},
                  int timeoutMs = 20000) {
    auto controller = std::make_unique<UpdateController>(address, folder, limits);
    QSignalSpy done(controller.get(), &UpdateController::done);
    controller->onInit();
    controller->start();
    const bool ended = done.size() > 0 || done.wait(timeoutMs);
    if (kept)
        *kept = std::move(controller);
    return ended;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

void UpdateDevserverTest::downloadLeavesInstallerUnopened() {
    QTemporaryDir folder;
    std::unique_ptr<UpdateController> controller;
    const QString address = _server.baseUrl() + QStringLiteral("/download/Tavelo-Setup-1.0.12.exe");
    QVERIFY(downloadInto(address, folder.path(), &controller));
    QVERIFY(controller->finished());
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("Tavelo-Setup-1.0.12.exe")});
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("Tavelo-Setup-1.0.12.exe"))).size() > 0);
    QCOMPARE(controller->progress(), 1.0);
    // Nothing can check its signature here: it stays in the folder unopened, and the user is told.
    QCOMPARE(_browser->opened, QList<QUrl>());
    QCOMPARE(_doors->toasts, QStringList{Strings::tr(QStringLiteral("failed"))});

    // A second download never replaces the first: it takes the next numbered name.
    QVERIFY(downloadInto(address, folder.path()));
    QCOMPARE(entries(folder.path()), (QStringList{QStringLiteral("Tavelo-Setup-1.0.12 (1).exe"),
                                                  QStringLiteral("Tavelo-Setup-1.0.12.exe")}));
}

void UpdateDevserverTest::refusedAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("no name") << QStringLiteral("BASE/download/");
    QTest::newRow("dot") << QStringLiteral("BASE/download/.");
    QTest::newRow("dot dot, encoded") << QStringLiteral("BASE/download/%2E%2E");
    QTest::newRow("slash, encoded") << QStringLiteral("BASE/download/..%2F..%2Fevil.exe");
    QTest::newRow("backslash, encoded") << QStringLiteral("BASE/download/..%5Cevil.exe");
    QTest::newRow("file address") << QStringLiteral("file:///tmp/evil.exe");
    QTest::newRow("other scheme") << QStringLiteral("ftp://127.0.0.1/evil.exe");
    QTest::newRow("not an address") << QStringLiteral("evil.exe");
}

void UpdateDevserverTest::refusedAddresses() {
    QFETCH(QString, address);
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("downloads"));
    QDir().mkpath(folder);
    _server.control("DELETE", QStringLiteral("log"));
    QVERIFY(downloadInto(QString(address).replace(QLatin1String("BASE"), _server.baseUrl()), folder));
    QCOMPARE(entries(folder), QStringList());
    QCOMPARE(entries(parent.path()), QStringList{QStringLiteral("downloads")});
    QCOMPARE(_doors->toasts, QStringList{Strings::tr(QStringLiteral("failed"))});
    // Refused before anything was asked of the network.
    const QJsonArray requests =
        _server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
    for (const QJsonValue& request : requests)
        QVERIFY(!request.toObject()
                     .value(QStringLiteral("path"))
                     .toString()
                     .startsWith(QLatin1String("/download")));
}

void UpdateDevserverTest::failedTransferKeepsNothing() {
    QTemporaryDir folder;
    QVERIFY(downloadInto(_server.baseUrl() + QStringLiteral("/download/missing-1.0.13.exe"), folder.path()));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("missing-1.0.13.exe"))));
    QCOMPARE(_doors->toasts, QStringList{Strings::tr(QStringLiteral("failed"))});
}

namespace {

QJsonArray downloadRequests(DevServerProcess& server) {
    QJsonArray found;
    const QJsonArray requests =
        server.control("GET", QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
    for (const QJsonValue& request : requests) {
        if (request.toObject()
                .value(QStringLiteral("path"))
                .toString()
                .startsWith(QLatin1String("/download")))
            found.append(request);
    }
    return found;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void UpdateDevserverTest::downloadStartsOnlyWhenAsked() {
    QTemporaryDir folder;
    _server.control("DELETE", QStringLiteral("log"));
    UpdateController controller(_server.baseUrl() + QStringLiteral("/download/Tavelo-Setup-1.0.12.exe"),
                                folder.path());
    QSignalSpy done(&controller, &UpdateController::done);
    controller.onInit();
    controller.onReload();
    QTest::qWait(500);
    QVERIFY(!controller.started());
    QCOMPARE(downloadRequests(_server).size(), 0);
    QCOMPARE(entries(folder.path()), QStringList());

    controller.start();
    QVERIFY(controller.started());
    controller.start(); // once only
    QVERIFY(done.wait(20000));
    QVERIFY(controller.finished());
    QCOMPARE(downloadRequests(_server).size(), 1);
}

void UpdateDevserverTest::takenNamesAreNeverReplaced_data() {
    QTest::addColumn<QString>("standing"); // what stands in the folder before
    QTest::addColumn<QString>("landed");   // where the installer lands
    QTest::newRow("a file of the name") << "file"
                                        << "Tavelo-Setup-1.0.12 (1).exe";
    QTest::newRow("a folder of the name") << "folder"
                                          << "Tavelo-Setup-1.0.12 (1).exe";
    QTest::newRow("a link of the name to a file elsewhere") << "link"
                                                            << "Tavelo-Setup-1.0.12 (1).exe";
    QTest::newRow("a dangling link of the name") << "dangling"
                                                 << "Tavelo-Setup-1.0.12 (1).exe";
    QTest::newRow("the temporary name") << "temporary"
                                        << "Tavelo-Setup-1.0.12 (1).exe";
    QTest::newRow("the name and its first number") << "file, numbered"
                                                   << "Tavelo-Setup-1.0.12 (2).exe";
}

void UpdateDevserverTest::takenNamesAreNeverReplaced() {
    QFETCH(QString, standing);
    QFETCH(QString, landed);
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("downloads"));
    QDir().mkpath(folder);
    const QString name = QDir(folder).filePath(QStringLiteral("Tavelo-Setup-1.0.12.exe"));
    const QString elsewhere = parent.filePath(QStringLiteral("thesis.pdf"));
    const QByteArray mine("the user's own words");
    const auto write = [&](const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(mine);
    };
    write(elsewhere);
    QStringList before;
    if (standing.startsWith(QLatin1String("file")))
        write(name);
    if (standing == QLatin1String("file, numbered"))
        write(QDir(folder).filePath(QStringLiteral("Tavelo-Setup-1.0.12 (1).exe")));
    if (standing == QLatin1String("folder"))
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Tavelo-Setup-1.0.12.exe")));
    if (standing == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, name));
    if (standing == QLatin1String("dangling"))
        QVERIFY(QFile::link(parent.filePath(QStringLiteral("gone.pdf")), name));
    if (standing == QLatin1String("temporary"))
        write(name + QStringLiteral("temp"));
    before = entries(folder);

    std::unique_ptr<UpdateController> controller;
    QVERIFY(downloadInto(_server.baseUrl() + QStringLiteral("/download/Tavelo-Setup-1.0.12.exe"), folder,
                         &controller));
    QVERIFY(controller->finished());
    QCOMPARE(controller->target(), QDir(folder).filePath(landed));
    QVERIFY(QFileInfo(controller->target()).size() > 1000);
    // What stood there before still does, untouched, and the installer was added beside it.
    QStringList after = before;
    after.append(landed);
    after.sort();
    QCOMPARE(entries(folder), after);
    QCOMPARE(contentOf(elsewhere), mine);
    if (standing.startsWith(QLatin1String("file")))
        QCOMPARE(contentOf(name), mine);
    if (standing == QLatin1String("temporary"))
        QCOMPARE(contentOf(name + QStringLiteral("temp")), mine);
    if (standing == QLatin1String("link") || standing == QLatin1String("dangling"))
        QVERIFY(QFileInfo(name).isSymLink());
    QCOMPARE(entries(parent.path()),
             (QStringList{QStringLiteral("downloads"), QStringLiteral("thesis.pdf")}));
}

void UpdateDevserverTest::hostileTransfersLeaveNothing_data() {
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("stallMs");
    const auto fault = [](const char* kind, QJsonObject extra = {}) {
        extra.insert(QStringLiteral("path"), QStringLiteral("/download/*"));
        extra.insert(QStringLiteral("kind"), QString::fromLatin1(kind));
        return extra;
    };
    constexpr qint64 ceiling = 4 * 1024 * 1024;
    QTest::newRow("a body without end or length") << fault("endless") << ceiling << 30000;
    QTest::newRow("a length above the ceiling")
        << fault("endless", {{"bytes", 1e10}, {"announce", true}}) << ceiling << 30000;
    QTest::newRow("a gzip body inflating past the ceiling")
        << fault("gzip", {{"bytes", 3.0 * ceiling}, {"ratio", 30}}) << ceiling << 30000;
    QTest::newRow("no answer at all") << fault("silent") << ceiling << 300;
}

void UpdateDevserverTest::hostileTransfersLeaveNothing() {
    QFETCH(QJsonObject, fault);
    QFETCH(qint64, maxBytes);
    QFETCH(int, stallMs);
    int status = 0;
    _server.control("POST", QStringLiteral("faults"), fault, &status);
    QCOMPARE(status, 200);
    QTemporaryDir folder;
    std::unique_ptr<UpdateController> controller;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(downloadInto(_server.baseUrl() + QStringLiteral("/download/Tavelo-Setup-1.0.12.exe"),
                         folder.path(), &controller, {maxBytes, std::chrono::milliseconds(stallMs)}, 15000));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!controller->finished());
    QCOMPARE(entries(folder.path()), QStringList());
    QCOMPARE(_doors->toasts, QStringList{Strings::tr(QStringLiteral("failed"))});
}

void UpdateDevserverTest::failedWriteStopsTheTransfer() {
    _server.control("POST", QStringLiteral("faults"), {{"path", "/download/*"}, {"kind", "endless"}});
    QTemporaryDir folder;
    // A full disk, as this process sees it: files stop growing at 1 MB.
    struct rlimit before {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &before); });
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = before;
    full.rlim_cur = 1024 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    std::unique_ptr<UpdateController> controller;
    // The body never ends and the ceiling is far: only the failed write can end it.
    QVERIFY(downloadInto(_server.baseUrl() + QStringLiteral("/download/Tavelo-Setup-1.0.12.exe"),
                         folder.path(), &controller, {qint64(1) << 40, std::chrono::milliseconds(30000)},
                         15000));
    QVERIFY(!controller->finished());
    QCOMPARE(entries(folder.path()), QStringList());
    QCOMPARE(_doors->toasts, QStringList{Strings::tr(QStringLiteral("failed"))});
}

void UpdateDevserverTest::closingMidTransferLeavesNothing() {
    _server.control("POST", QStringLiteral("faults"), {{"path", "/download/*"}, {"kind", "endless"}});
    QTemporaryDir folder;
    auto controller = std::make_unique<UpdateController>(
        _server.baseUrl() + QStringLiteral("/download/Tavelo-Setup-1.0.12.exe"), folder.path(),
        UpdateController::Limits{qint64(1) << 40, std::chrono::milliseconds(30000)});
    controller->onInit();
    controller->start();
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo(folder.filePath(QStringLiteral("Tavelo-Setup-1.0.12.exetemp"))).size() > 0, 10000);
    // The dialog goes: so does the controller, with its transfer.
    controller.reset();
    QCOMPARE(entries(folder.path()), QStringList());
}

TAVELO_TEST_MAIN(UpdateDevserverTest)
#include "tst_update_devserver.moc"
