/*
 * Wraps the SQLite C API for building a database file. Every failing call throws
 * DatabaseWriteError with SQLite's message. SqliteWriter owns the connection, and each
 * InsertStatement it prepares holds a statement on that connection. Those statements must be
 * destroyed before close(), because sqlite3_close reports busy while statements remain
 * unfinalized.
 */
#include "sqlite_writer.h"

#include <sqlite3.h>

namespace {

// A null handle means the connection was never allocated, so there is no SQLite message to fetch.
[[noreturn]] void raise(sqlite3* db, const char* what) {
  throw DatabaseWriteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

template <typename Read>
auto firstValue(sqlite3* db, const char* sql, Read read) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) raise(db, sql);
  const bool hasRow = sqlite3_step(statement) == SQLITE_ROW;
  auto value = read(hasRow ? statement : nullptr);
  sqlite3_finalize(statement);
  if (!hasRow) raise(db, sql);
  return value;
}

}  // namespace

InsertStatement::InsertStatement(sqlite3* db, const char* sql) : db_(db) {
  check(sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr), sql);
}

InsertStatement::~InsertStatement() { sqlite3_finalize(statement_); }

void InsertStatement::check(int code, const char* what) {
  if (code != SQLITE_OK) raise(db_, what);
}

void InsertStatement::bind(int index, qint64 value) { check(sqlite3_bind_int64(statement_, index, value), "bind"); }

void InsertStatement::bind(int index, const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
  // this function returns.
  check(sqlite3_bind_text(statement_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT), "bind");
}

void InsertStatement::bind(int index, const std::string& value) {
  check(sqlite3_bind_text(statement_, index, value.data(), int(value.size()), SQLITE_TRANSIENT), "bind");
}

void InsertStatement::bindNull(int index) { check(sqlite3_bind_null(statement_, index), "bind"); }

// The statement is reset and its bindings cleared even when the step fails, so the next run starts
// clean. Any result other than SQLITE_DONE, a returned row included, raises.
void InsertStatement::step() {
  const int code = sqlite3_step(statement_);
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  if (code != SQLITE_DONE) raise(db_, sqlite3_sql(statement_));
}

SqliteWriter::SqliteWriter(const QString& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // A failed open can still leave a handle, so its message is copied before the handle is closed.
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseWriteError("cannot create " + path.toStdString() + ": " + message);
  }
  // No journal and no syncing: the file is built under a temporary name and
  // flushed to disk once, whole, before it is renamed into place.
  execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA auto_vacuum=NONE;");
}

// Closing a null handle, as after close(), does nothing.
SqliteWriter::~SqliteWriter() { sqlite3_close(db_); }

void SqliteWriter::execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw DatabaseWriteError(text);
  }
}

std::unique_ptr<InsertStatement> SqliteWriter::prepare(const char* sql) { return std::make_unique<InsertStatement>(db_, sql); }

qint64 SqliteWriter::queryInteger(const char* sql) {
  return firstValue(db_, sql, [](sqlite3_stmt* row) { return row ? qint64(sqlite3_column_int64(row, 0)) : 0; });
}

QString SqliteWriter::queryText(const char* sql) {
  return firstValue(db_, sql, [](sqlite3_stmt* row) {
    return row ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))) : QString();
  });
}

// Unlike the destructor, a failed close is reported here; db_ is cleared either way so the
// destructor does not close it again.
void SqliteWriter::close() {
  if (db_ && sqlite3_close(db_) != SQLITE_OK) raise(db_, "close");
  db_ = nullptr;
}
