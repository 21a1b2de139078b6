/*
 * Checks the hand-written Arabic normalisation, FTS query building and highlighting against the
 * regex rendition, over 3000 generated text and query pairs. A SplitMix64 generator feeds
 * randomText and queryFor. generatedCases builds the list once and shares it between both tests.
 * Each test stops at its first failing case. Every failure carries the text's code units through
 * SCOPED_TRACE.
 */
#include "core/arabic_norm.h"
#include "norm/printers.h"
#include "norm/regex_reference.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdint>
#include <regex>
#include <vector>

namespace {

// SplitMix64: the same sequence on every machine and library.
class Prng {
 public:
  explicit Prng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Takes a remainder, so bound must be nonzero; for example below(3) yields 0, 1 or 2.
  std::size_t below(std::size_t bound) { return std::size_t(next() % bound); }

 private:
  std::uint64_t state_;
};

// Units chosen to sit on every edge of the rules: range boundaries of the
// diacritic and word sets, folded letters and digits, and characters that
// look like whitespace but are not in the set (U+0085, U+180E, U+200B).
const std::vector<char16_t> kEdgeUnits = {
    0x0620, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0629, 0x0640, 0x0649, 0x064A,
    0x064B, 0x0650, 0x065F, 0x0660, 0x0665, 0x0669, 0x066A, 0x066F, 0x0670, 0x0671, 0x06A9,
    0x06CC, 0x06D5, 0x06D6, 0x06E0, 0x06ED, 0x06EE, 0x06F0, 0x06F5, 0x06F9, 0x0600, 0x06FF,
    0x0085, 0x180E, 0x200B, 0x200C, 0x200D, u'/', u'0', u'5', u'9', u':', u'a', u'Z', u'*',
    u'"', u'(', u')', u'^', u'+', u'-', u'.', 0x00AB, 0x00BB, 0x060C, 0x061F};

const std::vector<char16_t> kWhitespaceUnits = {
    0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x00A0, 0x1680, 0x2000, 0x2001, 0x2002,
    0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F,
    0x205F, 0x3000, 0xFEFF};

const std::vector<char16_t> kLoneSurrogates = {0xD800, 0xDBFF, 0xDC00, 0xDFFF};

void appendRandomUnit(QString& out, Prng& prng) {
  // Out of 20 kinds: 8 plain letters, 2 marks or digits, 4 edge units, 3 whitespace units, 1
  // annotation mark, 1 emoji pair and 1 lone surrogate.
  const std::size_t kind = prng.below(20);
  if (kind < 8) {
    // below(0x2A) gives offsets 0 to 41, which keeps the unit within U+0621 to U+064A inclusive.
    out.append(QChar(char16_t(0x0621 + prng.below(0x064A - 0x0621 + 1))));  // letters
  } else if (kind < 10) {
    out.append(QChar(char16_t(0x064B + prng.below(0x0670 - 0x064B + 1))));  // marks and digits
  } else if (kind < 14) {
    out.append(QChar(kEdgeUnits[prng.below(kEdgeUnits.size())]));
  } else if (kind < 17) {
    out.append(QChar(kWhitespaceUnits[prng.below(kWhitespaceUnits.size())]));
  } else if (kind == 17) {
    out.append(QChar(char16_t(0x06D6 + prng.below(0x06ED - 0x06D6 + 1))));  // annotation marks
  } else if (kind == 18) {
    // Two units are appended at once, so a text can end one unit past its drawn length.
    out.append(QChar(char16_t(0xD83D)));  // a pair: one emoji
    out.append(QChar(char16_t(0xDE00 + prng.below(0x40))));
  } else {
    out.append(QChar(kLoneSurrogates[prng.below(kLoneSurrogates.size())]));
  }
}

QString randomText(Prng& prng, std::size_t maxLength) {
  QString text;
  // The length is drawn from 0 through maxLength, so empty texts occur too.
  const std::size_t length = prng.below(maxLength + 1);
  while (std::size_t(text.size()) < length) appendRandomUnit(text, prng);
  return text;
}

// Queries that actually meet the text: a slice of it, or a word of it cut
// short (to exercise the prefix rule), or unrelated random text.
QString queryFor(const QString& text, Prng& prng) {
  switch (prng.below(3)) {
    case 0: {
      if (text.isEmpty()) return {};
      const auto start = qsizetype(prng.below(std::size_t(text.size())));
      // Takes up to 11 units from a random start. mid clips the slice at the end and may split a
      // surrogate pair, and a drawn length of 0 gives an empty query.
      return text.mid(start, qsizetype(prng.below(12)));
    }
    case 1: {
      // Words come from the normalised text, so the cut prefix is already stripped and folded.
      const QStringList words = normalizeArabic(text).split(u' ', Qt::SkipEmptyParts);
      if (words.isEmpty()) return {};
      const QString& word = words[qsizetype(prng.below(std::size_t(words.size())))];
      // Keeps 1 to word.size() leading units; a 5-unit word yields a prefix of 1 to 5 units.
      const QString cut = word.left(qsizetype(1 + prng.below(std::size_t(word.size()))));
      // Half the time a fixed word is put in front, so the cut word is the last of two terms
      // rather than the only one.
      return prng.below(2) ? cut : QStringLiteral(u"قال ") + cut;
    }
    default:
      return randomText(prng, 8);
  }
}

struct GeneratedCase {
  QString text;
  QString query;
};

const std::vector<GeneratedCase>& generatedCases() {
  // Built on first use and shared by both tests; the fixed seed gives every run the same cases.
  static const std::vector<GeneratedCase> cases = [] {
    Prng prng(20240611);
    std::vector<GeneratedCase> generated;
    for (int i = 0; i < 3000; ++i) {
      QString text = randomText(prng, 40);
      QString query = queryFor(text, prng);
      generated.push_back({std::move(text), std::move(query)});
    }
    return generated;
  }();
  return cases;
}

std::string describeUnits(const QString& text) {
  std::string described;
  for (const QChar c : text) described += QString::asprintf("U+%04X ", c.unicode()).toStdString();
  return described;
}

// Only hamza-to-yeh letters without the folded ones, and ASCII digits, in
// single-space separated words.
bool hasNormalisedShape(const QString& text) {
  // The whole group is optional, so an empty string passes. Folded letters U+0622 to U+0626,
  // U+0629 and U+0649 are left out of the class, and so is tatweel U+0640.
  static const std::wregex shape(
      L"^([\\u0621\\u0627\\u0628\\u062A-\\u063F\\u0641-\\u0648\\u064A0-9]+"
      L"( [\\u0621\\u0627\\u0628\\u062A-\\u063F\\u0641-\\u0648\\u064A0-9]+)*)?$",
      std::regex::ECMAScript);
  return std::regex_match(codeUnitsOf(text), shape);
}

TEST(GeneratedStrings, NormalisationAgreesWithStepByStepRegexRendition) {
  for (const GeneratedCase& generated : generatedCases()) {
    const QString& text = generated.text;
    SCOPED_TRACE(describeUnits(text));
    const std::wstring units = codeUnitsOf(text);
    const QString normalized = normalizeArabic(text);

    // Each function is compared with its reference on the same units, and the query builder is
    // checked in both prefix modes.
    EXPECT_EQ(stripTashkil(text), fromCodeUnits(referenceStripTashkil(units)));
    EXPECT_EQ(normalized, fromCodeUnits(referenceNormalizeArabic(units)));
    EXPECT_EQ(buildSafeFtsQuery(text, true), fromCodeUnits(referenceBuildSafeFtsQuery(units, true)));
    EXPECT_EQ(buildSafeFtsQuery(text, false), fromCodeUnits(referenceBuildSafeFtsQuery(units, false)));
    // Beyond agreement, the output must have the normalised shape and must stay unchanged when
    // normalised again.
    EXPECT_TRUE(hasNormalisedShape(normalized));
    EXPECT_EQ(normalizeArabic(normalized), normalized);
    // HasFailure covers the whole test, so the loop ends at the first bad case instead of tracing
    // thousands more.
    if (HasFailure()) break;
  }
}

TEST(GeneratedStrings, HighlightingAgreesWithRegexRenditionAndKeepsTheText) {
  bool anyHighlighted = false;
  for (const GeneratedCase& generated : generatedCases()) {
    SCOPED_TRACE("text " + describeUnits(generated.text) + "query " + describeUnits(generated.query));
    const QList<HighlightRun> runs = buildHighlightedSpans(generated.text, generated.query);

    QString concatenated;
    for (const HighlightRun& run : runs) concatenated += run.text;
    // The runs must give the text back unit for unit when joined in order.
    EXPECT_EQ(concatenated, generated.text);

    QList<HighlightRun> expected;
    for (const auto& [units, highlighted] :
         referenceHighlightedSpans(codeUnitsOf(generated.text), codeUnitsOf(generated.query))) {
      expected.append({fromCodeUnits(units), highlighted});
    }
    EXPECT_EQ(runs, expected);
    if (HasFailure()) break;
    // Only cases that passed count towards the check below.
    for (const HighlightRun& run : runs) anyHighlighted = anyHighlighted || run.highlighted;
  }
  // Guards against generated queries that never match, which would leave the agreement above with
  // nothing highlighted to compare.
  EXPECT_TRUE(anyHighlighted) << "the generated queries never meet their texts";
}

}  // namespace
