// The bundled database holds the three collections in full, with their
// standard numbers and books in order, and keeps everything the hand-made
// sample gives: its chains, trees, narrators and links.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "bundled/bundled_db.h"
#include "core/arabic_norm.h"
#include "dbbuild/dbbuild_cli.h"

namespace {

// Both sides go through normalizeArabic, so spellings that normalization brings together still
// match.
bool textContains(const QString& text, const char* phrase) {
  return normalizeArabic(text).contains(normalizeArabic(QString::fromUtf8(phrase)));
}

TEST_F(BundledDatabase, HoldsEveryCollectionWithItsBooksInOrder) {
  // Per collection: a lower bound on its hadiths, its first and last book numbers, its book count,
  // and a number that must resolve.
  const struct {
    qint64 collection;
    qint64 minHadiths;
    QList<qint64> bookNumbers;  // first and last
    qint64 bookCount;
    const char* lastNumber;
  } cases[] = {
      {1, 7000, {1, 97}, 97, "7563"},
      {2, 7400, {0, 56}, 57, "3033"},  // book 0 is the Introduction
      {3, 1896, {1, 20}, 20, "1896"},
  };
  const QList<CollectionInfo> collections = db_->getCollections();
  ASSERT_EQ(collections.size(), 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.collection);
    // Indexes by id - 1, so getCollections must return the collections in id order starting at 1.
    const CollectionInfo& info = collections[c.collection - 1];
    EXPECT_GE(info.hadith_count, c.minHadiths);
    const QList<BookInfo> books = db_->getBooks(c.collection);
    ASSERT_EQ(books.size(), c.bookCount);
    EXPECT_EQ(books.front().book_number, c.bookNumbers.front());
    EXPECT_EQ(books.back().book_number, c.bookNumbers.back());
    // Book numbers must run without gaps. For collection 2, books 0 through 56 make the 57 books
    // listed.
    for (qsizetype i = 1; i < books.size(); ++i) EXPECT_EQ(books[i].book_number, books[i - 1].book_number + 1);
    EXPECT_TRUE(db_->getHadithByCollectionAndNumber(c.collection, c.lastNumber)) << c.lastNumber;
  }
  EXPECT_EQ(collections[2].hadith_count, 1896);
  // Collection 3 is checked whole: each number from 1 to 1896 must resolve to a record that
  // carries exactly that number.
  for (int number = 1; number <= 1896; ++number) {
    const std::optional<HadithRecord> hadith = db_->getHadithByCollectionAndNumber(3, QString::number(number));
    ASSERT_TRUE(hadith && hadith->hadith_number == QString::number(number)) << "Riyad " << number;
  }
}

TEST_F(BundledDatabase, KnownHadithsHaveTheirTextAndChain) {
  const struct {
    qint64 collection;
    const char* number;
    const char* matn;
    const char* sanad;  // null: the chain is not given apart
  } cases[] = {
      {1, "1", "إنما الأعمال بالنيات", "حدثنا الحميدي"},
      {1, "7563", "كلمتان حبيبتان إلى الرحمن", nullptr},
      {2, "1907", "إنما الأعمال بالنية", nullptr},
      {3, "1", "إنما الأعمال بالنيات", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.collection) + " " + c.number);
    const std::optional<HadithRecord> hadith = db_->getHadithByCollectionAndNumber(c.collection, c.number);
    ASSERT_TRUE(hadith);
    EXPECT_TRUE(textContains(hadith->matn_ar, c.matn)) << hadith->matn_ar.left(200).toStdString();
    if (c.sanad) {
      // Only the first 40 characters are searched, so the phrase must open the chain.
      EXPECT_TRUE(textContains(hadith->sanad_ar.left(40), c.sanad)) << hadith->sanad_ar.toStdString();
    }
  }
  // The citation is compared exactly, without normalization.
  EXPECT_EQ(db_->getHadithByCollectionAndNumber(3, "1")->source_citation_ar, "متفق على صحته");
}

TEST_F(BundledDatabase, NumbersCarriedBesideTheLabelFindTheirRecord) {
  const std::optional<HadithRecord> bukhari = db_->getHadithByCollectionAndNumber(1, "273");
  ASSERT_TRUE(bukhari);
  // The record found by 273 may carry further numbers beside it, split on spaces and commas; 273
  // must be among them.
  EXPECT_TRUE(bukhari->hadith_number.split(QRegularExpression("[ ,]+")).contains("273")) << bukhari->hadith_number.toStdString();
  const std::optional<HadithRecord> muslim = db_->getHadithByCollectionAndNumber(2, "8");
  ASSERT_TRUE(muslim);
  // Looking up 8 in collection 2 must find the record labelled «8 a».
  EXPECT_EQ(muslim->hadith_number, "8 a");
}

TEST_F(BundledDatabase, EachExampleQueryFindsItsHadith) {
  const struct {
    const char* query;
    qint64 collection;
    const char* number;
  } cases[] = {
      {"إنما الأعمال بالنيات", 1, "1"}, {"لا يؤمن أحدكم", 1, "13"},       {"المسلم من سلم", 1, "10"},
      {"الحياء من الإيمان", 1, "24"},    {"من حسن إسلام المرء", 3, "67"},
  };
  for (const auto& c : cases) {
    // Searches every collection and passes if any hit has the expected collection and number,
    // wherever it ranks.
    const QList<HadithRecord> hits = db_->searchHadiths(QString::fromUtf8(c.query), std::nullopt);
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](const HadithRecord& h) {
      return h.collection_id == c.collection && h.hadith_number == QString::fromUtf8(c.number);
    })) << c.query;
  }
}

// The sample corpus built beside the bundled database: every tree, narrator
// and link it has must be on the full database too, for the same collection
// and number.
class SampleOnFullDatabase : public BundledDatabase {
 protected:
  // Builds the sample once for the whole suite with runDbBuild, into a temporary directory that is
  // deleted in TearDownTestSuite. A failing build throws, which ends the suite.
  static void SetUpTestSuite() {
    sampleDir_ = new QTemporaryDir;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int exit = runDbBuild({"--corpus", qEnvironmentVariable("VELMORA_SOURCE_DIR") + "/data/sample", "--out",
                                 samplePath()},
                                outStream, errStream);
    if (exit != kExitOk) throw std::runtime_error("cannot build the sample: " + err.toStdString());
  }
  static void TearDownTestSuite() { delete sampleDir_; }
  static QString samplePath() { return sampleDir_->filePath("sample.sqlite"); }

  // Each test opens both the bundled file and the sample afresh.
  void SetUp() override {
    BundledDatabase::SetUp();
    sample_ = OrvaneDatabase::openAtPath(samplePath());
  }

  // The full database's record for a sample hadith.
  std::optional<HadithRecord> onFull(const HadithRecord& sampleHadith) {
    // The two files are matched by collection and number, not by hadith id.
    return db_->getHadithByCollectionAndNumber(sampleHadith.collection_id, sampleHadith.hadith_number);
  }

  QList<HadithRecord> sampleHadiths() {
    QList<HadithRecord> all;
    for (const CollectionInfo& collection : sample_->getCollections()) {
      // Offset 0 only, so each book contributes its first page.
      for (const BookInfo& book : sample_->getBooks(collection.id)) all += sample_->getHadithsByBook(book.id, 0);
    }
    return all;
  }

  static inline QTemporaryDir* sampleDir_ = nullptr;
  std::unique_ptr<OrvaneDatabase> sample_;
};

TEST_F(SampleOnFullDatabase, EveryTreeIsTheSame) {
  int trees = 0;
  for (const HadithRecord& hadith : sampleHadiths()) {
    SCOPED_TRACE(hadith.collection_title_ar.toStdString() + " " + hadith.hadith_number.toStdString());
    const std::optional<IsnadTree> expected = sample_->getIsnadTree(hadith.id);
    const std::optional<HadithRecord> full = onFull(hadith);
    ASSERT_TRUE(full);
    const std::optional<IsnadTree> actual = db_->getIsnadTree(full->id);
    // A tree on one side must exist on the other. When both exist, nodes and edges must agree in
    // order, including their layout coordinates.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected) continue;
    ++trees;
    ASSERT_EQ(actual->nodes.size(), expected->nodes.size());
    for (qsizetype i = 0; i < expected->nodes.size(); ++i) {
      EXPECT_EQ(actual->nodes[i].label, expected->nodes[i].label);
      EXPECT_EQ(actual->nodes[i].nid, expected->nodes[i].nid);
      EXPECT_EQ(actual->nodes[i].x, expected->nodes[i].x);
      EXPECT_EQ(actual->nodes[i].y, expected->nodes[i].y);
    }
    ASSERT_EQ(actual->edges.size(), expected->edges.size());
    for (qsizetype i = 0; i < expected->edges.size(); ++i) {
      EXPECT_EQ(actual->edges[i].fromId, expected->edges[i].fromId);
      EXPECT_EQ(actual->edges[i].toId, expected->edges[i].toId);
    }
  }
  // The sample holds 75 trees, so the loop cannot pass by finding none.
  EXPECT_EQ(trees, 75);
}

TEST_F(SampleOnFullDatabase, EveryNarratorCompanionAndLinkIsKept) {
  for (const HadithRecord& hadith : sampleHadiths()) {
    SCOPED_TRACE(hadith.collection_title_ar.toStdString() + " " + hadith.hadith_number.toStdString());
    const std::optional<HadithRecord> full = onFull(hadith);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->primary_companion_id, hadith.primary_companion_id);
    EXPECT_EQ(full->primary_companion_name_ar, hadith.primary_companion_name_ar);
    // Links are compared by where they lead: the linked hadiths on both sides must share a
    // collection and number.
    EXPECT_EQ(full->linked_sahih_hadith_id.has_value(), hadith.linked_sahih_hadith_id.has_value());
    if (hadith.linked_sahih_hadith_id) {
      const std::optional<HadithRecord> sampleLinked = sample_->getHadithById(*hadith.linked_sahih_hadith_id);
      const std::optional<HadithRecord> fullLinked = db_->getHadithById(*full->linked_sahih_hadith_id);
      ASSERT_TRUE(sampleLinked && fullLinked);
      EXPECT_EQ(fullLinked->id, onFull(*sampleLinked)->id);
    }
  }
  auto sampleFile = SqliteConnection::open(samplePath(), SqliteConnection::Mode::ReadOnly);
  const QList<SqlRow> ids = sampleFile->query("SELECT id FROM narrators ORDER BY id");
  ASSERT_FALSE(ids.isEmpty());
  for (const SqlRow& row : ids) {
    // Narrators are looked up in the full database by the sample's id, so both files must give a
    // narrator the same id.
    const NarratorRecord narrator = *sample_->getNarratorById(row.at(0).asInteger());
    const std::optional<NarratorRecord> full = db_->getNarratorById(narrator.id);
    ASSERT_TRUE(full) << narrator.id;
    EXPECT_EQ(full->display_name_ar, narrator.display_name_ar);
    // The full corpus reads chains for every record: a narrator of the sample
    // has at least its hadiths, teachers and students there.
    EXPECT_GE(full->hadith_count_total, narrator.hadith_count_total);
    EXPECT_GE(db_->getNarratorTeachers(narrator.id).size(), sample_->getNarratorTeachers(narrator.id).size());
    EXPECT_GE(db_->getNarratorStudents(narrator.id).size(), sample_->getNarratorStudents(narrator.id).size());
  }
}

}  // namespace
