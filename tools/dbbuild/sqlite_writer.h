#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A failed SQLite call while writing a database; carries the library's message.
class DatabaseWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One prepared statement, reused for every row it inserts.
class InsertStatement {
 public:
  InsertStatement(sqlite3* db, const char* sql);
  ~InsertStatement();
  InsertStatement(const InsertStatement&) = delete;
  InsertStatement& operator=(const InsertStatement&) = delete;

  // Binds each value to the next "?" in order, runs the statement once and
  // resets it for the next row. An absent optional binds NULL.
  template <typename... Values>
  void run(const Values&... values) {
    int index = 0;
    (bind(++index, values), ...);
    step();
  }

 private:
  void bind(int index, qint64 value);
  void bind(int index, int value) { bind(index, qint64(value)); }
  void bind(int index, const QString& value);
  void bind(int index, const std::string& value);
  template <typename T>
  void bind(int index, const std::optional<T>& value) {
    if (value) bind(index, *value);
    else bindNull(index);
  }
  void bindNull(int index);
  void step();
  void check(int code, const char* what);

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// A new database file opened for writing, tuned for one bulk load: no
// journal and no syncing, since an unfinished file is discarded anyway.
class SqliteWriter {
 public:
  explicit SqliteWriter(const QString& path);
  ~SqliteWriter();
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  void execute(const char* sql);
  std::unique_ptr<InsertStatement> prepare(const char* sql);
  qint64 queryInteger(const char* sql);  // the first column of the first row
  QString queryText(const char* sql);
  void close();

 private:
  sqlite3* db_ = nullptr;
};
