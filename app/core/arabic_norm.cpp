#include "core/arabic_norm.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace {

// Every unit of the Arabic block gets one of these images on the way to the
// comparison form; values 0 and 1 can never be a kept character.
constexpr char16_t kSeparator = 0;  // not a word character: splits words
constexpr char16_t kDropped = 1;    // diacritic or tatweel: vanishes without a gap

constexpr char16_t kArabicBlockStart = 0x0600;
constexpr std::size_t kArabicBlockSize = 0x100;
constexpr char16_t kTatweel = 0x0640;

constexpr bool isDiacritic(char16_t unit) {
  return (unit >= 0x064B && unit <= 0x065F) || unit == 0x0670 ||
         (unit >= 0x06D6 && unit <= 0x06ED);
}

// Hamza and alef forms, alef maksura, teh marbuta and Arabic-Indic digits
// fold onto the one letter or ASCII digit that the indexes store.
constexpr char16_t folded(char16_t unit) {
  switch (unit) {
    case 0x0622: case 0x0623: case 0x0625: case 0x0671: return 0x0627;
    case 0x0649: case 0x0626: return 0x064A;
    case 0x0629: return 0x0647;
    case 0x0624: return 0x0648;
    default: break;
  }
  if (unit >= 0x0660 && unit <= 0x0669) return char16_t(u'0' + (unit - 0x0660));
  return unit;
}

// Hamza to yeh (tatweel included, though it never gets this far) and ASCII digits.
constexpr bool isWordUnit(char16_t unit) {
  return (unit >= 0x0621 && unit <= 0x064A) || (unit >= u'0' && unit <= u'9');
}

constexpr std::array<char16_t, kArabicBlockSize> kArabicBlockImages = [] {
  std::array<char16_t, kArabicBlockSize> images{};
  for (std::size_t i = 0; i < kArabicBlockSize; ++i) {
    const auto unit = char16_t(kArabicBlockStart + i);
    if (isDiacritic(unit) || unit == kTatweel) {
      images[i] = kDropped;
    } else {
      const char16_t image = folded(unit);
      images[i] = isWordUnit(image) ? image : kSeparator;
    }
  }
  return images;
}();

inline char16_t comparisonImage(char16_t unit) {
  const auto offset = std::size_t(char16_t(unit - kArabicBlockStart));
  if (offset < kArabicBlockSize) return kArabicBlockImages[offset];
  return (unit >= u'0' && unit <= u'9') ? unit : kSeparator;
}

inline bool isDroppedMark(char16_t unit) {
  const auto offset = std::size_t(char16_t(unit - kArabicBlockStart));
  return offset < kArabicBlockSize && kArabicBlockImages[offset] == kDropped;
}

// The ECMAScript whitespace set: line terminators plus every space separator.
constexpr bool isEcmaWhitespace(char16_t unit) {
  if (unit <= 0x20) return unit == 0x20 || (unit >= 0x09 && unit <= 0x0D);
  if (unit < 0x00A0) return false;
  return unit == 0x00A0 || unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) ||
         unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F ||
         unit == 0x3000 || unit == 0xFEFF;
}

// The normalised query's words: sorted for lookup, with the last one kept
// apart because only it may match as a prefix.
struct QueryTerms {
  QList<QStringView> sorted;
  QStringView last;
};

QueryTerms queryTermsOf(const QString& normalizedQuery) {
  QueryTerms terms;
  terms.sorted = QStringView(normalizedQuery).split(u' ', Qt::SkipEmptyParts);
  if (!terms.sorted.isEmpty()) terms.last = terms.sorted.constLast();
  // A pasted text can carry thousands of words; binary search keeps every
  // piece cheap however long the query is.
  std::sort(terms.sorted.begin(), terms.sorted.end());
  return terms;
}

bool tokenMatches(QStringView token, const QueryTerms& terms) {
  if (std::binary_search(terms.sorted.cbegin(), terms.sorted.cend(), token)) return true;
  return terms.last.size() >= 2 && token.startsWith(terms.last);
}

HighlightRun _spanForWord(QString piece, const QueryTerms& terms) {
  const QString normalizedPiece = normalizeArabic(piece);
  for (QStringView token : QStringView(normalizedPiece).tokenize(u' ', Qt::SkipEmptyParts)) {
    if (tokenMatches(token, terms)) return {std::move(piece), true};
  }
  return {std::move(piece), false};
}

}  // namespace

QString stripTashkil(const QString& text) {
  if (text.isEmpty()) return {};
  QString out(text.size(), Qt::Uninitialized);
  QChar* const begin = out.data();
  QChar* write = begin;
  for (const QChar c : text) {
    if (!isDroppedMark(c.unicode())) *write++ = c;
  }
  out.truncate(write - begin);
  return out;
}

QString normalizeArabic(const QString& text) {
  if (text.isEmpty()) return {};
  // Output never outgrows the input: a space is written only in place of a
  // separator unit that itself is not written.
  QString out(text.size(), Qt::Uninitialized);
  QChar* const begin = out.data();
  QChar* write = begin;
  bool spaceOwed = false;
  for (const QChar c : text) {
    const char16_t image = comparisonImage(c.unicode());
    if (image == kDropped) continue;
    if (image == kSeparator) {
      spaceOwed = write != begin;  // never a leading space
      continue;
    }
    if (spaceOwed) {
      *write++ = u' ';
      spaceOwed = false;
    }
    *write++ = QChar(image);
  }
  out.truncate(write - begin);
  return out;
}

QString buildSafeFtsQuery(const QString& text, bool prefixLastToken) {
  const QString normalized = normalizeArabic(text);
  if (normalized.isEmpty()) return normalized;
  QList<QStringView> words = QStringView(normalized).split(u' ');
  const QStringView last = words.takeLast();
  // FTS5 prefix terms of one letter match nearly everything; keep them whole.
  const bool prefixLast = prefixLastToken && last.size() >= 2;

  // The words are ANDed, so a repeated word only slows the search down (each
  // term is one more pass over its index list): each is kept once. Beyond
  // kMaxFtsQueryWords, a pasted page rather than a query, the rest are dropped.
  QSet<QStringView> seen;
  QString query;
  qsizetype kept = 0;
  for (const QStringView word : words) {
    if (kept == kMaxFtsQueryWords - 1) break;
    if (seen.contains(word)) continue;
    seen.insert(word);
    query.append(word).append(u' ');
    ++kept;
  }
  // The last word is the one being typed: it stays, as a prefix when asked.
  if (prefixLast) return query.append(last).append(u'*');
  if (seen.contains(last)) query.chop(1);
  else query.append(last);
  return query;
}

QList<HighlightRun> buildHighlightedSpans(const QString& text, const QString& query) {
  if (text.isEmpty()) return {};
  const QString normalizedQuery = normalizeArabic(query);
  if (normalizedQuery.isEmpty()) return {HighlightRun{text, false}};
  const QueryTerms terms = queryTermsOf(normalizedQuery);

  QList<HighlightRun> runs;
  const qsizetype length = text.size();
  qsizetype start = 0;
  while (start < length) {
    const bool whitespace = isEcmaWhitespace(text[start].unicode());
    qsizetype end = start + 1;
    while (end < length && isEcmaWhitespace(text[end].unicode()) == whitespace) ++end;
    QString piece = text.mid(start, end - start);
    runs.append(whitespace ? HighlightRun{std::move(piece), false}
                           : _spanForWord(std::move(piece), terms));
    start = end;
  }
  return runs;
}
