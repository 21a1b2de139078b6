/*
 * Strips at most one light prefix from each word of a normalised query: an article form first,
 * otherwise one leading letter, each only when enough of the word remains.
 */
#include "data/light_prefixes.h"

#include <QStringList>
#include <array>

#include "core/arabic_norm.h"

namespace {

// Longer article forms first, so that لل wins over ال.
const std::array<QStringView, 6> kArticlePrefixes = {u"بال", u"وال", u"فال", u"كال", u"لل", u"ال"};
const QStringView kOneLetterPrefixes = u"وفبليت";
const qsizetype kMinRemainder = 2;
const qsizetype kMinLengthForOneLetter = 4;

bool stripArticle(QString& word) {
  for (QStringView prefix : kArticlePrefixes) {
    // At least two letters must remain, so an article followed by two letters is stripped but an
    // article followed by one letter is kept.
    if (word.startsWith(prefix) && word.size() - prefix.size() >= kMinRemainder) {
      word.remove(0, prefix.size());
      return true;
    }
  }
  return false;
}

bool stripOneLetter(QString& word) {
  // Only words of four or more letters lose a letter, which leaves at least three. Because of the
  // || in the caller, a word that lost its article keeps its next letter.
  if (word.size() >= kMinLengthForOneLetter && kOneLetterPrefixes.contains(word.front())) {
    word.remove(0, 1);
    return true;
  }
  return false;
}

}  // namespace

std::optional<QString> stripLightArabicPrefixes(const QString& query) {
  const QString normalized = normalizeArabic(query);
  if (normalized.isEmpty()) return std::nullopt;
  QStringList words = normalized.split(' ');
  bool changed = false;
  for (QString& word : words) {
    if (stripArticle(word) || stripOneLetter(word)) changed = true;
  }
  if (!changed) return std::nullopt;
  return words.join(' ');
}
