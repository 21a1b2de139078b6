#pragma once

#include <QList>
#include <QString>

// The one canonical comparison form of Arabic text, safe FTS5 match
// expressions, and the runs that mark matched words. Pure functions; one pass
// over UTF-16 code units with constant tables (no regex engine at run time).

// Removes diacritics (U+064B–U+065F, U+0670, U+06D6–U+06ED) and tatweel (U+0640).
QString stripTashkil(const QString& text);

// Strips diacritics, folds alef/yeh/teh-marbuta/waw-hamza forms and
// Arabic-Indic digits, turns every other non-word run into one space, and trims.
QString normalizeArabic(const QString& text);

// An FTS5 match expression that can never be malformed: the normalised words,
// the last one followed by "*" when prefixLastToken is set and it has 2+ letters.
// FTS5 ANDs the words, so each distinct word is kept once (in the order of its
// first use) and at most kMaxFtsQueryWords words are kept, the last always:
// the same matches as every word, without a cost that grows with repetition.
inline constexpr qsizetype kMaxFtsQueryWords = 64;
QString buildSafeFtsQuery(const QString& text, bool prefixLastToken);

// One stretch of displayed text and whether it is drawn in the highlight style.
struct HighlightRun {
  QString text;
  bool highlighted = false;
  bool operator==(const HighlightRun&) const = default;
};

// Cuts text into whitespace runs and non-whitespace pieces; a piece is
// highlighted when one of its normalised tokens matches a query term. The
// run texts concatenate to the input exactly.
QList<HighlightRun> buildHighlightedSpans(const QString& text, const QString& query);
