/*
 * Exercises the hadith, collection and book queries against small FixtureDb databases. Each test
 * fills a fixture with add* calls before open(), then queries the returned database. Some tests
 * read statementCount() before and after a call to prove that certain inputs run no SQL. Cases
 * cover ordering by id, book number or hadith_order, optional columns mapping to std::nullopt,
 * hadiths whose book row is absent, paging by offset, and stored values of the wrong type, which
 * make a whole list throw RowTypeError naming the column.
 */
#include <gtest/gtest.h>

#include "support/fixture_db.h"

namespace {

// Keeps ids in result order so whole lists can be compared at once.
QList<qint64> idsOf(const QList<HadithRecord>& hadiths) {
  QList<qint64> ids;
  for (const HadithRecord& h : hadiths) ids.append(h.id);
  return ids;
}

// Two collections, three books; the first collection's hadiths are stored in
// an order that differs from their reading order.
class HadithQueries : public ::testing::Test {
 protected:
  // Collections and books are inserted out of id order, so the queries have to do the sorting.
  // Hadith 4 names companion 999, which has no narrator row, so its companion name comes back
  // empty.
  void SetUp() override {
    fixture.addCollection({.id = 2, .slug = "muslim", .title_ar = "صحيح مسلم", .has_full_isnad = 2});
    fixture.addCollection({.id = 1, .slug = "bukhari", .title_ar = "صحيح البخاري", .author_death_hijri = 256});
    fixture.addBook({.id = 12, .collection_id = 1, .book_number = 2, .title_ar = "كتاب الإيمان"});
    fixture.addBook({.id = 11, .collection_id = 1, .book_number = 1, .title_ar = "كتاب بدء الوحي",
                     .first_hadith_number = "1", .last_hadith_number = "7"});
    fixture.addBook({.id = 21, .collection_id = 2, .book_number = 1, .title_ar = "كتاب الطهارة"});
    fixture.addNarrator({.id = 50, .display_name_ar = "عمر بن الخطاب", .grade_tier = "sahabi"});
    fixture.addHadith({.id = 5, .collection_id = 2, .book_id = 21, .hadith_number = "7", .hadith_order = 1});
    fixture.addHadith({.id = 3, .collection_id = 1, .book_id = 11, .hadith_number = "7", .hadith_order = 9,
                       .primary_companion_id = 50, .source_citation_ar = "رواه البخاري"});
    fixture.addHadith({.id = 4, .collection_id = 1, .book_id = 11, .hadith_number = "8", .hadith_order = 2,
                       .primary_companion_id = 999, .linked_sahih_hadith_id = 5});
  }

  FixtureDb fixture;
};

TEST_F(HadithQueries, CollectionsAreOrderedByIdAndMapped) {
  const QList<CollectionInfo> collections = fixture.open()->getCollections();
  ASSERT_EQ(collections.size(), 2);
  EXPECT_EQ(collections[0].id, 1);
  EXPECT_EQ(collections[0].author_death_hijri, 256);
  EXPECT_TRUE(collections[0].has_full_isnad);
  EXPECT_EQ(collections[1].id, 2);
  EXPECT_EQ(collections[1].author_death_hijri, std::nullopt);
  EXPECT_FALSE(collections[1].has_full_isnad) << "only 1 means true";
}

TEST_F(HadithQueries, BooksOfOneCollectionInBookNumberOrder) {
  const QList<BookInfo> books = fixture.open()->getBooks(1);
  ASSERT_EQ(books.size(), 2);
  EXPECT_EQ(books[0].id, 11);
  EXPECT_EQ(books[0].first_hadith_number, "1");
  EXPECT_EQ(books[1].id, 12);
  EXPECT_EQ(books[1].first_hadith_number, std::nullopt);
}

TEST_F(HadithQueries, HadithRecordCarriesTitlesAndCompanionFromCache) {
  auto db = fixture.open();
  const std::optional<HadithRecord> hadith = db->getHadithById(3);
  ASSERT_TRUE(hadith);
  EXPECT_EQ(hadith->collection_slug, "bukhari");
  EXPECT_EQ(hadith->collection_title_ar, "صحيح البخاري");
  EXPECT_EQ(hadith->book_title_ar, "كتاب بدء الوحي");
  EXPECT_EQ(hadith->primary_companion_name_ar, "عمر بن الخطاب");
  EXPECT_EQ(hadith->source_citation_ar, "رواه البخاري");
  // The reference joins the collection title, the hadith number and the book title in parentheses.
  EXPECT_EQ(hadith->formattedReference(), "صحيح البخاري — حديث رقم 7 (كتاب بدء الوحي)");

  const std::optional<HadithRecord> unknownCompanion = db->getHadithById(4);
  ASSERT_TRUE(unknownCompanion);
  EXPECT_EQ(unknownCompanion->primary_companion_id, 999);
  // The companion id is kept although no narrator supplies its name.
  EXPECT_EQ(unknownCompanion->primary_companion_name_ar, std::nullopt);
  EXPECT_EQ(unknownCompanion->linked_sahih_hadith_id, 5);

  EXPECT_FALSE(db->getHadithById(77));
}

TEST_F(HadithQueries, HadithWithoutItsBookRowIsNeverListed) {
  // Book 99 does not exist.
  fixture.addHadith({.id = 6, .collection_id = 1, .book_id = 99});
  auto db = fixture.open();
  // Both the single lookup and the list drop hadith 6 without raising an error.
  EXPECT_FALSE(db->getHadithById(6));
  EXPECT_EQ(idsOf(db->getHadithsByIds({6, 3})), QList<qint64>{3});
}

TEST_F(HadithQueries, ByIdsFollowsCorpusOrderNotRequestOrder) {
  auto db = fixture.open();
  // Hadith 5 has hadith_order 1 yet comes last, so collection comes before reading order: 4 (order
  // 2) and 3 (order 9) in collection 1, then 5 in collection 2.
  EXPECT_EQ(idsOf(db->getHadithsByIds({5, 3, 4})), (QList<qint64>{4, 3, 5}));
  EXPECT_EQ(idsOf(db->getHadithsByIds({5, 5, 404})), QList<qint64>{5}) << "duplicates once, unknown ids omitted";

  const qint64 before = db->statementCount();
  // An empty id list returns at once without preparing a statement.
  EXPECT_TRUE(db->getHadithsByIds({}).isEmpty());
  EXPECT_EQ(db->statementCount(), before);
}

TEST_F(HadithQueries, ByIdsListsMoreIdsThanOneStatementCanBind) {
  // Past SQLite's cap on a statement's parameters (250,000 in Debian's
  // build): known ids at both ends, one of them repeated far apart.
  QList<qint64> ids{5};
  // Adds 250,000 unknown ids, 1000 up to 250999, after the leading 5; with the three appended ids
  // the list holds 250,004.
  for (qint64 id = 1000; ids.size() < 250001; ++id) ids.append(id);
  ids << 3 << 4 << 5;
  auto db = fixture.open();
  // The long list must give the same answer as a short one: corpus order, 5 once, unknown ids
  // dropped.
  EXPECT_EQ(idsOf(db->getHadithsByIds(ids)), (QList<qint64>{4, 3, 5}));
}

TEST_F(HadithQueries, ByCollectionAndNumberComparesTrimmedTextExactly) {
  struct Case {
    qint64 collection;
    QString number;
    std::optional<qint64> expected;
  };
  const Case cases[] = {
      {1, "7", 3}, {1, "  7\t", 3}, {2, "7", 5}, {1, "07", std::nullopt}, {1, "7a", std::nullopt}, {3, "7", std::nullopt},
  };
  auto db = fixture.open();
  for (const Case& c : cases) {
    const std::optional<HadithRecord> hadith = db->getHadithByCollectionAndNumber(c.collection, c.number);
    EXPECT_EQ(hadith ? std::optional<qint64>(hadith->id) : std::nullopt, c.expected)
        << c.collection << " / '" << c.number.toStdString() << "'";
  }

  const qint64 before = db->statementCount();
  // A number that is blank after trimming returns nullopt before any query runs.
  EXPECT_FALSE(db->getHadithByCollectionAndNumber(1, "   "));
  EXPECT_EQ(db->statementCount(), before) << "a blank number runs no query";
}

TEST_F(HadithQueries, FirstHadithWithATreeIsTheEarliestInReadingOrder) {
  // Trees are added for hadiths 3 and 6 only.
  fixture.addHadith({.id = 6, .collection_id = 1, .book_id = 12, .hadith_number = "9", .hadith_order = 5});
  fixture.addTree(3, "{}");  // reading order 9
  fixture.addTree(6, "{}");  // reading order 5
  auto db = fixture.open();
  const std::optional<HadithRecord> bukhari = db->getFirstHadithWithTree(1);
  ASSERT_TRUE(bukhari);
  EXPECT_EQ(bukhari->id, 6);  // hadith 4 comes first but has no tree
  // Collection 2 has no tree at all, so nothing is returned.
  EXPECT_FALSE(db->getFirstHadithWithTree(2));
}

// Book 1 holds 130 hadiths with ids 999 down to 870. Book 2 holds one more, which must never show
// up in book 1's pages.
TEST(HadithPaging, BookOf130HadithsGivesPagesOf60And60And10InReadingOrder) {
  FixtureDb fixture;
  fixture.addCollection({});
  fixture.addBook({.id = 1});
  fixture.addBook({.id = 2, .book_number = 2});
  // Ids run against the reading order, so only hadith_order can produce it.
  for (qint64 i = 1; i <= 130; ++i) fixture.addHadith({.id = 1000 - i, .book_id = 1, .hadith_order = i, .indexed = false});
  // With hadith_order 0 this row would lead the first page if the book filter were missing.
  fixture.addHadith({.id = 5000, .book_id = 2, .hadith_order = 0, .indexed = false});
  auto db = fixture.open();

  QList<qint64> seen;
  for (qint64 offset : {0, 60, 120}) seen += idsOf(db->getHadithsByBook(1, offset));
  ASSERT_EQ(seen.size(), 130);
  // Reading position i holds id 1000-(i+1), so 999-i.
  for (qint64 i = 0; i < 130; ++i) EXPECT_EQ(seen[i], 999 - i);

  EXPECT_EQ(db->getHadithsByBook(1, 0).size(), 60);
  EXPECT_EQ(db->getHadithsByBook(1, 120).size(), 10);
  // An offset equal to the hadith count gives an empty page.
  EXPECT_TRUE(db->getHadithsByBook(1, 130).isEmpty());
}

// Damaged rows: a value of the wrong storage class or a NULL in a required
// column fails the whole list, and the message names the column.
TEST(HadithRowTypes, DamagedRowFailsEveryListHoldingItWithTheColumnNamed) {
  // Each message has the form table.column: expected class, got class; "or NULL" marks a column
  // that may be NULL.
  struct Case {
    const char* column;
    SqlParam value;
    const char* message;
  };
  const Case cases[] = {
      {"hadith_number", qint64(7), "hadiths.hadith_number: expected TEXT, got INTEGER"},
      {"matn_ar", nullptr, "hadiths.matn_ar: expected TEXT, got NULL"},
      {"hadith_order", "first", "hadiths.hadith_order: expected INTEGER, got TEXT"},
      {"has_tashkil", 1.0 / 3, "hadiths.has_tashkil: expected INTEGER, got REAL"},
      {"source_citation_ar", qint64(3), "hadiths.source_citation_ar: expected TEXT or NULL, got INTEGER"},
      {"linked_sahih_hadith_id", "2", "hadiths.linked_sahih_hadith_id: expected INTEGER or NULL, got TEXT"},
  };
  // Each case builds a fresh fixture with two sound hadiths sharing one text, both linked to
  // narrator 9, then damages hadith 2 only.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    FixtureDb fixture;
    fixture.addCollection({});
    fixture.addBook({});
    fixture.addNarrator({.id = 9});
    fixture.addHadith({.id = 1, .matn_ar = "إنما الأعمال بالنيات"});
    fixture.addHadith({.id = 2, .matn_ar = "إنما الأعمال بالنيات"});
    fixture.addNarratorHadith(9, 1, 1);
    fixture.addNarratorHadith(9, 2, 1);
    // Runs before the UPDATE so the written value keeps the storage class the message names,
    // instead of being converted by the column's declared type.
    fixture.removeColumnAffinity("hadiths");
    fixture.exec(QString("UPDATE hadiths SET %1 = ? WHERE id = 2").arg(c.column), {c.value});
    auto db = fixture.open();

    // Each of these five reads reaches hadith 2, by book, by id, by id list, by search and by
    // narrator, and each must throw the same message.
    const std::function<void()> lists[] = {
        [&] { db->getHadithsByBook(1, 0); },
        [&] { db->getHadithById(2); },
        [&] { db->getHadithsByIds({1, 2}); },
        [&] { db->searchHadiths("الأعمال", std::nullopt); },
        [&] { db->getNarratorHadiths(9, std::nullopt); },
    };
    for (const auto& list : lists) {
      try {
        list();
        // Reached only when the read returned normally.
        ADD_FAILURE() << "no type error";
      } catch (const RowTypeError& error) {
        EXPECT_STREQ(error.what(), c.message);
      }
    }
    // Hadith 1 still reads, so the failure is tied to the damaged row and not to the table.
    EXPECT_TRUE(db->getHadithById(1)) << "the sound row still maps";
  }
}

// With the books table gone, getBooks throws SqliteError carrying SQLite's own message text.
TEST(HadithQueryErrors, MissingTableRaisesTheLibraryMessage) {
  FixtureDb fixture;
  fixture.exec("DROP TABLE books");
  auto db = fixture.open();
  try {
    db->getBooks(1);
    FAIL() << "no error";
  } catch (const SqliteError& error) {
    EXPECT_NE(std::string(error.what()).find("no such table: books"), std::string::npos) << error.what();
  }
}

}  // namespace
