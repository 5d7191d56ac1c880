#include "store/SqliteConnection.h"

#include "store/StoreLog.h"

#include <sqlite3.h>

namespace store {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
    : _db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) {
        qCWarning(lcStore).noquote() << "cannot prepare statement:" << sqlite3_errmsg(db);
        _statement = nullptr;
        _failed = true;
    }
}

SqliteStatement::~SqliteStatement() {
    if (_statement)
        sqlite3_finalize(_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _db(other._db)
    , _statement(other._statement)
    , _failed(other._failed) {
    other._statement = nullptr;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        if (_statement)
            sqlite3_finalize(_statement);
        _db = other._db;
        _statement = other._statement;
        _failed = other._failed;
        other._statement = nullptr;
    }
    return *this;
}

void SqliteStatement::bind(int index, const QVariant& value) {
    if (!_statement)
        return;
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(_statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(_statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(_statement, index, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) {
        qCWarning(lcStore).noquote() << "cannot bind parameter" << index << ":" << sqlite3_errmsg(_db);
        _failed = true;
    }
}

bool SqliteStatement::next() {
    if (!_statement || _failed)
        return false;
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        qCWarning(lcStore).noquote() << "statement failed:" << sqlite3_errmsg(_db);
        _failed = true;
    }
    return false;
}

bool SqliteStatement::exec() {
    while (next()) {
    }
    return _statement && !_failed;
}

int SqliteStatement::columnCount() const {
    return _statement ? sqlite3_column_count(_statement) : 0;
}

QString SqliteStatement::columnName(int column) const {
    return _statement ? QString::fromUtf8(sqlite3_column_name(_statement, column)) : QString();
}

QVariant SqliteStatement::value(int column) const {
    if (!_statement)
        return {};
    switch (sqlite3_column_type(_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(_statement, column));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(_statement, column)));
    }
    default:
        return {};
    }
}

SqliteConnection::~SqliteConnection() {
    close();
}

bool SqliteConnection::open(const QString& path) {
    close();
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        qCWarning(lcStore).noquote() << "cannot open" << path << ":"
                                     << (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        close();
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    // A quoted name that matches no column must be an error, not quietly a text literal.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A second writer (another copy of the application) waits a little instead of failing at once.
    sqlite3_busy_timeout(_db, 2000);
    return true;
}

void SqliteConnection::close() {
    _failure.clear();
    if (_db) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

bool SqliteConnection::isReadOnly() const {
    return _db && sqlite3_db_readonly(_db, "main") == 1;
}

bool SqliteConnection::execute(const char* sql) {
    if (!_db)
        return false;
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        qCWarning(lcStore).noquote() << "statement failed:" << (message ? message : "") << "in" << sql;
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteStatement SqliteConnection::prepare(const char* sql) const {
    return SqliteStatement(_db, sql);
}

QString SqliteConnection::lastError() const {
    if (!_failure.isEmpty())
        return _failure;
    return _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("not open");
}

bool SqliteConnection::_fail() {
    _failure = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("not open");
    return false;
}

bool SqliteConnection::_rollBack() {
    // The rollback resets SQLite's error text: read it first.
    _fail();
    execute("ROLLBACK");
    return false;
}

int SqliteConnection::lastErrorCode() const {
    return _db ? sqlite3_errcode(_db) : SQLITE_MISUSE;
}

} // namespace store
