/*
 * Wraps the SQLite C API in two owning classes: SqliteDb opens a connection and compiles SQL into
 * SqliteStatement objects, which bind parameters, step through rows and read columns. Each object
 * frees its handle when destroyed, so statements should go before the SqliteDb that prepared them.
 */
#include "ime/core/SqliteDb.h"

#include <sqlite3.h>

namespace ime {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

bool SqliteStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, because utf8 is destroyed on return,
    // before step() reads the value.
    return sqlite3_bind_text(_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool SqliteStatement::bind(int index, qint64 value) {
    return sqlite3_bind_int64(_statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::bindNull(int index) {
    return sqlite3_bind_null(_statement, index) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step() {
    switch (sqlite3_step(_statement)) {
    case SQLITE_ROW:
        return Step::row;
    case SQLITE_DONE:
        return Step::done;
    default:
        return Step::error;
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(_statement);
    // Reset alone keeps old values bound. Clearing sets every parameter back to NULL, so a value
    // left unbound cannot carry over from the last use.
    sqlite3_clear_bindings(_statement);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    // The size is read after the text call so it measures the UTF-8 form just produced. A NULL
    // column gives a null pointer and an empty QString.
    const int size = sqlite3_column_bytes(_statement, column);
    return data ? QString::fromUtf8(data, size) : QString();
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(_statement, column);
}

std::unique_ptr<SqliteDb> SqliteDb::open(const QString& path, Mode mode, QString* error) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::readWriteCreate)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SqliteDb>(new SqliteDb(db));
}

SqliteDb::~SqliteDb() {
    sqlite3_close(_db);
}

bool SqliteDb::exec(const char* sql) {
    return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::unique_ptr<SqliteStatement> SqliteDb::prepare(const QString& sql) {
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(_db, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::make_unique<SqliteStatement>(statement);
}

QString SqliteDb::errorMessage() const {
    return QString::fromUtf8(sqlite3_errmsg(_db));
}

} // namespace ime
