/*
 * Implements the regex rendition of stripping, normalising, query building and highlighting. Each
 * expression is compiled once into a function-local static. Normalising runs in order: strip marks
 * and tatweel, fold letters and digits through a table, turn each non-word run into a space,
 * collapse whitespace, then trim. The query builder and the highlighter both split that normalised
 * output on single spaces.
 */
#include "norm/regex_reference.h"

#include <algorithm>
#include <map>
#include <regex>

namespace {

// The ECMAScript whitespace class written out, since std::wregex's own \s
// follows the C++ locale instead.
#define ECMA_SPACE L"\\t\\n\\v\\f\\r \\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000\\uFEFF"

const std::wregex& tatweelRegExp() {
  static const std::wregex expression(L"\\u0640", std::regex::ECMAScript);
  return expression;
}

const std::wregex& tashkilRegExp() {
  // Marks U+064B to U+065F, U+0670 and U+06D6 to U+06ED.
  static const std::wregex expression(L"[\\u064B-\\u065F\\u0670\\u06D6-\\u06ED]",
                                      std::regex::ECMAScript);
  return expression;
}

const std::wregex& whitespaceRegExp() {
  static const std::wregex expression(L"[" ECMA_SPACE "]+", std::regex::ECMAScript);
  return expression;
}

const std::wregex& nonWordRegExp() {
  // Each maximal run outside U+0621 to U+064A and ASCII digits becomes one space; this includes
  // spaces and surrogates.
  static const std::wregex expression(L"[^\\u0621-\\u064A0-9]+", std::regex::ECMAScript);
  return expression;
}

const std::wregex& splitKeepDelimiters() {
  // Matches whitespace runs, which the highlighter emits verbatim as unhighlighted runs.
  static const std::wregex expression(L"([" ECMA_SPACE "]+)", std::regex::ECMAScript);
  return expression;
}

std::wstring trimmed(const std::wstring& text) {
  static const std::wregex ends(L"^[" ECMA_SPACE "]+|[" ECMA_SPACE "]+$", std::regex::ECMAScript);
  return std::regex_replace(text, ends, L"");
}

const std::map<wchar_t, wchar_t>& foldingTable() {
  static const std::map<wchar_t, wchar_t> table = {
      {0x0623, 0x0627}, {0x0625, 0x0627}, {0x0622, 0x0627}, {0x0671, 0x0627},
      {0x0649, 0x064A}, {0x0629, 0x0647}, {0x0624, 0x0648}, {0x0626, 0x064A},
      {0x0660, L'0'},   {0x0661, L'1'},   {0x0662, L'2'},   {0x0663, L'3'},
      {0x0664, L'4'},   {0x0665, L'5'},   {0x0666, L'6'},   {0x0667, L'7'},
      {0x0668, L'8'},   {0x0669, L'9'},
  };
  return table;
}

std::vector<std::wstring> piecesBetweenSpaces(const std::wstring& text) {
  std::vector<std::wstring> pieces;
  std::wstring::size_type start = 0;
  // The <= test lets the piece after the last space be taken. Empty pieces are dropped, so L" a
  // b" gives {a, b}.
  while (start <= text.size()) {
    auto end = text.find(L' ', start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// A piece matches if any of its normalised tokens equals a query term, or starts with the last
// term when that term has two or more units. With terms {x, ab}, the token abc matches, but a
// one-unit last term only matches exactly.
bool spanMatches(const std::wstring& piece, const std::vector<std::wstring>& terms) {
  const std::wstring normalizedPiece = referenceNormalizeArabic(piece);
  // A piece made only of marks or other non-word units normalises to nothing and is never
  // highlighted.
  if (normalizedPiece.empty()) return false;
  for (const std::wstring& token : piecesBetweenSpaces(normalizedPiece)) {
    for (std::size_t i = 0; i < terms.size(); ++i) {
      const std::wstring& term = terms[i];
      if (token == term) return true;
      const bool isLast = i + 1 == terms.size();
      if (isLast && term.size() >= 2 && token.starts_with(term)) return true;
    }
  }
  return false;
}

}  // namespace

std::wstring referenceStripTashkil(const std::wstring& text) {
  if (text.empty()) return {};
  const std::wstring withoutTashkil = std::regex_replace(text, tashkilRegExp(), L"");
  return std::regex_replace(withoutTashkil, tatweelRegExp(), L"");
}

std::wstring referenceNormalizeArabic(const std::wstring& text) {
  if (text.empty()) return {};
  const std::wstring stripped = referenceStripTashkil(text);
  std::wstring folded;
  for (const wchar_t unit : stripped) {
    const auto entry = foldingTable().find(unit);
    // Units not in the table pass through unchanged.
    folded.push_back(entry == foldingTable().end() ? unit : entry->second);
  }
  // Non-word runs, whitespace included, become single spaces and trimming drops any at the ends:
  // L"(ab)" becomes L" ab " and then L"ab".
  const std::wstring words = std::regex_replace(folded, nonWordRegExp(), L" ");
  const std::wstring spaced = std::regex_replace(words, whitespaceRegExp(), L" ");
  return trimmed(spaced);
}

std::wstring referenceBuildSafeFtsQuery(const std::wstring& text, bool prefixLastToken) {
  const std::wstring normalized = referenceNormalizeArabic(text);
  if (normalized.empty()) return {};
  std::vector<std::wstring> tokens = piecesBetweenSpaces(normalized);
  if (tokens.empty()) return {};
  // Each word once, in the order of its first use, at most 64 words with the
  // last one (the word being typed) always among them.
  const std::wstring last = tokens.back();
  tokens.pop_back();
  std::vector<std::wstring> kept;
  for (const std::wstring& token : tokens) {
    // 63 earlier words plus the last one make the cap of 64. Once 63 are kept, later earlier words
    // are ignored even if they are new.
    if (kept.size() == 63) break;
    if (std::find(kept.begin(), kept.end(), token) == kept.end()) kept.push_back(token);
  }
  // With prefixing, a last word of two or more units is appended with * even if it appeared
  // before. Otherwise it is appended only if not yet kept: "ab cd ab" gives "ab cd", or "ab cd
  // ab*" when prefixed.
  if (prefixLastToken && last.size() >= 2) kept.push_back(last + L'*');
  else if (std::find(kept.begin(), kept.end(), last) == kept.end()) kept.push_back(last);
  std::wstring query;
  for (const std::wstring& token : kept) {
    if (!query.empty()) query += L' ';
    query += token;
  }
  return query;
}

std::vector<std::pair<std::wstring, bool>> referenceHighlightedSpans(const std::wstring& text,
                                                                     const std::wstring& query) {
  if (text.empty()) return {};
  const std::wstring normalizedQuery = referenceNormalizeArabic(query);
  // An empty normalised query leaves the whole text as one unhighlighted run; an empty text yields
  // no runs at all.
  if (normalizedQuery.empty()) return {{text, false}};
  const std::vector<std::wstring> terms = piecesBetweenSpaces(normalizedQuery);
  if (terms.empty()) return {{text, false}};

  std::vector<std::pair<std::wstring, bool>> runs;
  auto spanFor = [&](const std::wstring& piece) { runs.emplace_back(piece, spanMatches(piece, terms)); };
  std::wstring::size_type last = 0;
  // The gaps between whitespace matches are tested as pieces, and together with the whitespace
  // runs they cover the text with nothing lost.
  for (auto match = std::wsregex_iterator(text.begin(), text.end(), splitKeepDelimiters());
       match != std::wsregex_iterator(); ++match) {
    const auto start = std::wstring::size_type(match->position(0));
    if (last < start) spanFor(text.substr(last, start - last));
    runs.emplace_back(match->str(0), false);
    last = start + match->length(0);
  }
  if (last < text.size()) spanFor(text.substr(last));
  return runs;
}

std::wstring codeUnitsOf(const QString& text) {
  std::wstring units;
  units.reserve(text.size());
  // Each QChar is one UTF-16 unit, so an emoji pair becomes two wchar_t and a lone surrogate is
  // kept as it is.
  for (const QChar c : text) units.push_back(wchar_t(c.unicode()));
  return units;
}

QString fromCodeUnits(const std::wstring& units) {
  QString text;
  text.reserve(qsizetype(units.size()));
  // Narrows each wchar_t back to 16 bits, which undoes codeUnitsOf.
  for (const wchar_t unit : units) text.append(QChar(char16_t(unit)));
  return text;
}
