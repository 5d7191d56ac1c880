#pragma once

#include "ime/core/SqliteDb.h"

#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace ime {

// The two read queries of the word database over one open connection. Table names are
// checked against the fixed list before they reach SQL; everything else is bound. Not
// thread-safe: DbOther serialises access.
class MenkWordDb {
public:
    static constexpr int prefixLimit = 15;

    // nullptr when the file cannot be opened or is not a readable SQLite database.
    static std::unique_ptr<MenkWordDb> open(const QString& path, QString* error = nullptr);

    // Words whose lookup form starts with prefix, most frequent first.
    QStringList wordsWithPrefix(const QString& table, const QString& prefix, int limit = prefixLimit);
    // The relations text of the word's row; nothing when there is no such row, or its value is NULL.
    std::optional<QString> relations(const QString& table, const QString& word);

private:
    explicit MenkWordDb(std::unique_ptr<SqliteDb> db)
        : _db(std::move(db)) {}
    enum Query { prefixQuery, firstLetterQuery, relationsQuery, queryCount };
    SqliteStatement* _statement(Query query, const QString& table);

    struct Prepared {
        bool tried = false;
        std::unique_ptr<SqliteStatement> statement;
    };

    std::unique_ptr<SqliteDb> _db;
    // Prepared once per table and query on first use; a table missing from the file stays null.
    std::array<std::array<Prepared, 25>, queryCount> _statements;
};

} // namespace ime
