// A record labelled with several numbers or a variant letter is found by each
// number it carries, as the explorer's number field asks for it.
#include <gtest/gtest.h>

#include "data/hadith_number_aliases.h"
#include "support/fixture_db.h"

namespace {

// Each label expands to its bare numbers, each followed by its lettered forms. A letter applies to
// every number in the label: "1697/1698 a" gives 1697, 1697a, 1698, 1698a. A letter range is
// spelled out, so "546 b-d" adds b, c and d. A numeric range lists every number between its ends,
// so "5709-5712" gives four keys.
TEST(HadithNumberAliases, EachNumberAloneAndWithItsLetter) {
  const struct {
    const char* label;
    QStringList keys;
  } cases[] = {
      {"1", {"1"}},
      {"272, 273", {"272", "273"}},
      {"402b", {"402", "402b"}},
      {"8 a", {"8", "8a"}},
      {"546 b-d", {"546", "546b", "546c", "546d"}},
      {"8 a, b", {"8", "8a", "8b"}},
      {"1697/1698 a", {"1697", "1697a", "1698", "1698a"}},
      {"5709-5712", {"5709", "5710", "5711", "5712"}},
      {"1211 ah", {"1211", "1211ah"}},
      // Not of the pattern: found by its exact text only.
      {"مقدمة 9", {}},
      {"151 a (2)", {}},
      {"9-3", {}},
      {"1-900", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // Streaming the label names the failing case in the gtest message.
    EXPECT_EQ(hadithNumberAliases(QString::fromUtf8(c.label)), c.keys) << c.label;
  }
}

// Typed input is trimmed, lowercased and stripped of the space between number and letter.
// Arabic-Indic and Extended Arabic-Indic digits become ASCII, so "۸ b" becomes "8b".
TEST(HadithNumberAliases, TypedNumbersTakeTheKeyForm) {
  EXPECT_EQ(hadithNumberLookupKey(" 8 A "), "8a");
  EXPECT_EQ(hadithNumberLookupKey("٢٧٣"), "273");
  EXPECT_EQ(hadithNumberLookupKey("۸ b"), "8b");
}

// Each hadith is added unindexed, and its alias rows are inserted here from hadithNumberAliases.
// The lookup therefore sees exactly the keys the first test pins.
class NumberLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.addCollection({.id = 1});
    fixture.addCollection({.id = 2, .slug = "muslim"});
    fixture.addBook({.id = 1, .collection_id = 1});
    fixture.addBook({.id = 2, .collection_id = 2});
    add(10, 1, 1, "272, 273", 10);
    add(11, 1, 1, "8 b", 12);
    add(12, 1, 1, "8 a", 11);  // first in reading order, though added later
    add(20, 2, 2, "273", 1);
  }

  void add(qint64 id, qint64 collection, qint64 book, const QString& label, qint64 order) {
    fixture.addHadith({.id = id, .collection_id = collection, .book_id = book, .hadith_number = label,
                       .hadith_order = order, .indexed = false});
    // A label outside the pattern gets no alias rows, so it can only be found by its exact text.
    for (const QString& key : hadithNumberAliases(label)) {
      fixture.exec("INSERT INTO hadith_number_aliases (collection_id, alias, hadith_order, hadith_id) VALUES (?, ?, ?, ?)",
                   {collection, key, order, id});
    }
  }

  FixtureDb fixture;
};

// "8" matches hadiths 11 and 12 through their aliases; 12 wins by its lower hadith_order. "27"
// misses because aliases match whole keys, not prefixes, and "8" in collection 2 misses because
// aliases are kept per collection.
TEST_F(NumberLookup, ExactLabelFirstThenAnyNumberTheLabelCarries) {
  const struct {
    qint64 collection;
    const char* number;
    std::optional<qint64> expected;
  } cases[] = {
      {1, "272, 273", 10}, {1, "272", 10}, {1, "273", 10}, {2, "273", 20},
      {1, "8", 12},  // the first variant in reading order
      {1, "8 b", 11}, {1, "8B", 11}, {1, "٨", 12},
      {1, "274", std::nullopt}, {1, "27", std::nullopt}, {2, "8", std::nullopt},
  };
  auto db = fixture.open();
  for (const auto& c : cases) {
    const std::optional<HadithRecord> hadith = db->getHadithByCollectionAndNumber(c.collection, QString::fromUtf8(c.number));
    EXPECT_EQ(hadith ? std::optional<qint64>(hadith->id) : std::nullopt, c.expected)
        << c.collection << " / '" << c.number << "'";
  }
}

}  // namespace
