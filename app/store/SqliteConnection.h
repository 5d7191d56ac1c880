#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One prepared statement. Values are always bound, never spliced into the text.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return _statement != nullptr; }
    // Binds by 1-based index: null QVariant → NULL, bool/int → integer, text → UTF-8 text.
    void bind(int index, const QVariant& value);
    // Steps once: true while a row is available. `error` is set when the step failed.
    bool next();
    // Runs a statement that returns no rows; false on failure.
    bool exec();
    bool failed() const { return _failed; }

    int columnCount() const;
    QString columnName(int column) const;
    // The column's value: NULL → invalid QVariant, integer → qint64, real → double, text → QString.
    QVariant value(int column) const;

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _statement = nullptr;
    bool _failed = false;
};

// An open SQLite file. Closed on destruction.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (creating when missing) the file; false with lastError() on failure.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return _db != nullptr; }
    // True when SQLite opened the file for reading only (a file or folder without write access).
    bool isReadOnly() const;

    // Runs one or more statements without parameters (schema, pragmas, transaction control).
    bool execute(const char* sql);
    SqliteStatement prepare(const char* sql) const;
    // The last failure's text: the failed transaction's own, else SQLite's latest.
    QString lastError() const;
    int lastErrorCode() const;

    // Runs `work` in one write transaction: committed when it returns true, rolled back otherwise.
    // After a failure lastError() names what failed, not the rollback that followed it.
    template <class F> bool transaction(F&& work) {
        _failure.clear();
        if (!execute("BEGIN IMMEDIATE"))
            return _fail();
        if (!work())
            return _rollBack();
        if (!execute("COMMIT"))
            return _rollBack();
        return true;
    }

private:
    bool _fail();
    bool _rollBack();

    sqlite3* _db = nullptr;
    // The error of the last failed transaction, kept past its rollback.
    QString _failure;
};

} // namespace store
