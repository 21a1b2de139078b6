/*
 * Exercises the narrator queries: the listing and full-text search in searchNarrators with an
 * optional tier filter, teacher and student relations, a narrator's hadiths with collection filter
 * and offset, record mapping, and the grade-tier label and colour tables. The NarratorListing
 * fixture makes count-descending order coincide with id order, so byCountThenId can build expected
 * lists by walking ids. Statement counts show when a search fell back to a whole-word retry.
 */
#include <gtest/gtest.h>

#include "support/fixture_db.h"

namespace {

// Overloaded for records and relations so either kind of list compares as ids.
QList<qint64> idsOf(const QList<NarratorRecord>& narrators) {
  QList<qint64> ids;
  for (const NarratorRecord& n : narrators) ids.append(n.id);
  return ids;
}

QList<qint64> idsOf(const QList<NarratorRelation>& relations) {
  QList<qint64> ids;
  for (const NarratorRelation& r : relations) ids.append(r.id);
  return ids;
}

// 110 narrators: ids 1..110, counts falling by one every two ids so that every
// count is shared by two narrators; every third one is weak.
class NarratorListing : public ::testing::Test {
 protected:
  // hadith_count_total is 1000-(id-1)/2: ids 1 and 2 get 1000, ids 3 and 4 get 999, and so on down
  // to ids 109 and 110 at 946.
  void SetUp() override {
    for (qint64 id = 1; id <= 110; ++id) {
      fixture.addNarrator({.id = id,
                           .display_name_ar = id == 7 ? "عبد الله بن عمر" : "راو " + QString::number(id),
                           .grade_tier = id % 3 == 0 ? "weak" : "thiqah",
                           .hadith_count_total = 1000 - (id - 1) / 2});
    }
    db = fixture.open();
  }

  // Stops once limit ids are kept, so a limit of 100 with every id kept gives ids 1 to 100.
  static QList<qint64> byCountThenId(qint64 limit, const std::function<bool(qint64)>& keep) {
    QList<qint64> ids;
    for (qint64 id = 1; id <= 110 && ids.size() < limit; ++id) {
      if (keep(id)) ids.append(id);  // ids already run in count-descending, id-ascending order
    }
    return ids;
  }

  FixtureDb fixture;
  std::unique_ptr<OrvaneDatabase> db;
};

TEST_F(NarratorListing, QueryWithoutSearchableTextListsTheMostProlific) {
  const QList<qint64> all = byCountThenId(100, [](qint64) { return true; });
  const QList<qint64> weak = byCountThenId(100, [](qint64 id) { return id % 3 == 0; });
  struct Case {
    QString query;
    std::optional<QString> tier;
    QList<qint64> expected;
  };
  // A punctuation-only query lists like an empty one, and an empty tier string counts as no
  // filter. Tier matching is case sensitive, so "Weak" gives nothing.
  const Case cases[] = {
      {"", std::nullopt, all},
      {"!? ...", std::nullopt, all},
      {"", QString(), all},
      {"", QString("weak"), weak},
      {"  ", QString("Weak"), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(db->searchNarrators(c.query, c.tier)), c.expected)
        << "'" << c.query.toStdString() << "' / " << c.tier.value_or("null").toStdString();
  }
}

TEST_F(NarratorListing, FullTextSearchWithTierAndRetry) {
  struct Case {
    QString query;
    std::optional<QString> tier;
    QList<qint64> expected;
    qint64 statements;
  };
  // Narrator 7 is thiqah (7 is not a multiple of 3), so the weak filter drops its hit. Finding
  // nothing, that search also runs the retry. "راو 1" finds only narrator 1, not 10 or 100.
  const Case cases[] = {
      {"عبد الل", std::nullopt, {7}, 1},
      {"عبد الله", QString("weak"), {}, 2},  // the tier filters full-text hits too
      {"بن عم", std::nullopt, {7}, 1},
      {"زيد", std::nullopt, {}, 2},
      {"راو 1", std::nullopt, {1}, 1},        // one-letter last term: no retry
  };
  for (const Case& c : cases) {
    const qint64 before = db->statementCount();
    EXPECT_EQ(idsOf(db->searchNarrators(c.query, c.tier)), c.expected) << c.query.toStdString();
    EXPECT_EQ(db->statementCount() - before, c.statements) << c.query.toStdString();
  }
}

TEST(NarratorRelations, OrderedByOccurrenceThenTheOtherNarratorsCountAndCappedAt40) {
  FixtureDb fixture;
  fixture.addNarrator({.id = 1});
  // Narrators 2 to 50 have counts equal to their ids.
  for (qint64 id = 2; id <= 50; ++id) fixture.addNarrator({.id = id, .hadith_count_total = id});
  // Narrators 2..50 teach narrator 1, and learn from it, with occurrence 5 for
  // even ids and 9 for odd ones.
  for (qint64 id = 2; id <= 50; ++id) {
    fixture.addEdge(id, 1, id % 2 ? 9 : 5);
    fixture.addEdge(1, id, id % 2 ? 9 : 5);
  }
  auto db = fixture.open();

  // The expected list holds odd ids (occurrence 9) first, by descending count from 49 to 3, which
  // is 24 ids. Even ids from 50 down to 20 fill the remaining 16 places, reaching the cap of 40.
  QList<qint64> expected;
  for (qint64 id = 49; id >= 3; id -= 2) expected.append(id);
  for (qint64 id = 50; expected.size() < 40; id -= 2) expected.append(id);
  EXPECT_EQ(idsOf(db->getNarratorTeachers(1)), expected);
  EXPECT_EQ(idsOf(db->getNarratorStudents(1)), expected);

  const QList<NarratorRelation> teachers = db->getNarratorTeachers(1);
  EXPECT_EQ(teachers.first().occurrence_count, 9);
  // Narrator 1's name in the relation is the fixture's default display name.
  EXPECT_EQ(teachers.first().display_name_ar, "راو");
  // Narrator 2 has exactly one teacher and one student, narrator 1.
  EXPECT_TRUE(db->getNarratorTeachers(2).size() == 1 && db->getNarratorStudents(2).size() == 1);
}

TEST(NarratorHadiths, FirstEightyInCollectionThenReadingOrder) {
  FixtureDb fixture;
  fixture.addCollection({.id = 1});
  fixture.addCollection({.id = 2, .slug = "muslim"});
  fixture.addBook({.id = 1, .collection_id = 1});
  fixture.addBook({.id = 2, .collection_id = 2});
  fixture.addNarrator({.id = 1});
  // 50 hadiths in each collection; ids run against the reading order.
  for (qint64 i = 1; i <= 100; ++i) {
    // Collection 1 holds ids 51 to 100 and collection 2 holds ids 1 to 50. Since hadith_order is
    // 1000-i, larger ids come first within each collection.
    const qint64 collection = i <= 50 ? 2 : 1;
    fixture.addHadith({.id = i, .collection_id = collection, .book_id = collection, .hadith_order = 1000 - i,
                       .indexed = false});
    fixture.addNarratorHadith(1, i, collection, i % 2 ? std::optional<QString>("راو") : std::nullopt);
  }
  auto db = fixture.open();

  QList<qint64> expected;
  for (qint64 id = 100; id >= 51; --id) expected.append(id);
  // The first 80 are 100 to 51 from collection 1, then 50 to 21 from collection 2.
  for (qint64 id = 50; expected.size() < 80; --id) expected.append(id);
  const QList<HadithRecord> all = db->getNarratorHadiths(1, std::nullopt);
  QList<qint64> ids;
  for (const HadithRecord& h : all) ids.append(h.id);
  EXPECT_EQ(ids, expected);

  // Filtering to collection 2 returns all 50 of its hadiths, led by id 50.
  const QList<HadithRecord> second = db->getNarratorHadiths(1, 2);
  ASSERT_EQ(second.size(), 50);
  EXPECT_EQ(second.first().id, 50);
  for (const HadithRecord& h : second) EXPECT_EQ(h.collection_id, 2);

  // The next page goes on where the first stopped.
  QList<qint64> rest;
  // Offset 80 resumes at id 20 and runs down to 1.
  for (const HadithRecord& h : db->getNarratorHadiths(1, std::nullopt, 80)) rest.append(h.id);
  QList<qint64> expectedRest;
  for (qint64 id = 20; id >= 1; --id) expectedRest.append(id);
  EXPECT_EQ(rest, expectedRest);
  // Collection 2 with offset 40 leaves its last 10 hadiths.
  EXPECT_EQ(db->getNarratorHadiths(1, 2, 40).size(), 10);
}

TEST(NarratorRecords, MappingKeepsOptionalFieldsAndRejectsWrongClasses) {
  FixtureDb fixture;
  fixture.addNarrator({.id = 1, .display_name_ar = "أبو هريرة", .name_ar = "عبد الرحمن بن صخر",
                       .grade_tier = "sahabi", .hadith_count_total = 10, .hadith_count_bukhari = 4,
                       .kunya_ar = "أبو هريرة"});
  fixture.addNarrator({.id = 2});
  // 'first' cannot be read as a number, so it stays TEXT even in a column of integer type.
  fixture.exec("UPDATE narrators SET tabaqa_rank = 'first' WHERE id = 2");
  auto db = fixture.open();

  const std::optional<NarratorRecord> narrator = db->getNarratorById(1);
  ASSERT_TRUE(narrator);
  EXPECT_EQ(narrator->name_ar, "عبد الرحمن بن صخر");
  EXPECT_EQ(narrator->kunya_ar, "أبو هريرة");
  EXPECT_EQ(narrator->shuhra_ar, std::nullopt);
  EXPECT_EQ(narrator->hadith_count_bukhari, 4);
  EXPECT_FALSE(db->getNarratorById(404));

  try {
    db->getNarratorById(2);
    FAIL() << "no type error";
  } catch (const RowTypeError& error) {
    EXPECT_STREQ(error.what(), "narrators.tabaqa_rank: expected INTEGER or NULL, got TEXT");
  }
  // The listing includes narrator 2, so the whole list fails.
  EXPECT_THROW(db->searchNarrators("", std::nullopt), RowTypeError) << "the whole list fails";
}

TEST(GradeTiers, LabelsAndColoursByExactCode) {
  struct Case {
    const char* code;
    const char* label;
    uint32_t color;
  };
  // Codes are compared exactly: "Weak", "weak " and "" all fall back to the "unknown" label and
  // colour.
  const Case cases[] = {
      {"prophet", "النبي ﷺ", 0xFF0D4F3C}, {"compiler", "المصنف", 0xFF1F4E78}, {"sahabi", "صحابي", 0xFF7C3AED},
      {"thiqah", "ثقة", 0xFF15803D},      {"saduq", "صدوق", 0xFFD97706},      {"weak", "ضعيف", 0xFFDC2626},
      {"Weak", "غير محدد", 0xFF6B7280},   {"weak ", "غير محدد", 0xFF6B7280},  {"unknown", "غير محدد", 0xFF6B7280},
      {"", "غير محدد", 0xFF6B7280},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gradeTierLabelAr(c.code), QString::fromUtf8(c.label)) << c.code;
    EXPECT_EQ(gradeTierColor(c.code), c.color) << c.code;
  }
}

}  // namespace
