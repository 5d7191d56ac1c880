/*
 * Tests RealmDB, an SQLite-backed store for the play queue and download records, against a file in
 * a temporary folder that init empties and reopens before each test. The tests cover queue
 * replacement and persistence, setting aside files the store cannot use, falling back to memory
 * when the file cannot be opened, and whole-queue writes under a killed writer process. They also
 * cover the batched live downloads query, the map forms of records with RealmFormError, and the
 * SongBo and download conversions.
 */
#include "RegistryTestMain.h"
#include "store/DoConvert.h"
#include "store/DownloadsQuery.h"
#include "store/RealmDB.h"
#include "store/RealmFormError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <qcorotask.h>

#include <csignal>
#include <cstdio>

namespace {

// Three queue entries whose ids vary (numeric, empty, not numeric) and whose vip is true, unset
// and false, so round trips see each form.
QList<PlayingDo> threeSongs() {
    return {
        PlayingDo{QStringLiteral("s1"), QStringLiteral("101"), QStringLiteral("One"), QStringLiteral("A"),
                  true},
        PlayingDo{QStringLiteral("s2"), QString(), QStringLiteral("Two"), QStringLiteral("B"), std::nullopt},
        PlayingDo{QStringLiteral("s3"), QStringLiteral("x7"), QStringLiteral("Three"), QStringLiteral("C"),
                  false},
    };
}

// Every other field is derived from the id, so records differ only by id, time and state; ids is
// the id with a 0 appended, so "d1" gives "d10".
DownloadDo download(const QString& id, qint64 createdMs, int state = DownloadDo::queued) {
    DownloadDo record;
    record.id = id;
    record.ids = id + QStringLiteral("0");
    record.name = QStringLiteral("name ") + id;
    record.singer = QStringLiteral("singer");
    record.path = QStringLiteral("https://127.0.0.1/") + id + QStringLiteral(".ogg");
    record.cover = QStringLiteral("https://127.0.0.1/c.png");
    record.state = state;
    // createdMs counts milliseconds since the epoch and is read as UTC.
    record.createTime = QDateTime::fromMSecsSinceEpoch(createdMs, Qt::UTC);
    return record;
}

QStringList ids(const QList<DownloadDo>& records) {
    QStringList out;
    for (const DownloadDo& record : records)
        out << record.id;
    return out;
}

// Runs SQL on the file through a connection of its own, as another program would.
bool runSql(const QString& file, const char* sql) {
    sqlite3* other = nullptr;
    const bool opened = sqlite3_open(file.toUtf8().constData(), &other) == SQLITE_OK;
    const bool done = opened && sqlite3_exec(other, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed even when the open failed, since sqlite3_open can hand back a handle on failure.
    sqlite3_close(other);
    return done;
}

} // namespace

class TestRealmDB : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    // One store is shared by every test; init closes it, empties the folder and reopens it.
    RealmDB _db;
    RealmDB& db() { return _db; }
    QString path() const { return _dir.filePath(QStringLiteral("default.realm")); }

private slots:
    void initTestCase() {
        // The application's per-user folders are named after these.
        QCoreApplication::setOrganizationName(QStringLiteral("com.corvane.app"));
        QCoreApplication::setApplicationName(QStringLiteral("tavelo_pc"));
    }

    // Closing first releases the file before it is removed. Listing with System and without
    // filters catches set-aside copies, links and special entries left by the previous test.
    void init() {
        db().close();
        const QDir dir(_dir.path(), {}, QDir::Name, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : dir.entryInfoList()) {
            // A link to a folder is removed as a link, so the folder it points at is not emptied.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                std::remove(QFile::encodeName(entry.filePath()).constData());
        }
        // Each test starts on a new, empty store at path().
        QVERIFY(db().open(path()));
    }

    void cleanupTestCase() { db().close(); }

    // Closing and reopening shows the queue is on disk, not only in the open connection.
    void queueSurvivesReopen() {
        QVERIFY(db().replacePlayingRecords(threeSongs()));
        db().close();
        QVERIFY(db().open(path()));
        QCOMPARE(db().playingRecords(), threeSongs());
    }

    void queueReplace_data() {
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("empty list leaves nothing") << QStringList{} << QStringList{};
        QTest::newRow("order kept") << QStringList{"c", "a", "b"} << QStringList{"c", "a", "b"};
        QTest::newRow("repeated id keeps its first place")
            << QStringList{"a", "b", "a", "c", "b"} << QStringList{"a", "b", "c"};
    }
    void queueReplace() {
        QFETCH(QStringList, written);
        QFETCH(QStringList, stored);
        // Three songs are stored first, so each row also shows that a replace drops what was there
        // before, even with an empty list.
        QVERIFY(db().replacePlayingRecords(threeSongs()));
        QList<PlayingDo> records;
        for (const QString& id : written)
            records.append(PlayingDo{id, QString(), id, QStringLiteral("s"), std::nullopt});
        QVERIFY(db().replacePlayingRecords(records));
        QStringList got;
        for (const PlayingDo& record : db().playingRecords())
            got << record.id;
        QCOMPARE(got, stored);
    }

    // Relies on the names set in initTestCase and on no store existing yet at the default path.
    void initDbCreatesTheFileInTheApplicationFolder() {
        db().close();
        const QString expected = RealmDB::defaultFilePath();
        QVERIFY(expected.endsWith(QStringLiteral("/com.corvane.app/tavelo_pc/default.realm")));
        QVERIFY(!QFileInfo::exists(expected));
        QVERIFY(QCoro::waitFor(db().initDB()));
        QVERIFY(QFileInfo::exists(expected));
        QCOMPARE(db().filePath(), expected);
        db().close();
        // Removes the store from the user's real folder and returns to the temporary one for the
        // tests after this.
        QFile::remove(expected);
        QVERIFY(db().open(path()));
    }

    void unreadableFileIsKeptAsideAndStoreStartsEmpty_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file")
            << QByteArray("this is not a database, it belongs to another program\n").repeated(100);
        // The SQLite file header followed by filler bytes, so the file looks like a database but
        // cannot be read as one.
        QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\xff');
    }
    void unreadableFileIsKeptAsideAndStoreStartsEmpty() {
        QFETCH(QByteArray, content);
        db().close();
        // Removed before writing, so the content replaces the store that init left.
        QFile::remove(path());
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QVERIFY(db().open(path()));
        QVERIFY(db().playingRecords().isEmpty());
        QVERIFY(db().replacePlayingRecords(threeSongs()));
        QCOMPARE(db().playingRecords().size(), 3);

        // Exactly one set-aside copy exists, under the unreadable- name, with its bytes unchanged.
        const QStringList aside = QDir(_dir.path()).entryList({QStringLiteral("default.realm.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(_dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }

    void foreignTablesAreKeptAside() {
        db().close();
        QFile::remove(path());
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
        // A table with the queue table's name but other columns, written through a raw connection.
        QCOMPARE(sqlite3_exec(other,
                              "CREATE TABLE PlayingDo (song INTEGER); INSERT INTO PlayingDo VALUES (1);",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(other);

        QVERIFY(db().open(path()));
        QVERIFY(db().replacePlayingRecords(threeSongs()));
        QCOMPARE(db().playingRecords(), threeSongs());
        // The file is still set aside once, as with an unreadable one.
        QCOMPARE(QDir(_dir.path()).entryList({QStringLiteral("default.realm.unreadable-*")}).size(), 1);
    }

    // Whatever sits at the store's path, unless it is a healthy store, is kept aside under
    // another name and an empty store takes its place.
    void unhealthyStoreIsSetAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a byte-flipped page") << "flipped";
        QTest::newRow("the queue table is a view") << "view";
        QTest::newRow("a trigger that fails every queue write") << "trigger";
        QTest::newRow("a directory") << "directory";
        QTest::newRow("a dangling symbolic link") << "dangling";
        QTest::newRow("a link to a healthy store elsewhere") << "link";
    }
    void unhealthyStoreIsSetAside() {
        QFETCH(QString, kind);
        // Forty downloads spread the file over several pages, so the flipped bytes below land past
        // the header and schema.
        for (int i = 0; i < 40; ++i)
            QVERIFY(db().putDownload(download(QStringLiteral("d%1").arg(i), 1000 + i)));
        db().close();
        if (kind == QLatin1String("flipped")) {
            QFile file(path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() >= 3 * 4096);
            // The second page onwards: the header and the schema stay readable.
            file.seek(4096 + 8);
            file.write(QByteArray(600, '\x5a'));
            file.close();
        } else if (kind == QLatin1String("view")) {
            // A view carrying the queue's column names; the test expects the store to treat it as
            // unhealthy.
            QVERIFY(runSql(path(), R"(DROP TABLE "PlayingDo"; CREATE VIEW "PlayingDo" AS SELECT 'a' AS "id",)"
                                   R"( 'b' AS "ids", 'n' AS "name", 's' AS "singer", 1 AS "vip";)"));
        } else if (kind == QLatin1String("trigger")) {
            // The file opens and reads, but every insert into the queue aborts.
            QVERIFY(runSql(path(), R"(CREATE TRIGGER "no_queue" BEFORE INSERT ON "PlayingDo")"
                                   R"( BEGIN SELECT RAISE(ABORT, 'no queue writes'); END;)"));
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QFile::remove(path()));
            QVERIFY(QDir().mkpath(path() + QStringLiteral("/inside")));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::remove(path()));
            // The link names an entry that does not exist.
            QVERIFY(QFile::link(_dir.filePath(QStringLiteral("gone")), path()));
        } else {
            QVERIFY(QFile::rename(path(), _dir.filePath(QStringLiteral("elsewhere"))));
            // The healthy store moves to another name and a link to it takes its place.
            QVERIFY(QFile::link(_dir.filePath(QStringLiteral("elsewhere")), path()));
        }

        QVERIFY(db().open(path()));
        // Every kind must end with a real file at the path, not a memory store or a link, and none
        // of the forty downloads.
        QVERIFY(!db().isInMemory());
        QVERIFY(QFileInfo(path()).isFile() && !QFileInfo(path()).isSymLink());
        QVERIFY(db().downloadRecords().isEmpty());
        QVERIFY(db().replacePlayingRecords(threeSongs()));
        QCOMPARE(db().playingRecords(), threeSongs());
        // System is listed so a set-aside link or special entry is counted too.
        QCOMPARE(QDir(_dir.path(), {}, QDir::Name, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                     .entryList({QStringLiteral("default.realm.unreadable-*")})
                     .size(),
                 1);
        // Reopening shows the new store kept what was written to it.
        db().close();
        QVERIFY(db().open(path()));
        QCOMPARE(db().playingRecords(), threeSongs());
        // The link's target is still in place, so only the link was set aside.
        if (kind == QLatin1String("link"))
            QVERIFY(QFileInfo::exists(_dir.filePath(QStringLiteral("elsewhere"))));
    }

    // A store that cannot be opened here (a folder that cannot be written, another program
    // holding the file) is left as it is; the queue lives in memory for this run.
    void unopenableStoreKeepsTheQueueInMemory_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no folder can be made") << "no folder";
        QTest::newRow("locked by another program") << "locked";
    }
    // In both kinds the real store is left untouched. The in-memory queue starts empty rather than
    // with the stored songs.
    void unopenableStoreKeepsTheQueueInMemory() {
        QFETCH(QString, kind);
        QVERIFY(db().replacePlayingRecords(threeSongs()));
        db().close();
        QString target = path();
        sqlite3* holder = nullptr;
        if (kind == QLatin1String("no folder")) {
            QFile blocker(_dir.filePath(QStringLiteral("plainfile")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            // A plain file in the middle of the path stops the folders from being made.
            target = _dir.filePath(QStringLiteral("plainfile/data/default.realm"));
        } else {
            QCOMPARE(sqlite3_open(path().toUtf8().constData(), &holder), SQLITE_OK);
            // Exclusive locking mode plus an open exclusive transaction holds the file locked
            // until COMMIT.
            QCOMPARE(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                                  nullptr),
                     SQLITE_OK);
        }

        // Unlike open, openOrKeepInMemory reports success here and keeps the queue in memory.
        QVERIFY(db().openOrKeepInMemory(target));
        QVERIFY(db().isInMemory());
        QVERIFY(db().playingRecords().isEmpty());
        QList<PlayingDo> two = threeSongs().mid(0, 2);
        QVERIFY(db().replacePlayingRecords(two));
        QCOMPARE(db().playingRecords(), two);
        db().close();
        // Releases the lock so the store opens normally below.
        if (holder) {
            sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
        // Nothing was set aside, and the file still holds the three songs written before the
        // fallback.
        QCOMPARE(QDir(_dir.path()).entryList({QStringLiteral("default.realm.unreadable-*")}).size(), 0);
        QVERIFY(db().open(path()));
        QCOMPARE(db().playingRecords(), threeSongs());
    }

    // A write that fails names its cause, not the rollback after it.
    void failedWriteNamesItsCause() {
        QVERIFY(db().replacePlayingRecords(threeSongs()));
        // The trigger is added through another connection while the store stays open.
        QVERIFY(runSql(path(), R"(CREATE TRIGGER "no_queue" BEFORE INSERT ON "PlayingDo")"
                               R"( BEGIN SELECT RAISE(ABORT, 'no queue writes'); END;)"));
        // The first warning comes from the failed statement; the second must carry the trigger's
        // message, not a rollback error.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("statement failed")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^queue not stored: no queue writes$")));
        // The failed replace leaves the earlier queue whole.
        QVERIFY(!db().replacePlayingRecords(threeSongs().mid(1)));
        QCOMPARE(db().playingRecords(), threeSongs());
    }

    // Plain open reports the failure and stays closed; writes then fail and reads come back empty.
    void unwritableFolderFailsWithoutMovingAnything() {
        db().close();
        QFile blocker(_dir.filePath(QStringLiteral("plainfile")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!db().open(_dir.filePath(QStringLiteral("plainfile/default.realm"))));
        QVERIFY(!db().isOpen());
        QVERIFY(!db().replacePlayingRecords(threeSongs()));
        QVERIFY(db().playingRecords().isEmpty());
        QVERIFY(db().open(path()));
    }

    // Each round starts the STORE_WRITER helper on the store and waits for its first output. It
    // then kills the helper after a delay that grows by 15 ms a round, so the kill lands at
    // different moments of its writing.
    void killedWriterLeavesOldOrNewQueue() {
        db().close();
        for (int round = 0; round < 6; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(STORE_WRITER), {path()});
            QVERIFY(writer.waitForStarted());
            QVERIFY(writer.waitForReadyRead(10000));
            // SIGKILL ends the writer without any chance to finish or undo its work.
            QTest::qWait(20 + round * 15);
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());

            QVERIFY(db().open(path()));
            const QList<PlayingDo> records = db().playingRecords();
            db().close();
            // The store must hold either three ids a0..a2 or forty ids b0..b39, each in order; any
            // other count or a mix fails.
            QVERIFY2(records.size() == 3 || records.size() == 40,
                     qPrintable(QString::number(records.size())));
            const QString prefix = records.size() == 3 ? QStringLiteral("a") : QStringLiteral("b");
            for (int i = 0; i < records.size(); ++i)
                QCOMPARE(records.at(i).id, prefix + QString::number(i));
        }
        // Leaves the store open for the tests that follow.
        QVERIFY(db().open(path()));
    }

    void liveQueryDeliversWholeResultLaterNewestFirst() {
        QVERIFY(db().putDownload(download(QStringLiteral("old"), 1000)));
        // The first result arrives through changed on a later turn of the event loop, never inside
        // watchDownloads.
        std::unique_ptr<DownloadsQuery> query = db().watchDownloads();
        QSignalSpy spy(query.get(), &DownloadsQuery::changed);
        QCOMPARE(spy.count(), 0); // never during the call
        QVERIFY(spy.wait(1000));
        // ids() dereferences each delivered DownloadList, so it is used as a pointer to the list.
        QCOMPARE(ids(*spy.takeFirst().at(0).value<DownloadList>()), QStringList{"old"});

        QVERIFY(db().putDownload(download(QStringLiteral("new"), 5000)));
        QVERIFY(db().putDownload(download(QStringLiteral("mid"), 3000)));
        QCOMPARE(spy.count(), 0);
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 1); // two writes in one turn of the loop, one delivery
        // Newest first by createTime: 5000, 3000, 1000.
        QCOMPARE(ids(*spy.takeFirst().at(0).value<DownloadList>()), (QStringList{"new", "mid", "old"}));

        QVERIFY(db().setDownloadPathAndState(QStringLiteral("mid"), QStringLiteral("https://h/x y.mp3"), 2));
        QVERIFY(spy.wait(1000));
        const DownloadList result = spy.takeFirst().at(0).value<DownloadList>();
        // Index 1 is "mid" in newest-first order.
        QCOMPARE(result->at(1).path, QStringLiteral("https://h/x y.mp3"));
        QCOMPARE(result->at(1).state, 2);

        // Once the query is gone, writes still succeed; the short wait lets any late delivery run
        // with no receiver.
        query.reset();
        QVERIFY(db().setDownloadState(QStringLiteral("old"), 3));
        QTest::qWait(20);
        // "old" is the oldest, so it sits last at index 2.
        QCOMPARE(db().downloadRecords().at(2).state, 3);
    }

    void downloadRecordRoundTrip() {
        DownloadDo record = download(QStringLiteral("d1"), 1700000000123);
        record.lrc = QStringLiteral("[00:01.00]x");
        QVERIFY(db().putDownload(record));
        QVERIFY(db().putDownload(download(QStringLiteral("d2"), 1700000000123)));
        db().close();
        QVERIFY(db().open(path()));
        const QList<DownloadDo> records = db().downloadRecords();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).id, QStringLiteral("d2")); // same time: the later one first
        QCOMPARE(records.at(1), record);
        // An unset lrc comes back unset, not as an empty string.
        QVERIFY(!records.at(0).lrc.has_value());
    }

    void mapForms_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("form");
        QTest::addColumn<bool>("accepted");
        // vip is left unset, which the "without vip" row expects fromMap to accept.
        const QVariantMap playing = PlayingDo{"1", "2", "n", "s", std::nullopt}.toMap();
        const QVariantMap downloadForm = download(QStringLiteral("x"), 10).toMap();
        QTest::newRow("playing without vip") << "playing" << QVariant(playing) << true;
        // Dropping any single required key must make fromMap throw.
        for (const char* key : {"id", "ids", "name", "singer"}) {
            QVariantMap form = playing;
            form.remove(QLatin1String(key));
            QTest::addRow("playing without %s", key) << "playing" << QVariant(form) << false;
        }
        QTest::newRow("playing not a map") << "playing" << QVariant(QStringList{"1"}) << false;
        QTest::newRow("download without lrc") << "download" << QVariant(downloadForm) << true;
        for (const char* key : {"id", "ids", "name", "singer", "path", "cover", "state", "create_time"}) {
            QVariantMap form = downloadForm;
            form.remove(QLatin1String(key));
            QTest::addRow("download without %s", key) << "download" << QVariant(form) << false;
        }
        QVariantMap badState = downloadForm;
        badState.insert(QStringLiteral("state"), QStringLiteral("done"));
        // A key that is present but of the wrong type is refused like a missing one.
        QTest::newRow("download state not a number") << "download" << QVariant(badState) << false;
        QTest::newRow("download not a map") << "download" << QVariant(42) << false;
    }
    void mapForms() {
        QFETCH(QString, type);
        QFETCH(QVariant, form);
        QFETCH(bool, accepted);
        bool threw = false;
        // An accepted form must also come back unchanged through fromMap and then toMap.
        try {
            if (type == QLatin1String("playing"))
                QCOMPARE(PlayingDo::fromMap(form).toMap(), form.toMap());
            else
                QCOMPARE(DownloadDo::fromMap(form).toMap(), form.toMap());
        } catch (const RealmFormError&) {
            threw = true;
        }
        QCOMPARE(threw, !accepted);
    }

    // ids given as a JSON number come back as text, and a song without ids or vip comes back with
    // both empty.
    void songQueueRoundTrip() {
        SongBo numbered;
        numbered.id = QStringLiteral("1");
        numbered.ids = QJsonValue(123);
        numbered.name = QStringLiteral("n1");
        numbered.sn = QStringLiteral("s1");
        numbered.vip = true;
        numbered.photos = QStringLiteral("https://img.test/1.png");
        SongBo bare;
        bare.id = QStringLiteral("2");
        bare.name = QStringLiteral("n2");
        bare.sn = QStringLiteral("s2");
        QVERIFY(db().replacePlayingSong({numbered, bare}));
        db().close();
        QVERIFY(db().open(path()));
        const QList<SongBo> songs = db().getPlayingSongs();
        QCOMPARE(songs.size(), 2);
        QCOMPARE(songs.at(0).idsText(), QStringLiteral("123"));
        QCOMPARE(songs.at(0).vip, std::optional<bool>(true));
        QVERIFY(!songs.at(0).photos); // pictures are not stored
        QCOMPARE(songs.at(0).sn, QStringLiteral("s1"));
        QCOMPARE(songs.at(1).idsText(), QString());
        QVERIFY(!songs.at(1).vip);

        // toSongDetail maps cover to photos and keeps path, lrc and ids as they are.
        DownloadDo record = download(QStringLiteral("9"), 0, 2);
        record.lrc = QStringLiteral("[00:01.00]x");
        const SongDetailBo detail = toSongDetail(record);
        QCOMPARE(detail.path, record.path);
        QCOMPARE(detail.photos, record.cover);
        QCOMPARE(detail.lrc, record.lrc);
        QCOMPARE(detail.idsText(), record.ids);
        // listingpay has no source in a download and stays unset.
        QVERIFY(!detail.listingpay);
    }

    // The text form names each field but leaves the lyrics out.
    void downloadTextForm() {
        DownloadDo record = download(QStringLiteral("7"), 0, 2);
        record.lrc = QStringLiteral("secret lyrics");
        const QString text = record.toString();
        QVERIFY(text.startsWith(
            QStringLiteral("_DownloadDo{id: 7, ids: 70, name: name 7, singer: singer, path: ")));
        QVERIFY(text.contains(QStringLiteral(", state: 2, createTime: 1970-01-01T00:00:00.000Z}")));
        QVERIFY(!text.contains(QStringLiteral("lyrics")));
    }
};

TAVELO_TEST_GUILESS_MAIN(TestRealmDB)
#include "tst_realmdb.moc"
