/*
 * Checks the packaged word database, the typing converter and the command-line tool against the
 * source word list. readWords parses the list into Entry records. initTestCase loads them once and
 * opens the built database, and the tests share both. Each test that needs a working database copy
 * writes it under _dir with its own file name, so no test sees another's copy. The tool is run
 * through runCli, which feeds it stdin and collects its exit code, stdout and, if asked, stderr.
 */
#include "ImeTestUtil.h"

#include "ime/core/CharConvertor.h"
#include "ime/core/DBMenkLayoutConverter.h"
#include "ime/core/DbOther.h"
#include "ime/core/MenkDbSchema.h"
#include "ime/core/MenkSpelling.h"
#include "ime/core/SqliteDb.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ime;

namespace {

// One list line: the Latin spelling, whether "sep" was given, and the Latin words listed after
// ">".
struct Entry {
    QString latin;
    bool separated = false;
    QStringList next;
};

// The word list as the builder reads it (the builder itself refuses malformed lines).
QList<Entry> readWords() {
    // A list that cannot be opened yields an empty list, which the size check in initTestCase then
    // rejects.
    QList<Entry> entries;
    QFile file(QStringLiteral(TAVELO_IME_WORDS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // Drops everything from the first '#' on. A line without '#' is kept whole.
        line.truncate(line.indexOf(u'#') < 0 ? line.size() : line.indexOf(u'#'));
        // simplified() also strips the trailing newline and collapses runs of spaces, so fields
        // may be separated by any amount of whitespace.
        const QStringList tokens = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            continue;
        Entry entry{tokens[0], false, {}};
        // Parsing starts at the third token, so the second token is skipped and not stored. For "w
        // X sep > a b" the entry is separated and next is {a, b}.
        qsizetype i = 2;
        if (i < tokens.size() && tokens[i] == u"sep") {
            entry.separated = true;
            ++i;
        }
        // ">" is only recognised directly after the second token or after "sep". Anything else
        // there leaves next empty.
        if (i < tokens.size() && tokens[i] == u">")
            entry.next = tokens.mid(i + 1);
        entries.append(entry);
    }
    return entries;
}

QString menkOf(const Entry& entry) {
    return menk_spelling::preferredCandidate(entry.latin, entry.separated);
}

// Closing the write channel lets the tool see end of input. If the process never starts, the
// function returns an empty string and leaves *exitCode unchanged. A crash is reported as exit
// code -1.
QString runCli(const QStringList& args, const QByteArray& input, int* exitCode,
               QByteArray* errors = nullptr) {
    QProcess cli;
    cli.start(QStringLiteral(TAVELO_IME_CLI), args);
    if (!cli.waitForStarted(10000))
        return {};
    cli.write(input);
    cli.closeWriteChannel();
    cli.waitForFinished(30000);
    *exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    if (errors)
        *errors = cli.readAllStandardError();
    return QString::fromUtf8(cli.readAllStandardOutput());
}

} // namespace

class TestImeWordList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void assetIsTheBuiltDatabase();
    void everyWordIsStoredAsTheBarShowsIt();
    void frequentWordsHaveNextWords();
    void typingFindsWordsAndNextWords();
    void cliConvertsWithoutDatabase();
    void cliAddsDatabaseWords();
    void cliRefusesBadArguments_data();
    void cliRefusesBadArguments();

private:
    // Removed together with its contents when the test object is destroyed.
    QTemporaryDir _dir;
    QList<Entry> _entries;
    // Opened once in initTestCase and used for the direct SQL queries in the tests.
    std::unique_ptr<SqliteDb> _built;
};

void TestImeWordList::initTestCase() {
    _entries = readWords();
    // The list must hold at least 1000 entries. Because of this, the first-200 loop later never
    // reads past the end.
    QVERIFY(_entries.size() >= 1000);
    _built = SqliteDb::open(QStringLiteral(TAVELO_IME_DB_FILE), SqliteDb::Mode::readWrite);
    QVERIFY(_built);
}

void TestImeWordList::assetIsTheBuiltDatabase() {
    // Opened the way the application opens it: copied from the packaged resource. Opening
    // checks every table and page, so the packaged database itself must pass those checks.
    DbOther db;
    // Only the destination path is set here. initNow is expected to copy the packaged resource
    // there, and the byte comparison below checks that this copy matches the built file exactly.
    db.setDatabasePath(_dir.filePath(QStringLiteral("menk_ime.db")));
    QVERIFY(db.initNow());
    QFile copy(db.databasePath());
    QFile built(QStringLiteral(TAVELO_IME_DB_FILE));
    QVERIFY(copy.open(QIODevice::ReadOnly) && built.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), built.readAll());
}

void TestImeWordList::everyWordIsStoredAsTheBarShowsIt() {
    qint64 total = 0;
    // Adds up the distinct Latin spellings over all tables. Words that appear in several tables
    // are counted once per table.
    for (const QString& table : MenkDbSchema::tableNames()) {
        auto count = _built->prepare(QStringLiteral("SELECT count(DISTINCT latin) FROM \"%1\"").arg(table));
        QVERIFY(count && count->step() == SqliteStatement::Step::row);
        total += count->integer(0);
    }
    QVERIFY(total >= 1000);

    for (const Entry& entry : _entries) {
        // The preferred spelling must be among the rule candidates, so what the bar shows for the
        // typed Latin text can hold the stored word.
        const char_convertor::Conversion typed = char_convertor::suggestion(entry.latin);
        const QString word = menkOf(entry);
        QVERIFY2(typed.candidates.contains(word), qPrintable(entry.latin));
        // Rows are keyed by the prefix of the converted Latin text, and the table is named by its
        // first character. This needs a non-empty prefix.
        const QString latin = MenkDbSchema::latinPrefix(typed.text);
        auto row = _built->prepare(
            QStringLiteral("SELECT count(*) FROM \"%1\" WHERE latin = ?1 AND word = ?2").arg(latin.first(1)));
        QVERIFY(row);
        row->bind(1, latin);
        row->bind(2, word);
        QVERIFY(row->step() == SqliteStatement::Step::row);
        // Exactly one row, so a missing word and a duplicate row both fail and report the Latin
        // spelling.
        QVERIFY2(row->integer(0) == 1, qPrintable(entry.latin));
    }
}

void TestImeWordList::frequentWordsHaveNextWords() {
    // Maps each Latin spelling to its preferred glyph form. For a repeated spelling the later
    // entry wins, and a next word not found in the list looks up as an empty string.
    QHash<QString, QString> menk;
    for (const Entry& entry : _entries)
        menk.insert(entry.latin, menkOf(entry));
    DbOther db;
    db.setSourcePath(QStringLiteral(TAVELO_IME_DB_FILE));
    db.setDatabasePath(_dir.filePath(QStringLiteral("next.db")));
    QVERIFY(db.initNow());
    // Each of the first 200 entries must have next words, and after confirming the word the
    // suggestions must equal those words in list order.
    for (int i = 0; i < 200; ++i) {
        const Entry& entry = _entries[i];
        QVERIFY2(!entry.next.isEmpty(), qPrintable(entry.latin));
        QStringList expected;
        for (const QString& next : entry.next)
            expected.append(menk.value(next));
        // A fresh converter for each word, so suggestions never carry over from the previous
        // confirmation.
        DBMenkLayoutConverter converter(&db);
        // The trailing space marks the word as complete.
        converter.confirmWord(menk.value(entry.latin) + u' ');
        QVERIFY2(converter.suggestions() == expected, qPrintable(entry.latin));
    }
}

void TestImeWordList::typingFindsWordsAndNextWords() {
    DbOther db;
    db.setSourcePath(QStringLiteral(TAVELO_IME_DB_FILE));
    db.setDatabasePath(_dir.filePath(QStringLiteral("typing.db")));
    QVERIFY(db.initNow());
    DBMenkLayoutConverter converter(&db);
    // Types "mong" one letter at a time, as a keyboard would.
    for (const QChar letter : QStringLiteral("mong"))
        converter.appendLayoutText(QString(letter));
    const QString mongol = char_convertor::firstCandidate(u"mongol");
    const QStringList rules = char_convertor::suggestion(converter.layoutText()).candidates;
    // The suggestions start with exactly the rule candidates, in order, and the database words
    // follow. Among those is the full word "mongol".
    QCOMPARE(converter.suggestions().first(rules.size()), rules);
    QVERIFY(converter.suggestions().mid(rules.size()).contains(mongol));
    converter.confirmWord(mongol + u' ');
    QCOMPARE(converter.suggestions().front(), menk_spelling::preferredCandidate(u"olos"));
    // The x words are written like s: their next words are found through table "s".
    converter.confirmWord(menk_spelling::preferredCandidate(u"xine"));
    QCOMPARE(converter.suggestions().size(), 2);
}

void TestImeWordList::cliConvertsWithoutDatabase() {
    int exitCode = 0;
    // The input mixes a CRLF line ending, a blank line and "aBä" in UTF-8. Each output line holds
    // the input, the converted Latin text, and the candidates as dot-joined hex glyphs separated
    // by spaces.
    const QString out = runCli({"convert"}, "ab\r\nmongol\nere\n\naB\xC3\xA4\n", &exitCode);
    QCOMPARE(exitCode, 0);
    // The CR is stripped. "mongol" gives Latin "moNol". The blank line gives two tabs and no
    // candidates. In "aBä" only "a" converts, so that row's candidate is E264 alone.
    QCOMPARE(out, QStringLiteral("ab\tab\tE266.E2C3\n"
                                 "mongol\tmoNol\tE2F1.E289.E2BC.E289.E2F9\n"
                                 "ere\tere\tE271.E327.E273 E271.E325.E274\n"
                                 "\t\t\n"
                                 "aB\u00E4\ta\tE264\n"));
}

void TestImeWordList::cliAddsDatabaseWords() {
    int exitCode = 0;
    const QString out =
        runCli({"convert", "--db", QStringLiteral(TAVELO_IME_DB_FILE)}, "mong\nmongol\n", &exitCode);
    QCOMPARE(exitCode, 0);
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // With a database, the rule candidate comes first and the full word found in the database
    // follows it on the same line.
    QVERIFY(lines[0].startsWith(QStringLiteral("mong\tmoN\tE2F1.E289.E2BB ")));
    QVERIFY(lines[0].contains(QStringLiteral(" E2F1.E289.E2BC.E289.E2F9")));
    // For the complete word, the database adds nothing beyond the single rule candidate.
    QCOMPARE(lines[1], QStringLiteral("mongol\tmoNol\tE2F1.E289.E2BC.E289.E2F9"));
}

void TestImeWordList::cliRefusesBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Usage errors exit with 64. A database that is missing, or a file that is not a database (the
    // word list itself), exits with 2.
    QTest::newRow("no command") << QStringList{} << 64;
    QTest::newRow("unknown command") << QStringList{"guess"} << 64;
    QTest::newRow("db without path") << QStringList{"convert", "--db"} << 64;
    QTest::newRow("missing database") << QStringList{"convert", "--db", "/nonexistent/menk_ime.db"} << 2;
    QTest::newRow("not a database") << QStringList{"convert", "--db", QStringLiteral(TAVELO_IME_WORDS)} << 2;
}

void TestImeWordList::cliRefusesBadArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    int code = 0;
    QByteArray errors;
    // On every refusal nothing is written to stdout, even though input was supplied.
    QCOMPARE(runCli(args, "ab\n", &code, &errors), QString());
    QCOMPARE(code, exitCode);
    // The message on stderr either carries the tool prefix or starts with the usage text.
    QVERIFY(errors.contains("tavelo-ime: ") || errors.startsWith("usage: "));
}

// Builds main with a core application and no GUI.
QTEST_GUILESS_MAIN(TestImeWordList)
#include "tst_ime_wordlist.moc"
