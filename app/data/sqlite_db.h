#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A failed open, prepare, bind or step; carries sqlite3_errmsg and the
// library's result code (0 when there was none, e.g. a closed connection).
class SqliteError : public std::runtime_error {
 public:
  explicit SqliteError(const std::string& message, int code = 0) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }
  // The file is damaged or is no database (SQLITE_CORRUPT, SQLITE_NOTADB).
  bool isDamagedFile() const;

 private:
  int code_;
};

// A value of the wrong storage class, a NULL where one is required, or a
// column the row lacks. The message names the column and what it held,
// e.g. "hadiths.hadith_number: expected TEXT, got INTEGER".
class RowTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value exactly as SQLite stored it.
class SqlValue {
 public:
  enum class Type { Null, Integer, Real, Text, Blob };

  SqlValue() = default;
  static SqlValue integer(qint64 value);
  static SqlValue real(double value);
  static SqlValue text(QString value);
  static SqlValue blob(QByteArray value);

  Type type() const { return type_; }
  qint64 asInteger() const { return std::get<qint64>(data_); }
  double asReal() const { return std::get<double>(data_); }
  const QString& asText() const { return std::get<QString>(data_); }
  const QByteArray& asBlob() const { return std::get<QByteArray>(data_); }

  static const char* typeName(Type type);

 private:
  Type type_ = Type::Null;
  std::variant<std::monostate, qint64, double, QString, QByteArray> data_;
};

// A value bound to a positional "?" parameter.
class SqlParam {
 public:
  SqlParam(std::nullptr_t) {}
  SqlParam(int value) : value_(qint64(value)) {}
  SqlParam(qint64 value) : value_(value) {}
  SqlParam(double value) : value_(value) {}
  SqlParam(const QString& value) : value_(value) {}
  SqlParam(const char* value) : value_(QString::fromUtf8(value)) {}
  SqlParam(const QByteArray& value) : value_(value) {}
  SqlParam(const std::optional<qint64>& value) {
    if (value) value_ = *value;
  }
  SqlParam(const std::optional<QString>& value) {
    if (value) value_ = *value;
  }

  using Value = std::variant<std::monostate, qint64, double, QString, QByteArray>;
  const Value& value() const { return value_; }

 private:
  Value value_;
};

// One result row; values are looked up by column name (an alias counts).
class SqlRow {
 public:
  SqlRow(std::shared_ptr<const QStringList> names, std::vector<SqlValue> values);

  bool has(QLatin1StringView column) const;
  const SqlValue* find(QLatin1StringView column) const;  // null when the row lacks the column
  const SqlValue& at(int index) const { return values_[size_t(index)]; }

 private:
  friend class SqliteConnection;  // refills one row object from step to step
  std::shared_ptr<const QStringList> names_;
  std::vector<SqlValue> values_;
};

// The row a statement is on, read in place by position: nothing is copied or
// converted until it is asked for. Valid only while it is being visited.
class SqlRecord {
 public:
  SqlValue::Type type(int column) const;
  qint64 integer(int column) const;
  QByteArrayView utf8(int column) const;  // a text's bytes

 private:
  friend class SqliteConnection;
  explicit SqlRecord(sqlite3_stmt* statement) : statement_(statement) {}
  sqlite3_stmt* statement_;
};

// Strict reads of a record by position, for the loads that read every row of
// a large table; errors are RowReader's: "<table>.<column>: expected ...".
class RecordReader {
 public:
  RecordReader(const SqlRecord& record, const char* table) : record_(record), table_(table) {}

  qint64 requireInt(int column, const char* name) const;
  QByteArrayView requireText(int column, const char* name) const;
  std::optional<QByteArrayView> optionalText(int column, const char* name) const;

 private:
  const SqlRecord& record_;
  const char* table_;
};

// Strict, by-name reads of one row; errors name "<table>.<column>".
class RowReader {
 public:
  RowReader(const SqlRow& row, const char* table) : row_(row), table_(table) {}

  qint64 requireInt(const char* column) const;
  std::optional<qint64> optionalInt(const char* column) const;
  QString requireText(const char* column) const;
  std::optional<QString> optionalText(const char* column) const;
  bool has(const char* column) const;

 private:
  const SqlValue& lookup(const char* column) const;
  [[noreturn]] void fail(const char* column, const char* expected, const SqlValue& got) const;

  const SqlRow& row_;
  const char* table_;
};

// One SQLite connection. Every statement is prepared, run to completion into
// rows and finalised, also when an error propagates.
class SqliteConnection {
 public:
  enum class Mode { ReadOnly, ReadWriteCreate };

  static std::unique_ptr<SqliteConnection> open(const QString& path, Mode mode);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  QList<SqlRow> query(const QString& sql, const QList<SqlParam>& params = {});
  // Hands each row to `visit` as it is read, without keeping the rows: for
  // results that are turned into something smaller at once.
  void forEachRow(const QString& sql, const QList<SqlParam>& params, const std::function<void(const SqlRow&)>& visit);
  // The same for a statement without parameters, each row read in place.
  void forEachRecord(const QString& sql, const std::function<void(const SqlRecord&)>& visit);
  // Runs a script of statements without results (schema, fixtures).
  void executeScript(const QString& sql);
  void close();

  qint64 statementCount() const { return statementCount_; }

 private:
  explicit SqliteConnection(sqlite3* handle) : handle_(handle) {}
  // Finalises a statement on every way out of a query.
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  Statement prepare(const QString& sql, const QList<SqlParam>& params);
  bool step(sqlite3_stmt* statement);  // true on a row, false once done
  [[noreturn]] void raise(const char* what) const;

  sqlite3* handle_ = nullptr;
  qint64 statementCount_ = 0;
};
