/*
 * Exercises full-text hadith search through searchHadiths with an optional collection filter. A
 * query is first run as a prefix search; only when that finds nothing is a second, whole-word
 * search run. statementCount() differences reveal which path a query took. The fixture's four
 * hadiths in two collections cover prefix hits, the retry, folding of vowel marks and letter
 * variants, matn ranked over sanad, and the sixty-result cap.
 */
#include <gtest/gtest.h>

#include "support/fixture_db.h"

namespace {

QList<qint64> idsOf(const QList<HadithRecord>& hadiths) {
  QList<qint64> ids;
  for (const HadithRecord& h : hadiths) ids.append(h.id);
  return ids;
}

class HadithSearch : public ::testing::Test {
 protected:
  // Hadith 3 carries "الصلاة" only in its sanad and hadith 4 only in its matn; hadith 2 repeats
  // hadith 1's opening words with vowel marks.
  void SetUp() override {
    fixture.addCollection({.id = 1});
    fixture.addCollection({.id = 2, .slug = "muslim"});
    fixture.addBook({.id = 1, .collection_id = 1});
    fixture.addBook({.id = 2, .collection_id = 2});
    fixture.addHadith({.id = 1, .collection_id = 1, .book_id = 1, .sanad_ar = "حدثنا الحميدي",
                       .matn_ar = "إنما الأعمال بالنيات"});
    fixture.addHadith({.id = 2, .collection_id = 2, .book_id = 2, .sanad_ar = "حدثنا يحيى",
                       .matn_ar = "إِنَّمَا الْأَعْمَالُ بِالنِّيَّةِ"});
    fixture.addHadith({.id = 3, .collection_id = 1, .book_id = 1, .sanad_ar = "عن الصلاة", .matn_ar = "من و"});
    fixture.addHadith({.id = 4, .collection_id = 2, .book_id = 2, .sanad_ar = "حدثنا", .matn_ar = "فضل الصلاة"});
    db = fixture.open();
  }

  FixtureDb fixture;
  std::unique_ptr<OrvaneDatabase> db;
};

// How many statements a search runs tells whether the whole-word retry happened.
TEST_F(HadithSearch, StatementsAndResultsPerQuery) {
  struct Case {
    QString query;
    std::optional<qint64> collection;
    QList<qint64> expected;
    qint64 statements;
  };
  // A query with no Arabic word, including Latin text such as "hello, world!", returns nothing and
  // runs no statement.
  const Case cases[] = {
      {"", std::nullopt, {}, 0},
      {" \t\n ", std::nullopt, {}, 0},
      {"hello, world!", std::nullopt, {}, 0},
      {"الأعما", std::nullopt, {1, 2}, 1},             // prefix hit: no retry
      {"الأعمال", 2, {2}, 1},                          // collection filter
      {"زكاة", std::nullopt, {}, 2},                   // nothing as prefix: one whole-word retry
      {"زكاة", 1, {}, 2},
      {"من و", std::nullopt, {3}, 1},                  // one-letter last word: no "*", so no retry
      {"إنما الأعمال", std::nullopt, {1, 2}, 1},
  };
  for (const Case& c : cases) {
    const qint64 before = db->statementCount();
    QList<qint64> ids = idsOf(db->searchHadiths(c.query, c.collection));
    // Sorted because ranking is not what this case checks.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.expected) << c.query.toStdString();
    EXPECT_EQ(db->statementCount() - before, c.statements) << c.query.toStdString();
  }
}

TEST_F(HadithSearch, VocalisedAndFoldedSpellingsFindTheSameHadiths) {
  // The vocalised spelling, the plain-alif spelling and a final ha in place of ta marbuta must all
  // return the same ids.
  const QList<qint64> plain = idsOf(db->searchHadiths("انما الاعمال", std::nullopt));
  EXPECT_EQ(idsOf(db->searchHadiths("إِنَّمَا الأَعْمَالُ", std::nullopt)), plain);
  EXPECT_EQ(idsOf(db->searchHadiths("الصلاه", std::nullopt)), idsOf(db->searchHadiths("الصلاة", std::nullopt)));
  // Makes sure the compared lists are not equal merely by both being empty.
  EXPECT_EQ(plain.size(), 2);
}

TEST_F(HadithSearch, MatnOutweighsSanad) {
  // "الصلاة" stands in the sanad of hadith 3 and in the matn of hadith 4.
  EXPECT_EQ(idsOf(db->searchHadiths("الصلاة", std::nullopt)), (QList<qint64>{4, 3}));
}

// Seventy hadiths score alike; the lower ids win the remaining places, in order.
TEST(HadithSearchCap, ManyMatchesGiveSixtyBestFirstAndTiesByIdOrder) {
  // Ids 1 to 70 carry the word in the sanad and 71 carries it in the matn, so 71 leads and ids 1
  // to 59 fill the other fifty-nine places.
  FixtureDb fixture;
  fixture.addCollection({});
  fixture.addBook({});
  for (qint64 id = 1; id <= 70; ++id) fixture.addHadith({.id = id, .sanad_ar = "حديث", .matn_ar = "نص طويل"});
  fixture.addHadith({.id = 71, .sanad_ar = "سند", .matn_ar = "حديث"});
  auto db = fixture.open();
  const QList<HadithRecord> hits = db->searchHadiths("حديث", std::nullopt);
  ASSERT_EQ(hits.size(), 60);
  QList<qint64> expected{71};
  for (qint64 id = 1; id <= 59; ++id) expected.append(id);
  EXPECT_EQ(idsOf(hits), expected);
}

}  // namespace
