/*
 * Tests the database's dictionary queries on small fixture databases built per test. It covers
 * letter counts in alphabet order, paging of a letter's entries by sixty, the search's successive
 * attempts with their merged order and statement counts, row type errors naming the column, and
 * the light prefix stripper. Each test adds dictionaries and entries to a FixtureDb, opens it and
 * calls the query methods directly.
 */
#include <gtest/gtest.h>

#include "data/light_prefixes.h"
#include "support/fixture_db.h"

namespace {

QList<qint64> idsOf(const QList<DictionaryEntry>& entries) {
  QList<qint64> ids;
  for (const DictionaryEntry& e : entries) ids.append(e.id);
  return ids;
}

// Formats each count as "letter:count", so order and counts are checked in one comparison.
QStringList lettersOf(const QList<DictionaryLetterCount>& counts) {
  QStringList letters;
  for (const DictionaryLetterCount& c : counts) letters.append(c.letter + ":" + QString::number(c.count));
  return letters;
}

// Across both dictionaries this gives أ 1, ب 2 and ي 3 in alphabet order, then the letters outside
// the alphabet. Dictionary 1 alone holds ب 1, ي 2 and ا 1. Dictionary 3 does not exist and gives
// an empty list.
TEST(DictionaryLetters, AlphabetOrderThenLettersOutsideIt) {
  FixtureDb fixture;
  fixture.addDictionary({.id = 2, .slug = "nihaya", .author_death_hijri = 606, .entry_count = 9});
  fixture.addDictionary({.id = 1});
  const struct {
    qint64 dictionary;
    const char* letter;
  } entries[] = {{1, "ي"}, {1, "ب"}, {2, "ب"}, {1, "ا"}, {2, "أ"}, {2, "ء"}, {1, "ي"}, {2, "ي"}};
  qint64 id = 0;
  for (const auto& e : entries) fixture.addEntry({.id = ++id, .dictionary_id = e.dictionary, .letter_ar = e.letter});
  auto db = fixture.open();

  EXPECT_EQ(lettersOf(db->getDictionaryLetters(std::nullopt)),
            (QStringList{"أ:1", "ب:2", "ي:3", "ء:1", "ا:1"}));
  EXPECT_EQ(lettersOf(db->getDictionaryLetters(1)), (QStringList{"ب:1", "ي:2", "ا:1"}));
  EXPECT_EQ(lettersOf(db->getDictionaryLetters(3)), QStringList{});

  // Dictionary 1 is listed first even though it was added second. Having no death year, it reads
  // back as nullopt.
  const QList<DictionaryInfo> dictionaries = db->getDictionaries();
  ASSERT_EQ(dictionaries.size(), 2);
  EXPECT_EQ(dictionaries[0].id, 1);
  EXPECT_EQ(dictionaries[0].author_death_hijri, std::nullopt);
  EXPECT_EQ(dictionaries[1].slug, "nihaya");
  EXPECT_EQ(dictionaries[1].author_death_hijri, 606);
  EXPECT_EQ(dictionaries[1].entry_count, 9);
}

// Bare alef U+0627 is absent from the alphabet, which is why ا sorts after the alphabet's letters
// in the counts above.
TEST(DictionaryLetters, AlphabetStartsWithHamzatedAlefAndHas28Letters) {
  const QList<QString>& alphabet = dictionaryAlphabet();
  ASSERT_EQ(alphabet.size(), 28);
  EXPECT_EQ(alphabet.first(), QString(QChar(0x0623)));
  EXPECT_EQ(alphabet.last(), QString(QChar(0x064A)));
  EXPECT_FALSE(alphabet.contains(QString(QChar(0x0627))));
}

// Dictionary 1's 31 entries come before dictionary 2's 30. Within each dictionary entry_order
// rises as ids fall, giving ids 230 down to 200, then 129 down to 100. The first page of 60 ends
// at id 101, so the second page holds only 100.
TEST(DictionaryLetterPages, PagedBySixtyInDictionaryThenEntryOrder) {
  FixtureDb fixture;
  fixture.addDictionary({.id = 1});
  fixture.addDictionary({.id = 2, .slug = "second"});
  // 61 entries under ح: ids and entry orders run against the expected order.
  for (qint64 i = 0; i < 30; ++i) fixture.addEntry({.id = 100 + i, .dictionary_id = 2, .letter_ar = "ح", .entry_order = 30 - i});
  for (qint64 i = 0; i < 31; ++i) fixture.addEntry({.id = 200 + i, .dictionary_id = 1, .letter_ar = "ح", .entry_order = 31 - i});
  for (qint64 i = 0; i < 60; ++i) fixture.addEntry({.id = 300 + i, .dictionary_id = 1, .letter_ar = "خ"});
  auto db = fixture.open();

  QList<qint64> expected;
  for (qint64 i = 30; i >= 0; --i) expected.append(200 + i);
  for (qint64 i = 29; i >= 0; --i) expected.append(100 + i);
  const QList<DictionaryEntry> first = db->getDictionaryEntriesByLetter("ح", std::nullopt, 0);
  const QList<DictionaryEntry> second = db->getDictionaryEntriesByLetter("ح", std::nullopt, 60);
  EXPECT_EQ(idsOf(first) + idsOf(second), expected);
  EXPECT_EQ(second.size(), 1);
  EXPECT_EQ(first.first().dictionary_slug, "gharib");
  EXPECT_EQ(second.first().dictionary_slug, "second");

  // Entry 129 has entry_order 1, so it leads dictionary 2.
  EXPECT_EQ(idsOf(db->getDictionaryEntriesByLetter("ح", 2, 0)).first(), 129);
  EXPECT_EQ(db->getDictionaryEntriesByLetter("ح", 2, 0).size(), 30);
  // Exactly 60 entries fill one page, and offset 60 returns none.
  EXPECT_EQ(db->getDictionaryEntriesByLetter("خ", std::nullopt, 0).size(), 60);
  EXPECT_TRUE(db->getDictionaryEntriesByLetter("خ", std::nullopt, 60).isEmpty());
  EXPECT_TRUE(db->getDictionaryEntriesByLetter("ا", std::nullopt, 0).isEmpty()) << "letters compare exactly";
}

// Entries without dictionary_id land in dictionary 1, as the filtered case below shows. Entry 6
// alone is in dictionary 2. Ids are added out of order (8 before 4).
class DictionarySearch : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.addDictionary({.id = 1});
    fixture.addDictionary({.id = 2, .slug = "second"});
    fixture.addEntry({.id = 1, .headword_ar = "نيات", .definition_ar = "القصد و العزم"});
    fixture.addEntry({.id = 2, .headword_ar = "صلاة", .definition_ar = "الدعاء"});
    fixture.addEntry({.id = 8, .headword_ar = "عبادة", .definition_ar = "والصلاة هي صلاة"});
    fixture.addEntry({.id = 4, .headword_ar = "سند", .definition_ar = "حديثه مرفوع"});
    fixture.addEntry({.id = 5, .headword_ar = "متن", .definition_ar = "حديث"});
    fixture.addEntry({.id = 6, .dictionary_id = 2, .headword_ar = "حديث", .root_ar = "حدث", .definition_ar = "خبر"});
    db = fixture.open();
  }

  FixtureDb fixture;
  std::unique_ptr<OrvaneDatabase> db;
};

TEST_F(DictionarySearch, AttemptsAndMergedOrder) {
  struct Case {
    QString query;
    std::optional<qint64> dictionary;
    QList<qint64> expected;
    qint64 statements;
  };
  // The delta in statementCount shows which attempts ran. Empty, blank or non-Arabic queries run
  // none. In these cases a whole-word retry follows only an attempt with no hits, and a stripped
  // attempt runs only when stripping changes the query. A hit found again keeps its first place.
  const Case cases[] = {
      {"", std::nullopt, {}, 0},
      {"   ", std::nullopt, {}, 0},
      {"hadith", std::nullopt, {}, 0},
      {"حديث", std::nullopt, {6, 5, 4}, 1},   // 3 prefix hits: nothing else runs
      {"حديث", 1, {5, 4}, 1},                 // 2 hits: no whole-word retry; stripping changes nothing
      {"والصلاة", std::nullopt, {8, 2}, 2},   // stripped form finds 8 again (kept in place) and adds 2
      {"بالنيات", std::nullopt, {1}, 3},      // prefix, whole word, then stripped
      {"بالنيات و", std::nullopt, {1}, 2},    // one-letter last word: no whole-word form
      {"زكاة", std::nullopt, {}, 2},          // nothing, and nothing to strip
  };
  for (const Case& c : cases) {
    // Taking the difference isolates each search from statements already run on the same
    // connection.
    const qint64 before = db->statementCount();
    EXPECT_EQ(idsOf(db->searchDictionary(c.query, c.dictionary)), c.expected) << c.query.toStdString();
    EXPECT_EQ(db->statementCount() - before, c.statements) << c.query.toStdString();
  }
}

// The slug and title come from the entry's dictionary, and root_ar is nullopt when no root was
// stored.
TEST_F(DictionarySearch, EntryCarriesItsDictionaryAndOptionalRoot) {
  const QList<DictionaryEntry> hits = db->searchDictionary("حديث", 2);
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0].dictionary_slug, "second");
  EXPECT_EQ(hits[0].dictionary_title_ar, "غريب الحديث");
  EXPECT_EQ(hits[0].root_ar, "حدث");
  EXPECT_EQ(db->searchDictionary("متن", std::nullopt).first().root_ar, std::nullopt);
}

// The first attempt finds only entry 1. The stripped form then matches the 79 others, and the
// merged list is cut to 60 with entry 1 kept first.
TEST(DictionarySearchCap, SixtyReturnedWithFirstAttemptHitsFirst) {
  FixtureDb fixture;
  fixture.addDictionary({});
  fixture.addEntry({.id = 1, .headword_ar = "والبيع"});
  for (qint64 id = 2; id <= 80; ++id) fixture.addEntry({.id = id, .headword_ar = "بيع"});
  auto db = fixture.open();
  const QList<DictionaryEntry> hits = db->searchDictionary("والبيع", std::nullopt);
  ASSERT_EQ(hits.size(), 60);
  EXPECT_EQ(hits.first().id, 1);
}

// The expected message needs '3' to stay stored as TEXT. The message names the table and column
// and the expected and actual types.
TEST(DictionaryRowTypes, DamagedEntryFailsTheListWithTheColumnNamed) {
  FixtureDb fixture;
  fixture.addDictionary({});
  fixture.addEntry({.id = 1});
  fixture.removeColumnAffinity("dictionary_entries");
  fixture.exec("UPDATE dictionary_entries SET entry_order = '3'");
  auto db = fixture.open();
  try {
    db->getDictionaryEntriesByLetter("أ", std::nullopt, 0);
    FAIL() << "no type error";
  } catch (const RowTypeError& error) {
    EXPECT_STREQ(error.what(), "dictionary_entries.entry_order: expected INTEGER, got TEXT");
  }
  // With the type repaired, a NULL letter makes the letters query throw as well.
  fixture.exec("UPDATE dictionary_entries SET entry_order = 3, letter_ar = NULL");
  EXPECT_THROW(db->getDictionaryLetters(std::nullopt), RowTypeError);
}

// Returns nullopt when nothing would change or too little would remain, as with "ال", "بال" and
// "وجد", and for empty or non-Arabic input. The result can also differ beyond the removed prefix,
// as in the second case, and each word of a phrase is stripped separately.
TEST(LightPrefixes, OneArticleOrOneLetterPerWord) {
  const struct {
    const char* input;
    std::optional<QString> expected;
  } cases[] = {
      {"بالنيات", "نيات"},   {"والصلاة", "صلاه"}, {"للناس", "ناس"},   {"الله", "له"},
      {"ال", std::nullopt},  {"بال", std::nullopt}, {"والد", "الد"},   {"يصلي", "صلي"},
      {"وجد", std::nullopt}, {"الصلاة والزكاة", "صلاه زكاه"},          {"", std::nullopt},
      {"كتاب الله", "كتاب له"}, {"hello", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(stripLightArabicPrefixes(c.input), c.expected) << c.input;
}

}  // namespace
