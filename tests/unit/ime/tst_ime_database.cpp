/*
 * Tests DbOther and DBMenkLayoutConverter. DbOther copies a bundled word database to a writable
 * path on first start. It keeps that copy on later starts and replaces it when it cannot be used.
 * It answers prefix lookups and next-word (relations) lookups, but only for the schema's table
 * names. DBMenkLayoutConverter adds database words after the rule candidates, and after a
 * confirmation it looks up the next words in the table chosen by the word's first glyph. Before
 * each test, init writes a fresh fixture asset in a temporary directory and deletes the user copy.
 * _openFixture then points DbOther at both files and opens them synchronously.
 */
#include "ImeTestUtil.h"

#include "ime/core/DBMenkLayoutConverter.h"
#include "ime/core/DbOther.h"
#include "ime/core/MenkDbSchema.h"
#include "ime/core/SqliteDb.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace ime;

namespace {

// relations keeps the difference between null and empty: a null string is stored as SQL NULL (no
// next words), while "" is stored as empty text (one empty next word).
struct FixtureRow {
    QString table;
    QString word;
    QString latin;
    qint64 count;
    QString relations; // null: NULL
};

// A small word database with the real layout: every table, the rows given.
void writeFixture(const QString& path, const QList<FixtureRow>& rows) {
    // The file is rebuilt from nothing, because a test may overwrite the asset with other rows.
    QFile::remove(path);
    QString error;
    auto db = SqliteDb::open(path, SqliteDb::Mode::readWriteCreate, &error);
    QVERIFY2(db, qPrintable(error));
    // No journal and no sync; every insert runs in one transaction, closed by the COMMIT at the
    // end.
    QVERIFY(db->exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN"));
    // Every schema table is created with the same four columns and an index on latin, even when no
    // row uses it, so the fixture has the full layout.
    for (const QString& table : MenkDbSchema::tableNames()) {
        const QString sql =
            QStringLiteral("CREATE TABLE \"%1\" (word TEXT, latin TEXT, count INTEGER, relations TEXT);"
                           "CREATE INDEX \"%1_latin\" ON \"%1\" (latin)")
                .arg(table);
        QVERIFY(db->exec(sql.toUtf8().constData()));
    }
    for (const FixtureRow& row : rows) {
        // The table name is formatted into the SQL text; the values are bound as parameters 1 to
        // 4.
        auto insert =
            db->prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (?1, ?2, ?3, ?4)").arg(row.table));
        QVERIFY(insert);
        insert->bind(1, row.word);
        insert->bind(2, row.latin);
        insert->bind(3, row.count);
        if (row.relations.isNull())
            insert->bindNull(4);
        else
            insert->bind(4, row.relations);
        QCOMPARE(insert->step(), SqliteStatement::Step::done);
    }
    QVERIFY(db->exec("COMMIT"));
}

// An unreadable or missing file gives an empty array, so comparisons against it still run.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestImeDatabase : public QObject {
    Q_OBJECT
private slots:
    void init();
    void defaultPlaces();
    void copiesOnceAndAgainAfterDeletion();
    void startsWithoutWaiting();
    void failedOpenLeavesLookupsEmpty_data();
    void failedOpenLeavesLookupsEmpty();
    void unsoundCopyIsReplaced_data();
    void unsoundCopyIsReplaced();
    void prefixQuery_data();
    void prefixQuery();
    void tableNamesOutsideTheList_data();
    void tableNamesOutsideTheList();
    void relations_data();
    void relations();
    void convertorAddsDatabaseWords();
    void convertorOnClosedDatabase();
    void confirmLooksUpTableOfFirstGlyph_data();
    void confirmLooksUpTableOfFirstGlyph();
    void lookupsFromManyThreads();

private:
    QString _source() const { return _dir.filePath(QStringLiteral("asset.db")); }
    // The target lies in a Documents subfolder that does not exist at first, so opening must
    // create the folder as well.
    QString _target() const { return _dir.filePath(QStringLiteral("Documents/menk_ime.db")); }
    void _openFixture(DbOther& db);

    QTemporaryDir _dir;
};

// E2C1 E26D E320 E26C E325 is "bayar"; E2C4 is a "b" glyph that the converter never writes.
static const QList<FixtureRow> fixtureRows = {
    {"b", glyphs("E2C1 E26D E320 E26C E325"), "bayar", 500, glyphs("E266") + ", " + glyphs("E271")},
    {"b", glyphs("E2C1 E26D E2E9 E26A"), "baga", 900, QString()},
    {"b", glyphs("E2C1 E26D E281 E2B6 E26A"), "baina", 700, "x,,y"},
    {"b", glyphs("E2C4 E276"), "bue", 10, glyphs("E2C1")},
    {"b", glyphs("E2C1 E27F"), "b%i", 5, QString()},
    {"b", glyphs("E2C1 E27E"), "b_i", 5, QString()},
    {"a", glyphs("E266 E2C3"), "ab", 50, ""},
    {"a", QStringLiteral("7"), "seven", 1, glyphs("E264")},
    {QStringLiteral(u"\u028A"), glyphs("E284 E2B5"), QStringLiteral(u"\u028An"), 20, QString()},
    {"h", glyphs("E345"), "h", 1, " " + glyphs("E264") + " , " + glyphs("E270") + " "},
};

// Runs before every test function, so each one starts with the original rows and no user copy.
void TestImeDatabase::init() {
    QVERIFY(_dir.isValid());
    QFile::remove(_target());
    writeFixture(_source(), fixtureRows);
}

void TestImeDatabase::_openFixture(DbOther& db) {
    db.setSourcePath(_source());
    db.setDatabasePath(_target());
    QVERIFY(db.initNow());
}

void TestImeDatabase::defaultPlaces() {
    DbOther db;
    QCOMPARE(db.sourcePath(), QStringLiteral(":/assets/packages/menk_embed_ime_db/db/menk_ime.db"));
    QCOMPARE(
        db.databasePath(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("menk_ime.db"));
}

void TestImeDatabase::copiesOnceAndAgainAfterDeletion() {
    const QByteArray original = fileBytes(_source());
    {
        DbOther first;
        _openFixture(first);
        QCOMPARE(fileBytes(_target()), original);
        // The first start copies the asset byte for byte; only "bayar" begins with "bay".
        QCOMPARE(first.wordsWithPrefix("b", "bay"), QStringList{glyphs("E2C1 E26D E320 E26C E325")});
        QVERIFY(first.initNow()); // already open: nothing happens
    }
    // A later start with a newer asset keeps the user's copy.
    writeFixture(_source(), {{"b", glyphs("E2C1"), "b", 1, QString()}});
    {
        DbOther second;
        _openFixture(second);
        QCOMPARE(fileBytes(_target()), original);
        // The kept copy still has the six original "b" rows, not the single row of the new asset.
        QCOMPARE(second.wordsWithPrefix("b", "b").size(), 6);
    }
    // Deleted by the user: the next start copies the asset again.
    QVERIFY(QFile::remove(_target()));
    DbOther third;
    _openFixture(third);
    QCOMPARE(fileBytes(_target()), fileBytes(_source()));
    QCOMPARE(third.wordsWithPrefix("b", "b"), QStringList{glyphs("E2C1")});
}

// init opens in the background and returns a future. Two calls made before it finishes share one
// open: menkDbReady fires once, with true.
void TestImeDatabase::startsWithoutWaiting() {
    DbOther db;
    db.setSourcePath(_source());
    db.setDatabasePath(_target());
    QSignalSpy ready(&db, &DbOther::menkDbReady);
    QFuture<bool> opening = db.init();
    QFuture<bool> again = db.init();
    QVERIFY(opening.result());
    QVERIFY(again.result());
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.front().front().toBool(), true);
    QVERIFY(db.isOpen());
    QVERIFY(db.init().result()); // open already: ready at once, no second open
    QCOMPARE(ready.count(), 1);
}

void TestImeDatabase::failedOpenLeavesLookupsEmpty_data() {
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("assetMissing");
    QTest::newRow("asset missing") << QString() << true;
    QTest::newRow("damaged copy and no asset to replace it") << "this is not a database" << true;
}

// Both rows lack an asset, so nothing can be opened; the lookups then give an empty list and no
// relations.
void TestImeDatabase::failedOpenLeavesLookupsEmpty() {
    QFETCH(QString, existing);
    QFETCH(bool, assetMissing);
    QDir().mkpath(QFileInfo(_target()).absolutePath());
    if (!existing.isNull()) {
        QFile file(_target());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two hundred repeats give a file that is clearly not a database but not empty.
        file.write(existing.toUtf8().repeated(200));
    }
    DbOther db;
    db.setSourcePath(assetMissing ? _dir.filePath("missing.db") : _source());
    db.setDatabasePath(_target());
    QVERIFY(!db.initNow());
    QVERIFY(!db.isOpen());
    QVERIFY(db.wordsWithPrefix("b", "b").isEmpty());
    QVERIFY(!db.relations("b", glyphs("E2C1 E26D E320 E26C E325")));
    // With nothing to put in its place the file stays as it is, and nothing half-written is left.
    if (existing.isNull())
        QVERIFY(!QFileInfo::exists(_target()));
    else
        QCOMPARE(fileBytes(_target()), existing.toUtf8().repeated(200));
}

void TestImeDatabase::unsoundCopyIsReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << "empty";
    QTest::newRow("cut short") << "truncated";
    QTest::newRow("random bytes") << "random";
    QTest::newRow("text") << "text";
    QTest::newRow("a directory") << "directory";
    QTest::newRow("a table missing") << "table missing";
    QTest::newRow("a damaged page") << "damaged page";
}

// Each kind leaves an unusable target before the open, and initNow must replace it with the asset.
void TestImeDatabase::unsoundCopyIsReplaced() {
    QFETCH(QString, kind);
    QDir().mkpath(QFileInfo(_target()).absolutePath());
    const QByteArray asset = fileBytes(_source());
    // The asset must be larger than two 4096-byte pages, so the "cut short" and "damaged page"
    // kinds change real content.
    QVERIFY(asset.size() > 8192);
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(_target() + QStringLiteral("/inside")));
    } else if (kind == QLatin1String("table missing")) {
        QVERIFY(QFile::copy(_source(), _target()));
        auto db = SqliteDb::open(_target(), SqliteDb::Mode::readWrite);
        QVERIFY(db && db->exec(R"(DROP TABLE "b")"));
    } else {
        QByteArray bytes;
        if (kind == QLatin1String("truncated"))
            bytes = asset.left(asset.size() / 2);
        else if (kind == QLatin1String("random"))
            for (int i = 0; i < 20000; ++i)
                bytes.append(char(QRandomGenerator::global()->generate()));
        else if (kind == QLatin1String("text"))
            bytes = QByteArray("not a word database\n").repeated(500);
        else if (kind == QLatin1String("damaged page"))
            bytes = asset.left(4096) + QByteArray(asset.size() - 4096, '\x5a');
        QFile file(_target());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    DbOther db;
    db.setSourcePath(_source());
    db.setDatabasePath(_target());
    QVERIFY(db.initNow());
    QCOMPARE(db.wordsWithPrefix("b", "bay"), QStringList{glyphs("E2C1 E26D E320 E26C E325")});
    QCOMPARE(fileBytes(_target()), asset);
    db.close();
    // A folder is not deleted: it is kept under another name.
    const QStringList aside =
        QDir(QFileInfo(_target()).absolutePath()).entryList({QStringLiteral("menk_ime.db.unreadable-*")});
    QCOMPARE(aside.size(), kind == QLatin1String("directory") ? 1 : 0);
    // Removes the folder set aside, so later rows start with a clean directory.
    for (const QString& name : aside)
        QDir(QFileInfo(_target()).absolutePath() + QLatin1Char('/') + name).removeRecursively();
}

// Results are sorted by count, highest first: baga 900, baina 700, bayar 500. "bue" does not start
// with "ba". "%" and "_" match only themselves, so only the row with that exact character is
// found. A quote gives nothing, and so does an empty prefix.
void TestImeDatabase::prefixQuery_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("words");
    QTest::newRow("by count") << "b"
                              << "ba"
                              << "E2C1 E26D E2E9 E26A,E2C1 E26D E281 E2B6 E26A,E2C1 E26D E320 E26C E325";
    QTest::newRow("whole word") << "b"
                                << "bayar"
                                << "E2C1 E26D E320 E26C E325";
    QTest::newRow("longer than any word") << "b"
                                          << "bayarlala"
                                          << "";
    QTest::newRow("percent is literal") << "b"
                                        << "b%"
                                        << "E2C1 E27F";
    QTest::newRow("underscore is literal") << "b"
                                           << "b_"
                                           << "E2C1 E27E";
    QTest::newRow("quote is literal") << "b"
                                      << "b'"
                                      << "";
    QTest::newRow("round vowel table")
        << QStringLiteral(u"\u028A") << QStringLiteral(u"\u028A") << "E284 E2B5";
    QTest::newRow("empty prefix") << "b"
                                  << ""
                                  << "";
}

void TestImeDatabase::prefixQuery() {
    QFETCH(QString, table);
    QFETCH(QString, prefix);
    QFETCH(QString, words);
    DbOther db;
    _openFixture(db);
    QCOMPARE(codeList(db.wordsWithPrefix(table, prefix)), words);
}

// The table name must be one of the schema names exactly. System tables, quoted SQL, a different
// case, two letters or an empty name all give no result.
void TestImeDatabase::tableNamesOutsideTheList_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("system table") << "sqlite_master";
    QTest::newRow("injection") << "b\" WHERE 1=1; DROP TABLE \"b";
    QTest::newRow("upper case") << "B";
    QTest::newRow("two letters") << "ba";
    QTest::newRow("empty") << "";
}

void TestImeDatabase::tableNamesOutsideTheList() {
    QFETCH(QString, table);
    DbOther db;
    _openFixture(db);
    QVERIFY(db.wordsWithPrefix(table, "b").isEmpty());
    QVERIFY(!db.relations(table, glyphs("E2C1 E26D E320 E26C E325")));
    // Checks that the injection row did not drop table "b".
    QCOMPARE(db.wordsWithPrefix("b", "b").size(), 6); // nothing dropped
}

// The relations text is split on "," and each part is trimmed. Empty parts are kept ("x,,y" gives
// x, "", y), an empty value gives one empty part, and NULL or a missing word gives none.
void TestImeDatabase::relations_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("next");
    QTest::newRow("trimmed parts") << "b" << glyphs("E2C1 E26D E320 E26C E325")
                                   << QStringList{glyphs("E266"), glyphs("E271")};
    QTest::newRow("empty part kept") << "b" << glyphs("E2C1 E26D E281 E2B6 E26A")
                                     << QStringList{"x", "", "y"};
    QTest::newRow("empty value") << "a" << glyphs("E266 E2C3") << QStringList{""};
    QTest::newRow("null value") << "b" << glyphs("E2C1 E26D E2E9 E26A") << QStringList{};
    QTest::newRow("spaces around") << "h" << glyphs("E345") << QStringList{glyphs("E264"), glyphs("E270")};
    QTest::newRow("no such word") << "b" << glyphs("E2C1 E2C1") << QStringList{};
}

void TestImeDatabase::relations() {
    QFETCH(QString, table);
    QFETCH(QString, word);
    QFETCH(QStringList, next);
    DbOther db;
    _openFixture(db);
    DBMenkLayoutConverter converter(&db);
    // The trailing spaces, as the candidate logic adds them when confirming, do not stop the
    // lookup.
    converter.confirmWord(word + QStringLiteral("  "));
    QVERIFY(converter.layoutText().isEmpty());
    QCOMPARE(converter.suggestions(), next);
}

void TestImeDatabase::convertorAddsDatabaseWords() {
    DbOther db;
    _openFixture(db);
    DBMenkLayoutConverter converter(&db);
    converter.appendLayoutText("b");
    converter.appendLayoutText("a");
    // Rule candidate first, then the database's words by count; "baga" is not repeated... unless
    // the rules wrote it: "ba" gives E2C1 E26B only.
    QCOMPARE(
        codeList(converter.suggestions()),
        QStringLiteral("E2C1 E26B,E2C1 E26D E2E9 E26A,E2C1 E26D E281 E2B6 E26A,E2C1 E26D E320 E26C E325"));
    for (const QChar letter : QStringLiteral("yar"))
        converter.appendLayoutText(QString(letter));
    // The rules already give "bayar": the database does not add it twice.
    QCOMPARE(codeList(converter.suggestions()), QStringLiteral("E2C1 E26D E320 E26C E325"));
    converter.backspaceLayoutText(false);
    converter.backspaceLayoutText(false);
    // Two backspaces from "bayar" leave "bay".
    QCOMPARE(converter.layoutText(), QStringLiteral("bay"));
    // For "bay" the rules no longer write "bayar", so the database adds it at the end.
    QCOMPARE(converter.suggestions().back(), glyphs("E2C1 E26D E320 E26C E325"));
    converter.backspaceLayoutText(true);
    QVERIFY(converter.suggestions().isEmpty());
    // "o" and "v" are looked up as the round vowel.
    converter.appendLayoutText("v");
    // In the database, the round vowel is the table named by that single character.
    QVERIFY(converter.suggestions().contains(glyphs("E284 E2B5")));
}

void TestImeDatabase::convertorOnClosedDatabase() {
    DbOther closed;
    DBMenkLayoutConverter converter(&closed);
    converter.appendLayoutText("b");
    converter.appendLayoutText("a");
    // A database that was never opened adds no words; only the rule candidate remains.
    QCOMPARE(codeList(converter.suggestions()), QStringLiteral("E2C1 E26B"));
    converter.confirmWord(glyphs("E2C1 E26D E320 E26C E325"));
    QVERIFY(converter.suggestions().isEmpty());

    // Closing an open database takes it back to the same state.
    DbOther db;
    _openFixture(db);
    DBMenkLayoutConverter open(&db);
    // The converter is built while the database is open, and the close happens afterwards.
    db.close();
    open.appendLayoutText("b");
    QCOMPARE(open.suggestions().size(), 1);
}

// E2C4 is never written by the rules, yet it still leads to table "b". "7" is looked up in table
// "a", where the fixture stores it, and spaces alone give nothing.
void TestImeDatabase::confirmLooksUpTableOfFirstGlyph_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("next");
    QTest::newRow("E2C4 in table b") << glyphs("E2C4 E276") << QStringList{glyphs("E2C1")};
    QTest::newRow("digit in table a") << "7" << QStringList{glyphs("E264")};
    QTest::newRow("spaces only") << "   " << QStringList{};
}

void TestImeDatabase::confirmLooksUpTableOfFirstGlyph() {
    QFETCH(QString, word);
    QFETCH(QStringList, next);
    DbOther db;
    _openFixture(db);
    DBMenkLayoutConverter converter(&db);
    converter.confirmWord(word);
    QCOMPARE(converter.suggestions(), next);
}

void TestImeDatabase::lookupsFromManyThreads() {
    DbOther db;
    _openFixture(db);
    QList<QFuture<int>> runs;
    // Four threads each run 300 rounds of two lookups, so each must count 600 correct answers. The
    // relations check expects an empty but present value.
    for (int t = 0; t < 4; ++t) {
        runs.append(QtConcurrent::run([&db] {
            int good = 0;
            for (int i = 0; i < 300; ++i) {
                good += db.wordsWithPrefix("b", "ba").size() == 3;
                good += db.relations("a", glyphs("E266 E2C3")) == QString("");
            }
            return good;
        }));
    }
    for (QFuture<int>& run : runs)
        QCOMPARE(run.result(), 600);
}

QTEST_GUILESS_MAIN(TestImeDatabase)
#include "tst_ime_database.moc"
