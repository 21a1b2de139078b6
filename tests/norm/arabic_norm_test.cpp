/*
 * Checks the Arabic text helpers behind search. Normalisation folds spelling variants and drops
 * what is not an Arabic letter or plain digit. The full-text query is built from it with an
 * optional star on the last word. Diacritic stripping keeps letters as written, and a shown text
 * is split into highlighted and plain runs for a query. Most cases are parameterised tables whose
 * rows are named by their name field, so a failing row is reported by name.
 */
#include "core/arabic_norm.h"
#include "norm/printers.h"

#include <gtest/gtest.h>

namespace {

// Builds a QString from a null-terminated UTF-16 literal, so the tables can hold Arabic and raw
// code units such as a lone surrogate.
QString text(const char16_t* units) { return QString::fromUtf16(units); }

struct NormalisationCase {
  const char* name;
  const char16_t* input;
  const char16_t* normalized;
  const char16_t* prefixQuery;  // buildSafeFtsQuery(input, true)
  // Lets gtest print a failing row by its name instead of its bytes.
  friend void PrintTo(const NormalisationCase& c, std::ostream* out) { *out << c.name; }
};

class NormalisationTable : public testing::TestWithParam<NormalisationCase> {};

// The whole-word query must equal the normalised text. The prefix query adds a star only to a last
// word of two or more letters: «من» gains one, while «ب» and the trailing «و» do not.
TEST_P(NormalisationTable, NormalisesAndBuildsMatchExpression) {
  const NormalisationCase& c = GetParam();
  EXPECT_EQ(normalizeArabic(text(c.input)), text(c.normalized));
  EXPECT_EQ(buildSafeFtsQuery(text(c.input), true), text(c.prefixQuery));
  EXPECT_EQ(buildSafeFtsQuery(text(c.input), false), text(c.normalized));
}

// The rows trace the folding. Teh marbuta becomes heh, alef maksura becomes yeh, and hamza
// carriers lose the hamza while a lone hamza stays. Latin letters and extended digits vanish. A
// zero-width non-joiner, a keheh or any surrogate splits a word in two.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalisationTable,
    testing::Values(
        NormalisationCase{"Empty", u"", u"", u""},
        NormalisationCase{"HamzaAlefs", u"إنما الأعمال بالنيات", u"انما الاعمال بالنيات",
                          u"انما الاعمال بالنيات*"},
        NormalisationCase{"FullyVocalised", u"إِنَّمَا الْأَعْمَالُ بِالنِّيَّاتِ",
                          u"انما الاعمال بالنيات", u"انما الاعمال بالنيات*"},
        NormalisationCase{"TehMarbuta", u"صلاة", u"صلاه", u"صلاه*"},
        NormalisationCase{"HamzaOnAlefAndTehMarbuta", u"مسألة", u"مساله", u"مساله*"},
        NormalisationCase{"AlefMaksura", u"موسى", u"موسي", u"موسي*"},
        NormalisationCase{"YehWithHamza", u"سُئِلَ", u"سيل", u"سيل*"},
        NormalisationCase{"WawWithHamza", u"مُؤْمِن", u"مومن", u"مومن*"},
        NormalisationCase{"AlefWasla", u"ٱلله", u"الله", u"الله*"},
        NormalisationCase{"Tatweel", u"الـــلـه", u"الله", u"الله*"},
        NormalisationCase{"ArabicIndicDigits", u"حديث ١٢٣", u"حديث 123", u"حديث 123*"},
        NormalisationCase{"Punctuation", u"قال: «نعم»", u"قال نعم", u"قال نعم*"},
        NormalisationCase{"LatinOnly", u"hello", u"", u""},
        NormalisationCase{"OneLetterLastToken", u"من و", u"من و", u"من و"},
        NormalisationCase{"TwoLetterWord", u"من", u"من", u"من*"},
        NormalisationCase{"OneLetterWord", u"ب", u"ب", u"ب"},
        NormalisationCase{"MixedWhitespace", u" \t حديث  \n\r\u00A0صحيح\u3000\uFEFF ",
                          u"حديث صحيح", u"حديث صحيح*"},
        NormalisationCase{"ZeroWidthNonJoinerSplits", u"كتا\u200Cبه", u"كتا به", u"كتا به*"},
        NormalisationCase{"ExtendedArabicIndicDigits", u"۱۲", u"", u""},
        NormalisationCase{"KehehSplits", u"مشکاة", u"مش اه", u"مش اه*"},
        NormalisationCase{"LoneHamzaKept", u"سماء", u"سماء", u"سماء*"},
        NormalisationCase{"SurrogatePairSplits", u"كتب😀قرأ", u"كتب قرا", u"كتب قرا*"},
        NormalisationCase{"LoneSurrogateSplits", u"كتب\xD800قرأ", u"كتب قرا", u"كتب قرا*"}),
    [](const testing::TestParamInfo<NormalisationCase>& info) { return std::string(info.param.name); });

TEST(StripTashkil, DropsOnlyDiacriticsAndTatweel) {
  // Only marks go: the colon and guillemets stay, which normalizeArabic would drop.
  EXPECT_EQ(stripTashkil(text(u"قالَ: «نعمْ»")), text(u"قال: «نعم»"));
  // Folding letters, Latin and digits stay; Quranic marks and superscript alef go.
  EXPECT_EQ(stripTashkil(text(u"أَحْـمَدُ ٱلرَّحْمَٰنِ ۖ ٣ x")), text(u"أحمد ٱلرحمن  ٣ x"));
  // An empty input stays empty.
  EXPECT_EQ(stripTashkil(QString()), QString());
}

// Each folded word is kept once, in first-seen order, and the number of distinct words is capped,
// so a pasted page stays a short query.
TEST(SafeFtsQuery, KeepsEachWordOnceAndCapsAPastedPage) {
  QString page;
  // Four thousand copies of three words shrink to those three, plus the last word again with its
  // star.
  for (int i = 0; i < 4000; ++i) page += QStringLiteral("قال رسول الله ");
  QString distinct;  // words 1 … 100, more distinct words than any real query
  for (int i = 1; i <= 100; ++i) distinct += QString::number(i) + u' ';
  QString firstSixtyThree;
  // With 100 distinct words, the first 63 are kept and the last slot goes to the final typed word,
  // 100.
  for (int i = 1; i <= 63; ++i) firstSixtyThree += QString::number(i) + u' ';

  const struct {
    const char* name;
    QString input;
    bool prefix;
    QString expected;
  } cases[] = {
      // The typed last word keeps its prefix term even when it also came earlier.
      {"repeated words", text(u"قال قال رسول قال"), true, text(u"قال رسول قال*")},
      {"repeated words, whole", text(u"قال قال رسول قال"), false, text(u"قال رسول")},
      {"repeated one-letter last word", text(u"و قال و"), true, text(u"و قال")},
      {"folded spellings are one word", text(u"الصلاة الصلاه صلاة"), false, text(u"الصلاه صلاه")},
      {"pasted page", page, true, text(u"قال رسول الله الله*")},
      {"more than 64 distinct words", distinct, true, firstSixtyThree + QStringLiteral("100*")},
      {"more than 64 distinct words, whole", distinct, false, firstSixtyThree + QStringLiteral("100")},
  };
  // A one-letter last word gets no star, so a repeat of it is dropped like any other duplicate: «و
  // قال و» gives «و قال».
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(buildSafeFtsQuery(c.input, c.prefix), c.expected);
  }
}

// Builds the expected run list from pairs of text and highlighted flag.
QList<HighlightRun> runs(std::initializer_list<std::pair<const char16_t*, bool>> pieces) {
  QList<HighlightRun> list;
  for (const auto& [units, highlighted] : pieces) list.append({text(units), highlighted});
  return list;
}

struct HighlightCase {
  const char* name;
  const char16_t* text;
  const char16_t* query;
  QList<HighlightRun> expected;
  friend void PrintTo(const HighlightCase& c, std::ostream* out) { *out << c.name; }
};

class HighlightTable : public testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightTable, MarksMatchingPieces) {
  const HighlightCase& c = GetParam();
  // Runs must cover the text exactly and in order, with whitespace as its own plain runs. Each
  // piece is matched in folded form against the query's terms, and only the last term also matches
  // as a prefix. So «الاعم» marks «الأعمال» and «الاعمى» but not «العمل».
  EXPECT_EQ(buildHighlightedSpans(text(c.text), text(c.query)), c.expected);
}

// Names for the highlighted flag keep the rows readable.
constexpr bool kBase = false;
constexpr bool kMark = true;

// A piece runs from whitespace to whitespace. Punctuation glued to a word is marked with it, and
// «قال:نعم» is one piece, marked when either word matches, while a lone «-» stays plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightTable,
    testing::Values(
        HighlightCase{"EmptyTextWithQuery", u"", u"رسول", {}},
        HighlightCase{"EmptyTextWithoutQuery", u"", u"", {}},
        HighlightCase{"EmptyQuery", u"قال رسول", u"", runs({{u"قال رسول", kBase}})},
        HighlightCase{"LatinQuery", u"قال رسول", u"hello", runs({{u"قال رسول", kBase}})},
        HighlightCase{"PunctuationQuery", u"قال رسول", u"«:»", runs({{u"قال رسول", kBase}})},
        HighlightCase{"WholeWord", u"قال رسول الله", u"رسول",
                      runs({{u"قال", kBase}, {u" ", kBase}, {u"رسول", kMark}, {u" ", kBase},
                            {u"الله", kBase}})},
        HighlightCase{"VocalisedPieceBareQuery", u"الأَعْمَالُ", u"الاعمال", runs({{u"الأَعْمَالُ", kMark}})},
        HighlightCase{"VocalisedPieceHamzaQuery", u"الأَعْمَالُ", u"الأعمال", runs({{u"الأَعْمَالُ", kMark}})},
        HighlightCase{"PrefixOfLastTerm", u"الأعمال العمل الاعمى", u"الاعم",
                      runs({{u"الأعمال", kMark}, {u" ", kBase}, {u"العمل", kBase}, {u" ", kBase},
                            {u"الاعمى", kMark}})},
        HighlightCase{"OnlyLastTermIsPrefix", u"قالوا رسولنا قال", u"قال رسول",
                      runs({{u"قالوا", kBase}, {u" ", kBase}, {u"رسولنا", kMark}, {u" ", kBase},
                            {u"قال", kMark}})},
        HighlightCase{"OneLetterLastTermIsWhole", u"و وقال", u"و",
                      runs({{u"و", kMark}, {u" ", kBase}, {u"وقال", kBase}})},
        HighlightCase{"PunctuationStaysWithPiece", u"«إنما الأعمال", u"إنما",
                      runs({{u"«إنما", kMark}, {u" ", kBase}, {u"الأعمال", kBase}})},
        HighlightCase{"GluedWordsFirstMatches", u"قال:نعم", u"قال", runs({{u"قال:نعم", kMark}})},
        HighlightCase{"GluedWordsSecondMatches", u"قال:نعم", u"نعم", runs({{u"قال:نعم", kMark}})},
        HighlightCase{"PunctuationOnlyPiece", u"قال - نعم", u"نعم",
                      runs({{u"قال", kBase}, {u" ", kBase}, {u"-", kBase}, {u" ", kBase},
                            {u"نعم", kMark}})},
        HighlightCase{"WhitespaceRunsUnchanged", u"\nقال\n\n  رسول\u3000 ", u"رسول",
                      runs({{u"\n", kBase}, {u"قال", kBase}, {u"\n\n  ", kBase}, {u"رسول", kMark},
                            {u"\u3000 ", kBase}})}),
    [](const testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.name); });

}  // namespace
