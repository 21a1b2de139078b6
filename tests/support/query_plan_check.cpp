#include "support/query_plan_check.h"

#include <QRegularExpression>

#include "data/orvane_sql.h"

namespace {

// Tables that grow with the corpus, under their names and the aliases the
// statements give them: a full scan of any of them would make a screen slow.
const QStringList kIndexedTables = {
    "hadiths",          "h",  "books",       "b", "narrators",          "n",
    "narrator_hadiths", "nh", "isnad_edges", "e", "hadith_isnad_trees", "dictionary_entries"};

QStringList unindexedScans(SqliteConnection& connection, const QString& sql) {
  static const QRegularExpression scan(R"(^SCAN (\w+)(?: AS (\w+))?)");
  static const QRegularExpression indexed("USING (INDEX|COVERING INDEX|INTEGER PRIMARY KEY)");
  QStringList failures;
  for (const SqlRow& row : connection.query("EXPLAIN QUERY PLAN " + sql)) {
    const QString detail = row.find(QLatin1String("detail"))->asText();
    const QRegularExpressionMatch match = scan.match(detail);
    if (match.hasMatch() && kIndexedTables.contains(match.captured(1)) && !indexed.match(detail).hasMatch()) {
      failures.append(detail);
    }
  }
  return failures;
}

}  // namespace

QStringList unindexedScansOfAppStatements(SqliteConnection& connection) {
  QStringList failures;
  for (const OrvaneSql::Named& statement : OrvaneSql::all()) {
    // The in-memory lookups are meant to read every narrator and every tree id, once, at open.
    if (statement.sql == OrvaneSql::narratorSummaries() || statement.sql == OrvaneSql::isnadTreeHadithIds()) continue;
    for (const QString& scan : unindexedScans(connection, statement.sql)) {
      failures.append(QString::fromUtf8(statement.name) + ": " + scan);
    }
  }
  return failures;
}
