#include "DevServerProcess.h"
#include "RegistryTestMain.h"
#include "SessionTestRun.h"

#include "store/DownloadService.h"
#include "store/RealmDB.h"
#include "store/RealmDownloadService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotask.h>

using namespace std::chrono_literals;

class TestDownloads : public QObject {
    Q_OBJECT

public:
    // The signed-in session, for the whole program.
    static void registerRun(kit::ServiceRegistry& registry) { testsupport::putSession(registry); }

private:
    DevServerProcess _server;
    QTemporaryDir _dir;
    QString _token;
    int _refreshes = 0;
    RealmDB _store;
    std::unique_ptr<RealmDownloadService> _service;

    // A queued record made from the service's answer for a download of `id`.
    DownloadDo queued(const QString& id, qint64 createdMs) {
        const QJsonObject detail =
            _server.call(QStringLiteral("/download/getPath"), {{"id", id}}, _token, QStringLiteral("9001"));
        DownloadDo record;
        record.id = id;
        record.ids = QString::number(detail.value("ids").toInteger());
        record.name = detail.value("name").toString();
        record.singer = detail.value("sn").toString();
        record.path = detail.value("path").toString();
        record.cover = detail.value("photos").toString();
        record.lrc = detail.value("lrc").toString();
        record.createTime = QDateTime::fromMSecsSinceEpoch(createdMs, Qt::UTC);
        return record;
    }

    RealmDownloadService& startService() {
        RealmDownloadService::Options options;
        options.fileCheckInterval = 100ms;
        options.refreshDelay = 10ms;
        // The service's own refresh needs a signed-in window; here the same request is made directly.
        options.refreshAddress = [this](QString songId) -> QCoro::Task<std::optional<QString>> {
            ++_refreshes;
            const QJsonObject detail = _server.call(QStringLiteral("/download/getPath"), {{"id", songId}},
                                                    _token, QStringLiteral("9001"));
            co_return detail.value("path").toString();
        };
        _service = std::make_unique<RealmDownloadService>(_store, options);
        _service->start();
        return *_service;
    }

    DownloadDo stored(const QString& id) {
        for (const DownloadDo& record : _store.downloadRecords()) {
            if (record.id == id)
                return record;
        }
        return {};
    }

    QStringList downloadRequests() {
        QStringList paths;
        const QJsonArray log = _server.control("GET", QStringLiteral("log")).value("requests").toArray();
        for (const QJsonValue& entry : log) {
            const QString path = entry.toObject().value("path").toString();
            if (path.startsWith(QLatin1String("/dl/")))
                paths << path;
        }
        return paths;
    }

private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
        QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
        QVERIFY2(_server.start(), qPrintable(_server.errorString()));
        qputenv("TAVELO_CA_FILE", _server.caPath().toUtf8());
    }

    void init() {
        _service.reset();
        _refreshes = 0;
        _store.close();
        QFile::remove(_dir.filePath(QStringLiteral("default.realm")));
        QVERIFY(_store.open(_dir.filePath(QStringLiteral("default.realm"))));
        QDir(DownloadService::downloadFolder()).removeRecursively();
        _server.control("POST", QStringLiteral("reset"));
        // The reset forgets sessions too.
        _token =
            _server.control("POST", QStringLiteral("session"), {{"user", "9001"}}).value("token").toString();
        QVERIFY(!_token.isEmpty());
    }

    void cleanupTestCase() {
        _service.reset();
        _store.close();
    }

    void newerRecordFirstAndFilesInPlace() {
        const DownloadDo older = queued(QStringLiteral("3001"), 1000);
        const DownloadDo newer = queued(QStringLiteral("3002"), 2000);
        QVERIFY(_store.putDownload(older));
        QVERIFY(_store.putDownload(newer));
        RealmDownloadService& service = startService();
        QSignalSpy downloading(&service, &RealmDownloadService::downloadingIdChanged);
        QTRY_COMPARE_WITH_TIMEOUT(stored("3001").state, int(DownloadDo::downloaded), 20000);
        QCOMPARE(stored("3002").state, int(DownloadDo::downloaded));
        const QStringList requests = downloadRequests();
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests.first().contains(QLatin1String("3002")));
        QTRY_COMPARE(service.downloadingId(), QString());
        QVERIFY(!service.isRunning());

        const QString file =
            DownloadService::downloadFolder() + QStringLiteral("/3002-") + QUrl(newer.path).fileName();
        QVERIFY2(QFileInfo(file).size() > 1000, qPrintable(file));
        QVERIFY(!QFileInfo::exists(file + QStringLiteral("temp")));
        const std::optional<SongDetailBo> detail =
            QCoro::waitFor(service.downloadDetail(QStringLiteral("3002")));
        QVERIFY(detail);
        QCOMPARE(detail->path, newer.path);
        QCOMPARE(detail->photos, newer.cover);

        // Gone from disk: failed within a check or two, and no downloaded copy any more.
        QVERIFY(QFile::remove(file));
        QTRY_COMPARE_WITH_TIMEOUT(stored("3002").state, int(DownloadDo::failed), 2000);
        QVERIFY(!QCoro::waitFor(service.downloadDetail(QStringLiteral("3002"))));
    }

    void badResponses_data() {
        QTest::addColumn<int>("times"); // 0: every time
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<int>("requests");
        QTest::newRow("404 four times, then the file") << 4 << int(DownloadDo::downloaded) << 4 << 5;
        QTest::newRow("404 for good") << 0 << int(DownloadDo::failed) << 5 << 6;
    }
    void badResponses() {
        QFETCH(int, times);
        QFETCH(int, state);
        QFETCH(int, refreshes);
        QFETCH(int, requests);
        _server.control("POST", QStringLiteral("faults"),
                        {{"path", "/dl/*"}, {"kind", "status"}, {"status", 404}, {"times", times}});
        QVERIFY(_store.putDownload(queued(QStringLiteral("3003"), 1000)));
        RealmDownloadService& service = startService();
        QSignalSpy idle(&service, &RealmDownloadService::idle);
        QTRY_VERIFY_WITH_TIMEOUT(stored("3003").state == state && !service.isRunning(), 20000);
        QTest::qWait(100);
        QCOMPARE(stored("3003").state, state);
        QCOMPARE(_refreshes, refreshes);
        QCOMPARE(downloadRequests().size(), requests);
        QCOMPARE(service.retryCount(), refreshes);
    }

    void noConnectionFailsAtOnce() {
        DownloadDo record = queued(QStringLiteral("3004"), 1000);
        record.path = QStringLiteral("https://127.0.0.1:1/dl/3004.ogg");
        QVERIFY(_store.putDownload(record));
        RealmDownloadService& service = startService();
        QTRY_COMPARE_WITH_TIMEOUT(stored("3004").state, int(DownloadDo::failed), 10000);
        QTRY_VERIFY(!service.isRunning());
        QCOMPARE(_refreshes, 0);
    }

    void nameThatWouldLeaveTheFolderFails_data() {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("segment");
        QTest::newRow("ids with a separator") << "../../evil"
                                              << "";
        QTest::newRow("encoded slash in the segment") << "3005"
                                                      << "..%2F..%2Fevil";
        QTest::newRow("dot-dot ids") << ".."
                                     << "";
    }
    void nameThatWouldLeaveTheFolderFails() {
        QFETCH(QString, ids);
        QFETCH(QString, segment);
        DownloadDo record = queued(QStringLiteral("3005"), 1000);
        record.ids = ids;
        if (!segment.isEmpty())
            record.path = _server.baseUrl() + QStringLiteral("/dl/") + segment;
        QVERIFY(_store.putDownload(record));
        RealmDownloadService& service = startService();
        QTRY_COMPARE_WITH_TIMEOUT(stored("3005").state, int(DownloadDo::failed), 10000);
        QTRY_VERIFY(!service.isRunning());
        QVERIFY(downloadRequests().isEmpty());
        QVERIFY(!QFileInfo::exists(
            QDir(DownloadService::downloadFolder()).filePath(QStringLiteral("../../evil"))));
    }
};

TAVELO_TEST_GUILESS_MAIN(TestDownloads)
#include "tst_downloads.moc"
