#include "ime/core/MenkWordDb.h"

#include "ime/core/ImeLog.h"
#include "ime/core/MenkDbSchema.h"

namespace ime {

std::unique_ptr<MenkWordDb> MenkWordDb::open(const QString& path, QString* error) {
    std::unique_ptr<SqliteDb> db = SqliteDb::open(path, SqliteDb::Mode::readWrite, error);
    if (!db)
        return nullptr;
    // sqlite3_open only reads the header lazily: a damaged or foreign file shows up here.
    std::unique_ptr<SqliteStatement> probe =
        db->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!probe || probe->step() != SqliteStatement::Step::row) {
        if (error)
            *error = db->errorMessage();
        return nullptr;
    }
    probe.reset();
    // An empty file opens as an empty database, and a file cut short can still show its first
    // pages: the tables must all be there with their columns, and every page must be sound.
    for (const QString& table : MenkDbSchema::tableNames()) {
        if (!db->prepare(
                QStringLiteral("SELECT word, latin, count, relations FROM \"%1\" LIMIT 0").arg(table))) {
            if (error)
                *error = QStringLiteral("table %1 missing: %2").arg(table, db->errorMessage());
            return nullptr;
        }
    }
    std::unique_ptr<SqliteStatement> check = db->prepare(QStringLiteral("PRAGMA quick_check"));
    const bool answered = check && check->step() == SqliteStatement::Step::row;
    if (!answered || check->text(0) != QLatin1String("ok")) {
        if (error)
            *error = QStringLiteral("damaged: ") + (answered ? check->text(0) : db->errorMessage());
        return nullptr;
    }
    check.reset();
    // The application only reads this file. Holding the shared lock spares every query the
    // lock and change-counter round trip to the file (other readers are not kept out), and
    // query_only guards the user's copy against any write through this connection.
    db->exec("PRAGMA locking_mode=EXCLUSIVE; PRAGMA query_only=1");
    return std::unique_ptr<MenkWordDb>(new MenkWordDb(std::move(db)));
}

SqliteStatement* MenkWordDb::_statement(Query query, const QString& table) {
    const qsizetype index = MenkDbSchema::tableNames().indexOf(table);
    if (index < 0)
        return nullptr;
    Prepared& prepared = _statements[query][std::size_t(index)];
    if (!prepared.tried) {
        prepared.tried = true;
        // The name is one of the fixed table names (checked above), never outside text.
        QString sql;
        switch (query) {
        case prefixQuery:
            sql = QStringLiteral(
                "SELECT word FROM \"%1\" WHERE latin >= ?1 AND latin < ?2 ORDER BY count DESC LIMIT ?3");
            break;
        case firstLetterQuery:
            // A prefix of one or two letters matches a large share of its table: walking the rows
            // by count and stopping at the limit beats sorting them all ("+" keeps the planner off
            // the latin index).
            sql = QStringLiteral(
                "SELECT word FROM \"%1\" WHERE +latin >= ?1 AND +latin < ?2 ORDER BY count DESC LIMIT ?3");
            break;
        default:
            sql = QStringLiteral("SELECT relations FROM \"%1\" WHERE word = ?1 LIMIT 1");
            break;
        }
        prepared.statement = _db->prepare(sql.arg(table));
        if (!prepared.statement)
            qCWarning(lcIme) << "word database: cannot query table" << table << _db->errorMessage();
    }
    return prepared.statement.get();
}

QStringList MenkWordDb::wordsWithPrefix(const QString& table, const QString& prefix, int limit) {
    if (prefix.isEmpty())
        return {};
    // A range over the index instead of LIKE: no pattern characters to escape, and every text
    // that starts with the prefix sorts between the prefix and the prefix followed by the
    // highest code point.
    SqliteStatement* query = _statement(prefix.size() <= 2 ? firstLetterQuery : prefixQuery, table);
    if (!query)
        return {};
    QStringList words;
    if (query->bind(1, prefix) && query->bind(2, prefix + QString::fromUcs4(U"\U0010FFFF", 1)) &&
        query->bind(3, qint64(limit))) {
        SqliteStatement::Step step;
        while ((step = query->step()) == SqliteStatement::Step::row)
            words.append(query->text(0));
        if (step == SqliteStatement::Step::error) {
            qCWarning(lcIme) << "word database: prefix query failed:" << _db->errorMessage();
            words.clear();
        }
    }
    query->reset();
    return words;
}

std::optional<QString> MenkWordDb::relations(const QString& table, const QString& word) {
    SqliteStatement* query = _statement(relationsQuery, table);
    if (!query)
        return std::nullopt;
    std::optional<QString> value;
    if (query->bind(1, word)) {
        const SqliteStatement::Step step = query->step();
        if (step == SqliteStatement::Step::row && !query->isNull(0))
            value = query->text(0);
        else if (step == SqliteStatement::Step::error)
            qCWarning(lcIme) << "word database: relations query failed:" << _db->errorMessage();
    }
    query->reset();
    return value;
}

} // namespace ime
