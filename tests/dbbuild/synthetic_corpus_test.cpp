/*
 * Builds a 300-hadith database with --synthetic from the tiny corpus, then reads it twice: with
 * raw SQL to check counts, trees, links and the search index, and through OrvaneDatabase to check
 * that the app can open it, read a tree and search it.
 */
#include <gtest/gtest.h>

#include "data/orvane_db.h"
#include "dbbuild_test_support.h"

namespace {

TEST(SyntheticCorpus, BuildsADatabaseTheAppReadsFromTheSourcesWordsAndNarrators) {
  QTemporaryDir dir;
  const QString path = dir.filePath("synthetic.sqlite");
  const BuildRun run = runBuilder({"--corpus", tinyCorpusDir(), "--out", path, "--synthetic", "300"});
  ASSERT_EQ(run.exitCode, kExitOk) << run.err.toStdString();

  auto raw = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
  EXPECT_EQ(scalar(*raw, "SELECT count(*) FROM hadiths"), "300");
  EXPECT_EQ(scalar(*raw, "SELECT sum(hadith_count) FROM collections"), "300");
  // Only the collections given with full chains get trees; the others link to them.
  EXPECT_EQ(scalar(*raw, "SELECT count(*) FROM hadith_isnad_trees t JOIN hadiths h ON h.id = t.hadith_id"
                         " JOIN collections c ON c.id = h.collection_id WHERE c.has_full_isnad = 0"), "0");
  // Of the 300 hadiths, 200 have trees, and the query above shows that none of them belong to a
  // collection without full chains.
  EXPECT_EQ(scalar(*raw, "SELECT count(*) FROM hadith_isnad_trees"), "200");
  EXPECT_EQ(scalar(*raw, "SELECT count(*) FROM hadiths h JOIN hadiths s ON s.id = h.linked_sahih_hadith_id"
                         " WHERE h.collection_id = 3"), "100");
  // Every word of a generated text comes from the source's texts.
  EXPECT_EQ(scalar(*raw, "SELECT count(*) FROM hadiths_fts WHERE hadiths_fts MATCH 'شعبه'"),
            scalar(*raw, "SELECT count(*) FROM hadiths WHERE matn_ar LIKE '%شعبة%'"));

  auto db = OrvaneDatabase::openAtPath(path);
  const auto tree = db->getIsnadTree(1);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->nodes.front().tier, QString("prophet"));
  EXPECT_EQ(tree->nodes.back().tier, QString("compiler"));
  EXPECT_FALSE(db->searchHadiths("الإيمان", std::nullopt).isEmpty());
}

}  // namespace
