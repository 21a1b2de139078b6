// The search statement ranks inside the full-text index before it joins. It
// must give exactly what the plain form gives (join every match, sort them
// all by bm25, ties by id): the same rows, in the same order, with the same
// values, on the shipped database and on a large generated one.
#include <QTemporaryDir>
#include <QTextStream>

#include "bundled/bundled_db.h"
#include "core/arabic_norm.h"
#include "data/orvane_sql.h"
#include "dbbuild/dbbuild_cli.h"

namespace {

constexpr int kColumns = 14;
constexpr qint64 kLimit = 60;

QString plainStatement(bool byCollection) {
  return QString(
             "SELECT h.id, h.collection_id, c.slug AS collection_slug, c.title_ar AS collection_title_ar, h.book_id, "
             "b.title_ar AS book_title_ar, h.hadith_number, h.hadith_order, h.sanad_ar, h.matn_ar, h.has_tashkil, "
             "h.primary_companion_id, h.source_citation_ar, h.linked_sahih_hadith_id FROM hadiths_fts f "
             "JOIN hadiths h ON h.id = f.rowid JOIN collections c ON c.id = h.collection_id "
             "JOIN books b ON b.id = h.book_id WHERE hadiths_fts MATCH ?") +
         (byCollection ? " AND h.collection_id = ?" : "") + " ORDER BY bm25(hadiths_fts, 10.0, 1.0), h.id LIMIT ?";
}

QString cellText(const SqlValue& value) {
  switch (value.type()) {
    case SqlValue::Type::Null: return QStringLiteral("NULL");
    case SqlValue::Type::Integer: return QString::number(value.asInteger());
    case SqlValue::Type::Text: return value.asText();
    default: return QStringLiteral("?");
  }
}

QList<QStringList> run(SqliteConnection& db, const QString& sql, const QString& match,
                       std::optional<qint64> collection) {
  QList<SqlParam> params{match};
  if (collection) params.append(*collection);
  params.append(kLimit);
  QList<QStringList> rows;
  for (const SqlRow& row : db.query(sql, params)) {
    QStringList cells;
    for (int i = 0; i < kColumns; ++i) cells.append(cellText(row.at(i)));
    rows.append(cells);
  }
  return rows;
}

struct Case {
  const char16_t* query;
  std::optional<qint64> collection;
};

// Common words (hundreds to every hadith), rare ones, a bare prefix, the
// collection filter, and words that match nothing (the whole-word retry).
const Case kCases[] = {
    {u"قال رسول", std::nullopt},
    {u"صلى الله عليه وسلم", std::nullopt},
    {u"ال", std::nullopt},
    {u"عن أبي هريرة", std::nullopt},
    {u"الصلاة", std::nullopt},
    {u"إنما الأعمال بالنيات", std::nullopt},
    {u"الحياء", std::nullopt},
    {u"الأعما", std::nullopt},
    {u"قال رسول", 1},
    {u"قال رسول", 2},
    {u"ال", 3},
    {u"الصلاة", 2},
    {u"الحياء من الإيمان", 1},
    {u"قثغظ", std::nullopt},
    {u"قثغظ", 2},
    {u"من و", std::nullopt},
};

void expectSameAsPlainForm(const QString& path) {
  auto raw = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
  auto db = OrvaneDatabase::openAtPath(path);
  int casesWithSixty = 0;
  for (const Case& c : kCases) {
    const QString query = QString::fromUtf16(c.query);
    SCOPED_TRACE(query.toStdString() + " in " + (c.collection ? std::to_string(*c.collection) : "all"));
    const bool byCollection = c.collection.has_value();
    QList<QStringList> searchRows;
    for (bool prefix : {true, false}) {
      const QString match = buildSafeFtsQuery(query, prefix);
      const QList<QStringList> expected = run(*raw, plainStatement(byCollection), match, c.collection);
      EXPECT_EQ(run(*raw, OrvaneSql::hadithFts(byCollection), match, c.collection), expected) << match.toStdString();
      searchRows = expected;  // the whole-word form runs only when the prefix form found nothing
      if (prefix && expected.size() == kLimit) ++casesWithSixty;
      if (!expected.isEmpty() || !match.endsWith('*')) break;
    }
    QList<qint64> expectedIds;
    for (const QStringList& row : searchRows) expectedIds.append(row.front().toLongLong());
    QList<qint64> ids;
    for (const HadithRecord& hadith : db->searchHadiths(query, c.collection)) ids.append(hadith.id);
    EXPECT_EQ(ids, expectedIds);
  }
  EXPECT_GE(casesWithSixty, 3) << "the table should hold queries that fill the limit";
}

TEST_F(BundledDatabase, RankFirstSearchGivesThePlainFormsRows) { expectSameAsPlainForm(bundledDatabasePath()); }

TEST(GeneratedDatabase, RankFirstSearchGivesThePlainFormsRows) {
  QTemporaryDir dir;
  const QString path = dir.filePath("generated.sqlite");
  QString out, err;
  QTextStream outStream(&out), errStream(&err);
  const QString corpus = qEnvironmentVariable("VELMORA_SOURCE_DIR") + "/data/sample";
  ASSERT_EQ(runDbBuild({"--corpus", corpus, "--out", path, "--synthetic", "4000"}, outStream, errStream), kExitOk)
      << err.toStdString();
  expectSameAsPlainForm(path);
}

}  // namespace
