// What the builder derives from the tiny corpus: counts, narrator links,
// edges, full-text rows and letters, read back from the written file.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/arabic_norm.h"
#include "data/database_content_version.h"
#include "dbbuild_test_support.h"

namespace {

class BuiltDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    path_ = dir_->filePath(QStringLiteral("orvane.sqlite"));
    const BuildRun run = runBuilder({"--corpus", tinyCorpusDir(), "--out", path_, "--catalog-out",
                                     dir_->filePath(QStringLiteral("catalog.json"))});
    ASSERT_EQ(run.exitCode, kExitOk) << run.err.toStdString();
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { db_ = SqliteConnection::open(path_, SqliteConnection::Mode::ReadOnly); }

  QStringList rows(const QString& sql, const QList<SqlParam>& params = {}) { return column(*db_, sql, params); }

  static inline QTemporaryDir* dir_ = nullptr;
  static inline QString path_;
  std::unique_ptr<SqliteConnection> db_;
};

TEST_F(BuiltDatabase, CountsCollectionsAndBooksFromTheirHadiths) {
  EXPECT_EQ(rows("SELECT id || ':' || hadith_count || ':' || book_count FROM collections ORDER BY id"),
            QStringList({"1:3:2", "2:1:1", "3:1:1"}));
  // Book 2 holds "9" then "10": first and last follow reading order, not text order.
  EXPECT_EQ(rows("SELECT id || ':' || hadith_count || ':' || first_hadith_number || ':' || last_hadith_number"
                 " FROM books ORDER BY id"),
            QStringList({"1:1:1:1", "2:2:9:10", "3:1:35:35", "4:1:1:1"}));
}

TEST_F(BuiltDatabase, DerivesOrderTashkilAndReferencesOfHadiths) {
  // Order is the position in the collection across files; only hadith 1 is vocalised.
  EXPECT_EQ(rows("SELECT id || ':' || collection_id || ':' || hadith_order || ':' || has_tashkil FROM hadiths ORDER BY id"),
            QStringList({"1:1:1:1", "2:1:2:0", "3:2:1:0", "4:3:1:0", "5:1:3:0"}));
  EXPECT_EQ(rows("SELECT primary_companion_id FROM hadiths WHERE id = 4"), QStringList({"2"}));
  EXPECT_EQ(rows("SELECT linked_sahih_hadith_id FROM hadiths WHERE id = 4"), QStringList({"1"}));
  // Absent optional values are NULL, never empty text.
  EXPECT_EQ(rows("SELECT count(*) FROM hadiths WHERE source_citation_ar = '' OR linked_sahih_hadith_id IS NOT NULL AND id <> 4"),
            QStringList({"0"}));
  EXPECT_EQ(rows("SELECT count(*) FROM narrators WHERE shuhra_ar = '' OR bio_ar = ''"), QStringList({"0"}));
}

TEST_F(BuiltDatabase, LinksEveryChainNarratorAndTheCompanionToTheHadith) {
  // Umar: companion of Bukhari 1 and of the Riyad hadith (which has no chain).
  EXPECT_EQ(rows("SELECT hadith_id || ':' || collection_id || ':' || role FROM narrator_hadiths WHERE narrator_id = 2"
                 " ORDER BY hadith_id"),
            QStringList({"1:1:companion", "4:3:companion"}));
  EXPECT_EQ(rows("SELECT role FROM narrator_hadiths WHERE narrator_id = 1 AND hadith_id = 3"), QStringList({"source"}));
  EXPECT_EQ(rows("SELECT role FROM narrator_hadiths WHERE narrator_id = 15 AND hadith_id = 3"), QStringList({"compiler"}));
  EXPECT_EQ(rows("SELECT role FROM narrator_hadiths WHERE narrator_id = 13 AND hadith_id = 3"), QStringList({"transmitter"}));
  // Sufyan is in one chain of hadith 1 and in hadith 2: two hadiths, one row each.
  EXPECT_EQ(rows("SELECT hadith_id FROM narrator_hadiths WHERE narrator_id = 6 ORDER BY hadith_id"), QStringList({"1", "2"}));
  // Every link row's collection is its hadith's.
  EXPECT_EQ(rows("SELECT count(*) FROM narrator_hadiths l JOIN hadiths h ON h.id = l.hadith_id"
                 " WHERE l.collection_id <> h.collection_id"),
            QStringList({"0"}));
}

TEST_F(BuiltDatabase, CountsEachNarratorsHadithsPerCollection) {
  const QString sql =
      "SELECT hadith_count_total || ':' || hadith_count_bukhari || ':' || hadith_count_muslim || ':' || hadith_count_riyad"
      " FROM narrators WHERE id = ?";
  struct Case {
    qint64 narrator;
    const char* counts;
  } cases[] = {
      {1, "3:2:1:0"},   // the Prophet heads every chain
      {2, "2:1:0:1"},   // Umar: a chain in Bukhari, the companion in Riyad
      {11, "2:1:1:0"},  // Abu Hurayra
      {16, "0:0:0:0"},  // in no chain
  };
  for (const Case& c : cases) EXPECT_EQ(rows(sql, {c.narrator}), QStringList({c.counts})) << "narrator " << c.narrator;
}

TEST_F(BuiltDatabase, CountsEachTeacherStudentLinkOncePerChain) {
  const QString sql = "SELECT occurrence_count FROM isnad_edges WHERE teacher_id = ? AND student_id = ?";
  EXPECT_EQ(rows(sql, {1, 2}), QStringList({"2"}));    // Prophet → Umar: both chains of hadith 1
  EXPECT_EQ(rows(sql, {6, 7}), QStringList({"2"}));    // Sufyan → al-Humaydi: hadith 1 and hadith 2
  EXPECT_EQ(rows(sql, {11, 12}), QStringList({"3"}));  // Abu Hurayra → Abu Salih: hadith 2 and both chains of 3
  EXPECT_EQ(rows(sql, {12, 14}), QStringList({"1"}));  // the shorter chain's link that skips al-A'mash
  EXPECT_EQ(rows(sql, {2, 1}), QStringList());         // links have a direction
  EXPECT_EQ(rows("SELECT count(*) FROM isnad_edges"), QStringList({"17"}));
}

TEST_F(BuiltDatabase, IndexesNormalisedTextThatSafeQueriesFind) {
  struct Case {
    const char* table;
    const char* query;
    QStringList rowids;
  } cases[] = {
      // Vocalised text is found by a bare query, and a bare one by a vocalised query.
      {"hadiths_fts", "إنما الأعمال بالنيات", {"1", "4"}},
      {"hadiths_fts", "الْحَيَاءُ شعبة", {"3"}},  // hadith 2 has "والحياء", another word
      {"hadiths_fts", "الحمي", {"1", "2"}},  // prefix of a word of the sanad
      {"hadiths_fts", "المسلم من سل", {"5"}},
      {"narrators_fts", "الفاروق", {"2"}},  // laqab
      {"narrators_fts", "ابو حفص", {"2"}},  // kunya, typed without hamza
      {"narrators_fts", "سليمان بن مهران", {"13"}},  // full name
      {"dictionary_fts", "الإسناد", {}},  // the article is not stripped by a plain match
      {"dictionary_fts", "اسناد", {"10"}},
      {"dictionary_fts", "سند", {"10"}},  // root
      {"dictionary_fts", "التواتر", {"11"}},  // definition
  };
  for (const Case& c : cases) {
    const QString match = buildSafeFtsQuery(QString::fromUtf8(c.query), true);
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ? ORDER BY rowid").arg(QLatin1String(c.table));
    EXPECT_EQ(rows(sql, {match}), c.rowids) << c.table << " " << c.query;
  }
}

TEST_F(BuiltDatabase, FilesGlossaryEntriesUnderTheirFirstLetter) {
  EXPECT_EQ(rows("SELECT id || ':' || letter_ar || ':' || entry_order FROM dictionary_entries ORDER BY id"),
            QStringList({"10:أ:1", "11:أ:2", "12:أ:3", "13:ش:4", "14:ح:5", "20:م:1"}));
  EXPECT_EQ(rows("SELECT id || ':' || entry_count FROM dictionaries ORDER BY id"), QStringList({"1:5", "2:1"}));
}

TEST_F(BuiltDatabase, PassesItsCheckAndCarriesPlannerStatistics) {
  EXPECT_EQ(rows("PRAGMA quick_check"), QStringList({"ok"}));
  // Planner statistics are in the file.
  EXPECT_FALSE(rows("SELECT tbl FROM sqlite_stat1 WHERE tbl = 'hadiths'").isEmpty());
  // A rollback-journal file, so that a read-only open needs no side files.
  EXPECT_EQ(rows("PRAGMA journal_mode"), QStringList({"delete"}));
}

// A label naming several numbers is found by each; the content version
// follows the written bytes: the same corpus gives the same version, an
// edited one another.
TEST_F(BuiltDatabase, FilesEveryNumberOfALabelAndStampsTheContentVersion) {
  EXPECT_EQ(rows("SELECT alias || ':' || hadith_id FROM hadith_number_aliases WHERE collection_id = 1 ORDER BY hadith_order"),
            QStringList({"1:1", "9:2", "10:5"}));
  const std::optional<qint32> version = readContentVersion(path_);
  ASSERT_TRUE(version);
  EXPECT_NE(*version, 0);
  EXPECT_EQ(rows("PRAGMA user_version"), QStringList({QString::number(*version)}));

  const QString again = dir_->filePath("again.sqlite");
  ASSERT_EQ(runBuilder({"--corpus", tinyCorpusDir(), "--out", again}).exitCode, kExitOk);
  EXPECT_EQ(readContentVersion(again), version);

  CorpusCopy edited(tinyCorpusDir());
  edited.editJson("hadiths/1-bukhari.json", [](nlohmann::json& hadiths) {
    for (auto& h : hadiths) {
      if (h["id"] == 5) h["hadith_number"] = "272, 273 b";
    }
  });
  const QString other = dir_->filePath("other.sqlite");
  ASSERT_EQ(runBuilder({"--corpus", edited.path(), "--out", other}).exitCode, kExitOk);
  EXPECT_NE(readContentVersion(other), version);
  auto otherDb = SqliteConnection::open(other, SqliteConnection::Mode::ReadOnly);
  EXPECT_EQ(column(*otherDb, "SELECT alias FROM hadith_number_aliases WHERE hadith_id = 5 ORDER BY alias"),
            QStringList({"272", "273", "273b"}));
}

TEST_F(BuiltDatabase, CopiesTheCheckedCatalogUnchanged) {
  QFile source(QDir(tinyCorpusDir()).filePath("orvane_books_catalog.json"));
  QFile copy(dir_->filePath("catalog.json"));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), source.readAll());
}

}  // namespace
