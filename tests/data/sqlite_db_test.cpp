/*
 * Tests the SQLite wrapper: values keep their storage class, parameters bind and read back,
 * RowReader's strict reads fail with exact messages, and errors raise SqliteError carrying the
 * library's text. Each fixture test gets a new temporary file holding a one-column table of five
 * rows. There is one row per storage class, and the tests index the rows by rowid order.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/sqlite_db.h"

namespace {

class SqliteWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    connection = SqliteConnection::open(dir.filePath("t.sqlite"), SqliteConnection::Mode::ReadWriteCreate);
    // Row order is integer, real, text, blob, null, and the cases below index rows by that
    // position.
    connection->executeScript("CREATE TABLE t(v); INSERT INTO t VALUES (7), (2.5), ('سبعة'), (x'0102'), (NULL);");
  }

  // Returns what() of the SqliteError the query throws, or "no error" when it succeeds; any other
  // exception type propagates.
  std::string errorOf(const QString& sql, const QList<SqlParam>& params = {}) {
    try {
      connection->query(sql, params);
    } catch (const SqliteError& error) {
      return error.what();
    }
    return "no error";
  }

  // Members are destroyed in reverse declaration order, so the connection closes before the
  // temporary directory is removed.
  QTemporaryDir dir;
  std::unique_ptr<SqliteConnection> connection;
};

TEST_F(SqliteWrapper, ValuesKeepTheirStorageClassAndBindRoundTrips) {
  const QList<SqlRow> rows = connection->query("SELECT v FROM t ORDER BY rowid");
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0].at(0).asInteger(), 7);
  EXPECT_DOUBLE_EQ(rows[1].at(0).asReal(), 2.5);
  EXPECT_EQ(rows[2].at(0).asText(), "سبعة");
  EXPECT_EQ(rows[3].at(0).asBlob(), QByteArray("\x01\x02", 2));
  EXPECT_EQ(rows[4].at(0).type(), SqlValue::Type::Null);

  // Both integers exceed 32 bits, and typeof on 1 << 62 shows that a 64-bit value binds as INTEGER
  // rather than REAL.
  const QList<SqlRow> bound = connection->query("SELECT ? AS i, ? AS t, ? AS n, typeof(?) AS big",
                                                {qint64(1) << 40, QString("نص"), nullptr, qint64(1) << 62});
  // The second argument is the label that prefixes error messages, such as "t" giving "t.v" below.
  const RowReader read(bound.first(), "bound");
  EXPECT_EQ(read.requireInt("i"), qint64(1) << 40);
  EXPECT_EQ(read.requireText("t"), "نص");
  EXPECT_EQ(read.optionalText("n"), std::nullopt);
  EXPECT_EQ(read.requireText("big"), "integer");
}

TEST_F(SqliteWrapper, StrictReadsNameTheColumnAndWhatItHeld) {
  const QList<SqlRow> rows = connection->query("SELECT v FROM t ORDER BY rowid");
  struct Case {
    int row;
    std::function<void(const RowReader&)> read;
    const char* message;
  };
  // Each message reads label.column, the expected class, then the class actually held; optional
  // reads accept NULL but no other class.
  const Case cases[] = {
      {0, [](const RowReader& r) { r.requireText("v"); }, "t.v: expected TEXT, got INTEGER"},
      {1, [](const RowReader& r) { r.requireInt("v"); }, "t.v: expected INTEGER, got REAL"},
      {2, [](const RowReader& r) { r.optionalInt("v"); }, "t.v: expected INTEGER or NULL, got TEXT"},
      {3, [](const RowReader& r) { r.optionalText("v"); }, "t.v: expected TEXT or NULL, got BLOB"},
      {4, [](const RowReader& r) { r.requireText("v"); }, "t.v: expected TEXT, got NULL"},
      {0, [](const RowReader& r) { r.requireInt("w"); }, "t.w: missing column"},
  };
  for (const Case& c : cases) {
    try {
      c.read(RowReader(rows[c.row], "t"));
      // Reaching this line means the read accepted the value without throwing.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const RowTypeError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST_F(SqliteWrapper, ErrorsCarryTheLibraryMessageAndLeaveTheConnectionUsable) {
  EXPECT_NE(errorOf("SELEC 1").find("syntax error"), std::string::npos);
  // Two values for one placeholder.
  EXPECT_NE(errorOf("SELECT ?", {1, 2}).find("column index out of range"), std::string::npos);
  // On the first row 7 − 9223372036854775807 − 8 is −2^63, whose abs() does not fit in 64 bits, so
  // the error comes from stepping, not preparing.
  EXPECT_NE(errorOf("SELECT abs(v - 9223372036854775807 - 8) FROM t ORDER BY rowid").find("integer overflow"),
            std::string::npos)
      << "a failure while stepping";
  // After three failed statements the same connection still answers a query.
  EXPECT_EQ(connection->query("SELECT count(*) FROM t").first().at(0).asInteger(), 5);
}

TEST(SqliteOpen, ReadOnlyConnectionRefusesWrites) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ro.sqlite");
  // The returned connection is a temporary destroyed at the end of this statement, so the writer
  // is closed before the read-only open.
  SqliteConnection::open(path, SqliteConnection::Mode::ReadWriteCreate)->executeScript("CREATE TABLE t(v)");
  auto readOnly = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
  EXPECT_THROW(readOnly->query("INSERT INTO t VALUES (1)"), SqliteError);
}

}  // namespace
