/*
 * Builds a fixture database with hundreds of rows per table and checks that no statement of the
 * app makes SQLite scan a table without an index. fillCorpus fills the fixture first. The test
 * then opens it read-only twice, once before ANALYZE and once after, because planner statistics
 * can change the chosen plan.
 */
#include <gtest/gtest.h>

#include "support/fixture_db.h"
#include "support/query_plan_check.h"

namespace {

// A corpus shaped like the real one: many rows per book, narrator, letter.
void fillCorpus(FixtureDb& fixture) {
  const QString letters[] = {"أ", "ب", "ت", "ح", "ي"};
  const QString tiers[] = {"sahabi", "thiqah", "saduq", "weak", "unknown"};
  for (qint64 c = 1; c <= 3; ++c) fixture.addCollection({.id = c, .slug = "c" + QString::number(c)});
  for (qint64 b = 1; b <= 30; ++b) fixture.addBook({.id = b, .collection_id = 1 + b % 3, .book_number = b});
  for (qint64 n = 1; n <= 300; ++n) {
    fixture.addNarrator({.id = n, .grade_tier = tiers[n % 5], .hadith_count_total = n % 40});
  }
  for (qint64 h = 1; h <= 600; ++h) {
    fixture.addHadith({.id = h, .collection_id = 1 + (h % 30) % 3, .book_id = 1 + h % 30, .matn_ar = "نص حديث"});
    for (qint64 k = 0; k < 3; ++k) {
      // Three narrators per hadith, spread by h. For example, h = 1 gives 8, 21 and 34, and the
      // last column reuses the hadith's collection.
      const qint64 narrator = 1 + (h * 7 + k * 13) % 300;
      fixture.exec("INSERT OR IGNORE INTO narrator_hadiths VALUES(?,?,?,NULL)", {narrator, h, 1 + (h % 30) % 3});
    }
    // Only odd ids get a tree, so the tree table holds 300 of the 600 hadiths.
    if (h % 2) fixture.addTree(h, "{}");
  }
  for (qint64 t = 1; t <= 300; ++t) {
    for (qint64 k = 1; k <= 4; ++k) fixture.exec("INSERT OR IGNORE INTO isnad_edges VALUES(?,?,1)", {t, 1 + (t * k * 31) % 300});
  }
  fixture.addDictionary({.id = 1});
  fixture.addDictionary({.id = 2, .slug = "second"});
  for (qint64 e = 1; e <= 500; ++e) {
    fixture.addEntry({.id = e, .dictionary_id = 1 + e % 2, .letter_ar = letters[e % 5], .headword_ar = "كلمة"});
  }
}

TEST(QueryPlans, NoStatementScansAGrowingTableWithoutAnIndex) {
  FixtureDb fixture;
  fillCorpus(fixture);
  // ANALYZE runs only on the second pass, so the first pass sees a file with no statistics.
  for (bool analyzed : {false, true}) {
    if (analyzed) fixture.exec("ANALYZE");
    auto connection = SqliteConnection::open(fixture.path(), SqliteConnection::Mode::ReadOnly);
    const QStringList scans = unindexedScansOfAppStatements(*connection);
    EXPECT_TRUE(scans.isEmpty()) << (analyzed ? "with" : "without") << " statistics: "
                                 << scans.join("; ").toStdString();
  }
}

}  // namespace
