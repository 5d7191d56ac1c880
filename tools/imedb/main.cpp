// tavelo-imedb WORDS OUT
// Builds the input method's word database from the word list: every word in the table of its
// first letter with its Menk form (written by our own converter), its lookup form, its count
// and the words that follow it. The file is written beside OUT and renamed into place.
#include "WordList.h"

#include "ime/core/CharConvertor.h"
#include "ime/core/MenkDbSchema.h"
#include "ime/core/MenkSpelling.h"
#include "ime/core/SqliteDb.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>

#include <iostream>

namespace {

// One insert into one table; a single word can yield two rows that differ only in table.
struct Row {
    QString table;
    QString word;
    QString latin;
    qint64 count;
    QString relations; // null: no next words
};

int fail(const QString& message) {
    std::cerr << "tavelo-imedb: " << message.toStdString() << "\n";
    return 1;
}

// Deletes any file at path, creates every table in the schema list even if no row goes to it,
// inserts all rows in one transaction, then commits, analyzes and vacuums. Returns false with
// error set on the first failure.
bool writeDatabase(const QString& path, const QVector<Row>& rows, QString* error) {
    QFile::remove(path);
    std::unique_ptr<ime::SqliteDb> db =
        ime::SqliteDb::open(path, ime::SqliteDb::Mode::readWriteCreate, error);
    if (!db)
        return false;
    // Keeps the first message: a database error fills error only if nothing is there yet.
    auto check = [&](bool ok) {
        if (!ok && error->isEmpty())
            *error = db->errorMessage();
        return ok;
    };
    // Journaling and syncing are off for speed; the caller writes to a separate file and renames
    // it only on success, so a crash never leaves a half-written OUT.
    if (!check(db->exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN")))
        return false;
    for (const QString& table : ime::MenkDbSchema::tableNames()) {
        // Table names come from the fixed list only.
        const QString create = QStringLiteral("CREATE TABLE \"%1\" (word TEXT NOT NULL, latin TEXT NOT NULL, "
                                              "count INTEGER NOT NULL, relations TEXT);"
                                              "CREATE INDEX \"%1_latin\" ON \"%1\" (latin, count, word);"
                                              "CREATE INDEX \"%1_count\" ON \"%1\" (count DESC, latin, word);"
                                              "CREATE INDEX \"%1_word\" ON \"%1\" (word);")
                                   .arg(table);
        if (!check(db->exec(create.toUtf8().constData())))
            return false;
    }
    // One prepared insert per table, made on the first row for that table and reused for later
    // rows.
    QHash<QString, std::shared_ptr<ime::SqliteStatement>> inserts;
    for (const Row& row : rows) {
        auto& insert = inserts[row.table];
        if (!insert) {
            insert = db->prepare(
                QStringLiteral("INSERT INTO \"%1\" (word, latin, count, relations) VALUES (?1, ?2, ?3, ?4)")
                    .arg(row.table));
            if (!check(insert != nullptr))
                return false;
        }
        insert->bind(1, row.word);
        insert->bind(2, row.latin);
        insert->bind(3, row.count);
        if (row.relations.isNull())
            insert->bindNull(4);
        else
            insert->bind(4, row.relations);
        const bool ok = insert->step() == ime::SqliteStatement::Step::done;
        // Reset before the result is checked, so the statement can be bound again for the next
        // row.
        insert->reset();
        if (!check(ok))
            return false;
    }
    inserts.clear();
    // VACUUM cannot run inside a transaction, so COMMIT must come first.
    return check(db->exec("COMMIT; ANALYZE; VACUUM"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: tavelo-imedb WORDS OUT"));

    const WordList list = readWordList(args[1]);
    if (!list.errors.isEmpty())
        return fail(list.errors.join(QStringLiteral("\n  ")));

    QStringList problems;
    QHash<QString, QString> menkOf;
    // First pass maps every valid word to its Menk form, so a next word may refer to a word on a
    // later line.
    for (const WordEntry& entry : list.entries) {
        const auto conversion = ime::char_convertor::algorithmSuggestion(entry.latin);
        QString typed = entry.latin;
        // The converter writes "ng" as "N", so "sang" is compared as "saN"; any other difference
        // means letters were lost.
        typed.replace(QStringLiteral("ng"), QStringLiteral("N"));
        if (conversion.text != typed) {
            problems.append(QStringLiteral("line %1: '%2' has letters the converter drops")
                                .arg(entry.line)
                                .arg(entry.latin));
            continue;
        }
        const QString menk = ime::menk_spelling::preferredCandidate(entry.latin, entry.separatedFinal);
        // The sep flag must change the chosen form; otherwise it is reported as having no effect.
        if (entry.separatedFinal && menk == ime::menk_spelling::preferredCandidate(entry.latin, false))
            problems.append(QStringLiteral("line %1: '%2' cannot take a separated final")
                                .arg(entry.line)
                                .arg(entry.latin));
        if (menk.isEmpty())
            problems.append(
                QStringLiteral("line %1: no Menk form for '%2'").arg(entry.line).arg(entry.latin));
        menkOf.insert(entry.latin, menk);
    }

    QVector<Row> rows;
    QMap<QString, int> perTable;
    for (const WordEntry& entry : list.entries) {
        // Words rejected by the converter check have no mapping, so the lookup gives an empty form
        // and the word is skipped.
        const QString menk = menkOf.value(entry.latin);
        if (menk.isEmpty())
            continue;
        QStringList next;
        for (const QString& word : entry.next) {
            if (!menkOf.contains(word))
                problems.append(
                    QStringLiteral("line %1: next word '%2' is not in the list").arg(entry.line).arg(word));
            else
                next.append(menkOf.value(word));
        }
        Row row;
        row.word = menk;
        row.latin =
            ime::MenkDbSchema::latinPrefix(ime::char_convertor::algorithmSuggestion(entry.latin).text);
        row.count = entry.count;
        // A null string, not an empty one, so writeDatabase binds NULL for words without next
        // words.
        row.relations = next.isEmpty() ? QString() : next.join(u',');
        // Typed letters find the word through its first letter; a picked word finds its next
        // words through its first glyph. The two name different tables for a few letters
        // ("xi", "R"), so such a word is stored in both.
        const QString tables[] = {row.latin.first(1),
                                  ime::MenkDbSchema::tableForFirstUnit(menk.front().unicode())};
        for (const QString& table : tables) {
            if (!ime::MenkDbSchema::isTableName(table)) {
                problems.append(QStringLiteral("line %1: no table '%2'").arg(entry.line).arg(table));
                // A bad table name stops this word; the error set later prevents any database from
                // being written.
                break;
            }
            // When both tables are the same, the word is stored once, not twice.
            if (&table != &tables[0] && table == tables[0])
                break;
            row.table = table;
            rows.append(row);
            ++perTable[table];
        }
    }
    // Any problem aborts before any file is created, with all messages listed together.
    if (!problems.isEmpty())
        return fail(problems.join(QStringLiteral("\n  ")));

    const QString out = args[2];
    // The database is built under a temporary name and removed on failure, so OUT changes only
    // when a complete file exists.
    const QString partial = out + QStringLiteral(".partial");
    QString error;
    if (!writeDatabase(partial, rows, &error)) {
        QFile::remove(partial);
        return fail(QStringLiteral("cannot write %1: %2").arg(partial, error));
    }
    // QFile::rename does not overwrite an existing file, so the old OUT is removed first.
    QFile::remove(out);
    if (!QFile::rename(partial, out))
        return fail(QStringLiteral("cannot move the database to %1").arg(out));
    // perTable counts only tables that received at least one row; empty tables are created but not
    // counted.
    std::cout << "tavelo-imedb: " << list.entries.size() << " words, " << rows.size() << " rows in "
              << perTable.size() << " tables\n";
    return 0;
}
