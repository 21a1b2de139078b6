/*
 * Wraps the SQLite C API. open yields a connection whose prepare compiles and binds one statement
 * into a handle that finalises itself, step advances that statement, and raise turns the handle's
 * last error into a SqliteError carrying the extended code. forEachRow copies each row into
 * SqlValues under column names shared by every row. forEachRecord leaves the values in the
 * statement, where RecordReader reads them by position. RowReader and RecordReader check each
 * value's storage class and name the table and column in any RowTypeError.
 */
#include "data/sqlite_db.h"

#include <sqlite3.h>

namespace {

[[noreturn]] void throwTypeError(const char* table, const char* column, const char* expected, SqlValue::Type got) {
  throw RowTypeError(std::string(table) + "." + column + ": expected " + expected + ", got " + SqlValue::typeName(got));
}

// Reads the storage class before any value call. SQLite's conversion calls can change a column's
// reported type, so readColumn and the readers ask for the type first.
SqlValue::Type storageType(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return SqlValue::Type::Integer;
    case SQLITE_FLOAT: return SqlValue::Type::Real;
    case SQLITE_TEXT: return SqlValue::Type::Text;
    case SQLITE_BLOB: return SqlValue::Type::Blob;
    // SQLITE_NULL and any unknown code both map to Null.
    default: return SqlValue::Type::Null;
  }
}

SqlValue readColumn(sqlite3_stmt* statement, int column) {
  switch (storageType(statement, column)) {
    case SqlValue::Type::Integer:
      return SqlValue::integer(sqlite3_column_int64(statement, column));
    case SqlValue::Type::Real:
      return SqlValue::real(sqlite3_column_double(statement, column));
    case SqlValue::Type::Text: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // Text is read before its byte count, as SQLite requires when it may convert, and the length
      // is passed so that embedded NUL bytes survive.
      return SqlValue::text(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SqlValue::Type::Blob: {
      // A zero-length blob may come back as a null pointer; QByteArray(nullptr, 0) is then simply
      // empty.
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      return SqlValue::blob(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    case SqlValue::Type::Null:
      break;
  }
  return SqlValue();
}

}  // namespace

// Each factory sets type_ and data_ together; the as* accessors throw std::bad_variant_access when
// the variant holds another alternative.
SqlValue SqlValue::integer(qint64 value) {
  SqlValue v;
  v.type_ = Type::Integer;
  v.data_ = value;
  return v;
}

SqlValue SqlValue::real(double value) {
  SqlValue v;
  v.type_ = Type::Real;
  v.data_ = value;
  return v;
}

SqlValue SqlValue::text(QString value) {
  SqlValue v;
  v.type_ = Type::Text;
  v.data_ = std::move(value);
  return v;
}

SqlValue SqlValue::blob(QByteArray value) {
  SqlValue v;
  v.type_ = Type::Blob;
  v.data_ = std::move(value);
  return v;
}

const char* SqlValue::typeName(Type type) {
  switch (type) {
    case Type::Null: return "NULL";
    case Type::Integer: return "INTEGER";
    case Type::Real: return "REAL";
    case Type::Text: return "TEXT";
    case Type::Blob: return "BLOB";
  }
  return "?";
}

SqlRow::SqlRow(std::shared_ptr<const QStringList> names, std::vector<SqlValue> values)
    : names_(std::move(names)), values_(std::move(values)) {}

// A linear scan that returns the first match, so when two result columns share a name or alias,
// the leftmost one wins.
const SqlValue* SqlRow::find(QLatin1StringView column) const {
  // Compared as they are: a read by name costs no string of its own.
  for (qsizetype i = 0; i < names_->size(); ++i) {
    if (names_->at(i) == column) return &values_[size_t(i)];
  }
  return nullptr;
}

bool SqlRow::has(QLatin1StringView column) const { return find(column) != nullptr; }

SqlValue::Type SqlRecord::type(int column) const { return storageType(statement_, column); }

qint64 SqlRecord::integer(int column) const { return sqlite3_column_int64(statement_, column); }

QByteArrayView SqlRecord::utf8(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return QByteArrayView(text, sqlite3_column_bytes(statement_, column));
}

// The storage class is checked first because sqlite3_column_int64 converts silently: TEXT "12"
// would read as 12 and NULL as 0.
qint64 RecordReader::requireInt(int column, const char* name) const {
  const SqlValue::Type type = record_.type(column);
  if (type != SqlValue::Type::Integer) throwTypeError(table_, name, "INTEGER", type);
  return record_.integer(column);
}

QByteArrayView RecordReader::requireText(int column, const char* name) const {
  const SqlValue::Type type = record_.type(column);
  if (type != SqlValue::Type::Text) throwTypeError(table_, name, "TEXT", type);
  return record_.utf8(column);
}

// NULL is the only non-TEXT class accepted; it maps to nullopt.
std::optional<QByteArrayView> RecordReader::optionalText(int column, const char* name) const {
  const SqlValue::Type type = record_.type(column);
  if (type == SqlValue::Type::Null) return std::nullopt;
  if (type != SqlValue::Type::Text) throwTypeError(table_, name, "TEXT or NULL", type);
  return record_.utf8(column);
}

bool RowReader::has(const char* column) const { return row_.has(QLatin1String(column)); }

// A column absent from the row is its own error, kept apart from a NULL value.
const SqlValue& RowReader::lookup(const char* column) const {
  const SqlValue* value = row_.find(QLatin1String(column));
  if (!value) {
    throw RowTypeError(std::string(table_) + "." + column + ": missing column");
  }
  return *value;
}

void RowReader::fail(const char* column, const char* expected, const SqlValue& got) const {
  throwTypeError(table_, column, expected, got.type());
}

qint64 RowReader::requireInt(const char* column) const {
  const SqlValue& value = lookup(column);
  if (value.type() != SqlValue::Type::Integer) fail(column, "INTEGER", value);
  return value.asInteger();
}

std::optional<qint64> RowReader::optionalInt(const char* column) const {
  const SqlValue& value = lookup(column);
  if (value.type() == SqlValue::Type::Null) return std::nullopt;
  if (value.type() != SqlValue::Type::Integer) fail(column, "INTEGER or NULL", value);
  return value.asInteger();
}

QString RowReader::requireText(const char* column) const {
  const SqlValue& value = lookup(column);
  if (value.type() != SqlValue::Type::Text) fail(column, "TEXT", value);
  return value.asText();
}

std::optional<QString> RowReader::optionalText(const char* column) const {
  const SqlValue& value = lookup(column);
  if (value.type() == SqlValue::Type::Null) return std::nullopt;
  if (value.type() != SqlValue::Type::Text) fail(column, "TEXT or NULL", value);
  return value.asText();
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path, Mode mode) {
  // One thread at a time uses a connection (the app hands its connection from
  // the thread that opened it to the UI thread once, under a lock), so the
  // library's per-call locking of the connection is not needed.
  const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_NOMUTEX;
  sqlite3* handle = nullptr;
  // SQLite can hand back a handle even when the open fails. Its message is preferred over the
  // generic one for rc, and it must still be closed; closing a null handle does nothing.
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close(handle);
    throw SqliteError("cannot open " + path.toStdString() + ": " + message, rc);
  }
  // With extended codes on, errors carry values such as 267 instead of 11, which is why
  // isDamagedFile masks them.
  sqlite3_extended_result_codes(handle, 1);
  return std::unique_ptr<SqliteConnection>(new SqliteConnection(handle));
}

SqliteConnection::~SqliteConnection() { close(); }

// Clearing the handle makes a second close, including the destructor's, a no-op.
void SqliteConnection::close() {
  if (handle_) {
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
  }
}

// A closed connection has no message to read, so the error is raised with code 0, which
// isDamagedFile never matches.
void SqliteConnection::raise(const char* what) const {
  if (!handle_) throw SqliteError(std::string(what) + ": the connection is closed");
  throw SqliteError(std::string(what) + ": " + sqlite3_errmsg(handle_), sqlite3_extended_errcode(handle_));
}

bool SqliteError::isDamagedFile() const {
  // The low byte is the primary code. For example, 267 & 0xff = 11, which is SQLITE_CORRUPT.
  const int primary = code_ & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Every row is copied into the list, because forEachRow reuses one row object from step to step.
QList<SqlRow> SqliteConnection::query(const QString& sql, const QList<SqlParam>& params) {
  QList<SqlRow> rows;
  forEachRow(sql, params, [&rows](const SqlRow& row) { rows.append(row); });
  return rows;
}

void SqliteConnection::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteConnection::Statement SqliteConnection::prepare(const QString& sql, const QList<SqlParam>& params) {
  if (!handle_) raise("prepare");
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* raw = nullptr;
  // Only the first statement in sql is compiled, because the tail pointer is discarded; use
  // executeScript for several statements.
  if (sqlite3_prepare_v2(handle_, utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK) {
    raise("prepare");
  }
  // Wrapped before binding, so a bind error that raises still finalises the statement.
  Statement statement(raw);
  // Counted once preparation succeeds, including statements whose binding then fails.
  ++statementCount_;

  for (int i = 0; i < params.size(); ++i) {
    // SQLite numbers "?" parameters from 1.
    const int position = i + 1;
    const auto& value = params[i].value();
    int rc = SQLITE_OK;
    if (const auto* integer = std::get_if<qint64>(&value)) {
      rc = sqlite3_bind_int64(raw, position, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(raw, position, *real);
    } else if (const auto* text = std::get_if<QString>(&value)) {
      const QByteArray bytes = text->toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because bytes is destroyed at
      // the end of this branch.
      rc = sqlite3_bind_text64(raw, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (const auto* blob = std::get_if<QByteArray>(&value)) {
      rc = sqlite3_bind_blob64(raw, position, blob->constData(), sqlite3_uint64(blob->size()),
                               SQLITE_TRANSIENT);
    } else {
      // An empty Value, such as nullptr or an absent optional, binds NULL.
      rc = sqlite3_bind_null(raw, position);
    }
    if (rc != SQLITE_OK) raise("bind");
  }
  return statement;
}

bool SqliteConnection::step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  // Errors found while reading, including a damaged file, surface here rather than at prepare.
  if (rc != SQLITE_DONE) raise("step");
  return false;
}

void SqliteConnection::forEachRow(const QString& sql, const QList<SqlParam>& params,
                                  const std::function<void(const SqlRow&)>& visit) {
  const Statement statement = prepare(sql, params);
  sqlite3_stmt* raw = statement.get();
  const int columnCount = sqlite3_column_count(raw);
  auto names = std::make_shared<QStringList>();
  // Names are read once per statement and shared by every row through the pointer.
  for (int c = 0; c < columnCount; ++c) names->append(QString::fromUtf8(sqlite3_column_name(raw, c)));
  std::shared_ptr<const QStringList> sharedNames = std::move(names);

  // One row object for the whole statement: a visitor that keeps a row copies it.
  SqlRow row(std::move(sharedNames), {});
  row.values_.reserve(size_t(columnCount));
  while (step(raw)) {
    // clear keeps the capacity reserved above, so refilling a row does not allocate the vector
    // again.
    row.values_.clear();
    for (int c = 0; c < columnCount; ++c) row.values_.push_back(readColumn(raw, c));
    visit(row);
  }
}

void SqliteConnection::forEachRecord(const QString& sql, const std::function<void(const SqlRecord&)>& visit) {
  const Statement statement = prepare(sql, {});
  // The record only points at the statement. It reads whichever row the last step reached and is
  // useless once the statement is finalised on return.
  const SqlRecord record(statement.get());
  while (step(statement.get())) visit(record);
}

void SqliteConnection::executeScript(const QString& sql) {
  if (!handle_) raise("exec");
  char* error = nullptr;
  // sqlite3_exec runs every statement in the script in order, stopping at the first error. The
  // whole script counts as one statement below.
  if (sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The message exec allocated is preferred and then freed with sqlite3_free, which accepts
    // null.
    const std::string message = error ? error : sqlite3_errmsg(handle_);
    sqlite3_free(error);
    throw SqliteError("exec: " + message, sqlite3_extended_errcode(handle_));
  }
  ++statementCount_;
}
