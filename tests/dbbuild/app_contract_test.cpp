// The app's own database class opens what the builder writes, and every one
// of its queries runs on it without a type error.
#include <gtest/gtest.h>

#include "data/orvane_db.h"
#include "dbbuild_test_support.h"

namespace {

class AppOnBuiltDatabase : public ::testing::Test {
 protected:
  // The database is built once for the whole suite, and every test only reads it.
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    path_ = dir_->filePath("orvane.sqlite");
    const BuildRun run = runBuilder({"--corpus", tinyCorpusDir(), "--out", path_});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err.toStdString();
  }
  // Deleting the QTemporaryDir removes the folder along with the built file.
  static void TearDownTestSuite() { delete dir_; }
  // Each test opens its own OrvaneDatabase on the shared file.
  void SetUp() override { db_ = OrvaneDatabase::openAtPath(path_); }

  static inline QTemporaryDir* dir_ = nullptr;
  static inline QString path_;
  std::unique_ptr<OrvaneDatabase> db_;
};

// Keeps ids in the order the query returned them, so the comparisons below also check ordering.
QList<qint64> idsOf(const QList<HadithRecord>& hadiths) {
  QList<qint64> ids;
  for (const HadithRecord& h : hadiths) ids << h.id;
  return ids;
}

TEST_F(AppOnBuiltDatabase, ReadsCollectionsBooksAndHadiths) {
  const QList<CollectionInfo> collections = db_->getCollections();
  ASSERT_EQ(collections.size(), 3);
  EXPECT_TRUE(collections[0].has_full_isnad);
  EXPECT_FALSE(collections[2].has_full_isnad);
  EXPECT_EQ(db_->getBooks(1).size(), 2);
  // Book 2 holds hadiths 2 and 5, expected in that order.
  EXPECT_EQ(idsOf(db_->getHadithsByBook(2, 0)), QList<qint64>({2, 5}));
  const auto riyad = db_->getHadithByCollectionAndNumber(3, "1");
  ASSERT_TRUE(riyad);
  EXPECT_EQ(riyad->primary_companion_name_ar, QString("عمر بن الخطاب"));
  EXPECT_EQ(riyad->linked_sahih_hadith_id, 1);
  // Ids asked for as 4, 1, 3 come back in ascending order.
  EXPECT_EQ(idsOf(db_->getHadithsByIds({4, 1, 3})), QList<qint64>({1, 3, 4}));
}

TEST_F(AppOnBuiltDatabase, SearchesHadithsNarratorsAndGlossaries) {
  EXPECT_TRUE(idsOf(db_->searchHadiths("إنما الأعمال بالنيات", std::nullopt)).contains(1));
  // The second argument narrows the search to collection 2, where hadith 3 is the only match.
  EXPECT_EQ(idsOf(db_->searchHadiths("الحياء", 2)), QList<qint64>({3}));
  const QList<NarratorRecord> narrators = db_->searchNarrators("الفاروق", std::nullopt);
  ASSERT_EQ(narrators.size(), 1);
  EXPECT_EQ(narrators[0].hadith_count_total, 2);
  // An empty query with the filter "compiler" still returns rows: two narrators match the filter
  // alone.
  EXPECT_EQ(db_->searchNarrators("", QString("compiler")).size(), 2);
  const QList<DictionaryEntry> entries = db_->searchDictionary("الإسناد", std::nullopt);
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_EQ(entries[0].id, 10);
}

TEST_F(AppOnBuiltDatabase, FollowsTheNarratorNetwork) {
  const QList<NarratorRelation> teachers = db_->getNarratorTeachers(12);  // Abu Salih
  ASSERT_EQ(teachers.size(), 1);
  EXPECT_EQ(teachers[0].id, 11);
  // Three occurrences, from hadith 2 and both chains of hadith 3.
  EXPECT_EQ(teachers[0].occurrence_count, 3);
  EXPECT_EQ(db_->getNarratorStudents(12).size(), 3);
  EXPECT_EQ(idsOf(db_->getNarratorHadiths(11, std::nullopt)), QList<qint64>({2, 3}));
  // With collection 3 given, narrator 2 has only hadith 4.
  EXPECT_EQ(idsOf(db_->getNarratorHadiths(2, 3)), QList<qint64>({4}));
}

TEST_F(AppOnBuiltDatabase, AssemblesTreesLabelledFromTheNarratorTable) {
  const auto tree = db_->getIsnadTree(1);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->nodes.size(), 10);
  EXPECT_EQ(tree->edges.size(), 10);
  EXPECT_EQ(tree->nodes.front().label, QString("النبي ﷺ"));
  EXPECT_EQ(tree->nodes.back().tier, QString("compiler"));
  // Hadith 4 has no chain, so no tree is returned.
  EXPECT_FALSE(db_->getIsnadTree(4));
}

TEST_F(AppOnBuiltDatabase, BrowsesGlossariesByLetter) {
  EXPECT_EQ(db_->getDictionaries().size(), 2);
  const QList<DictionaryLetterCount> letters = db_->getDictionaryLetters(std::nullopt);
  ASSERT_FALSE(letters.isEmpty());
  EXPECT_EQ(letters[0].letter, QString("أ"));
  // The first letter has 3 entries, and the same 3 come back from dictionary 1 below.
  EXPECT_EQ(letters[0].count, 3);
  EXPECT_EQ(db_->getDictionaryEntriesByLetter("أ", 1, 0).size(), 3);
}

}  // namespace
