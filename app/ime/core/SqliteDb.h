#pragma once

#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ime {

// One prepared statement. Values only ever reach SQL through the bind calls.
class SqliteStatement {
public:
    enum class Step { row, done, error };

    explicit SqliteStatement(sqlite3_stmt* statement)
        : _statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool bind(int index, const QString& text);
    bool bind(int index, qint64 value);
    bool bindNull(int index);
    Step step();
    // Back to the start with no values bound, ready for the next use.
    void reset();

    bool isNull(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;

private:
    sqlite3_stmt* _statement;
};

// An open SQLite connection, closed with the object.
class SqliteDb {
public:
    enum class Mode { readWrite, readWriteCreate };

    // nullptr on failure, with the reason in *error when given.
    static std::unique_ptr<SqliteDb> open(const QString& path, Mode mode, QString* error = nullptr);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // For fixed statements without outside values (schema, pragmas, transactions).
    bool exec(const char* sql);
    // nullptr when the text does not compile here (missing table, damaged file, ...).
    std::unique_ptr<SqliteStatement> prepare(const QString& sql);
    QString errorMessage() const;

private:
    explicit SqliteDb(sqlite3* db)
        : _db(db) {}
    sqlite3* _db;
};

} // namespace ime
