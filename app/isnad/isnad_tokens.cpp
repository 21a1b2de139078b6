/*
 * Splits record text into normalised word tokens that keep the span of the whitespace-delimited
 * piece they came from, noting whether punctuation ends each piece. It also builds the comparison
 * forms of narrator names: narratorNameForm runs narratorNameWords first, then drops the first
 * word's article.
 */
#include "isnad/isnad_tokens.h"

#include <QStringList>

#include "core/arabic_norm.h"

namespace {

bool isPause(QChar c) {
  switch (c.unicode()) {
    case u'،': case u',': case u':': case u'.': case u'؛': case u';': case u'"': case u'«': case u'»':
    case u'(': case u')': case u'-': case 0x2013: case 0x2014: case u'ـ': case u'؟': case u'?':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<IsnadToken> tokenizeIsnadText(const QString& text, qsizetype maxTokens) {
  std::vector<IsnadToken> tokens;
  qsizetype i = 0;
  const qsizetype n = text.size();
  // maxTokens is checked only before each piece, so every word of the last piece is added even
  // past it.
  while (i < n && qsizetype(tokens.size()) < maxTokens) {
    while (i < n && text[i].isSpace()) ++i;
    const qsizetype start = i;
    while (i < n && !text[i].isSpace()) ++i;
    if (start == i) break;
    const QString piece = text.mid(start, i - start);
    const QStringList words = normalizeArabic(piece).split(u' ', Qt::SkipEmptyParts);
    bool pause = false;
    // The pause is judged from the piece's last character, skipping Arabic vowel marks and
    // direction marks that may follow the punctuation.
    for (qsizetype k = piece.size() - 1; k >= 0; --k) {
      const QChar c = piece[k];
      if (c.unicode() >= 0x064B && c.unicode() <= 0x065F) continue;
      if (c.unicode() == 0x200E || c.unicode() == 0x200F) continue;
      pause = isPause(c);
      break;
    }
    // A piece that normalises to no words, such as a lone «،», passes its punctuation to the token
    // before it.
    if (words.isEmpty()) {
      if (!tokens.empty()) {
        for (QChar c : piece)
          if (isPause(c)) tokens.back().pauseAfter = true;
      }
      continue;
    }
    for (qsizetype w = 0; w < words.size(); ++w)
      tokens.push_back({words[w], start, i, w + 1 == words.size() && pause});
  }
  return tokens;
}

QString narratorNameWords(const QString& name) {
  QStringList words = normalizeArabic(name).split(u' ', Qt::SkipEmptyParts);
  // Example: «محمد ابن أبي العميس» gives «محمد بن ابو عميس», because the article of the word after
  // ابو goes when that word is longer than three letters.
  for (qsizetype i = 0; i < words.size(); ++i) {
    QString& w = words[i];
    if (w == u"ابي" || w == u"ابا") w = QStringLiteral("ابو");
    else if (w == u"ابن" && i > 0) w = QStringLiteral("بن");
    else if (w == u"ابنه" && i > 0) w = QStringLiteral("بنت");  // «زينب ابنة جحش»
    else if (w == u"بن" && i == 0) w = QStringLiteral("ابن");  // al-Kashif writes «بن المبارك»
    // «أبو عميس» and «أبو العميس» are one kunya
    if (i > 0 && (words[i - 1] == u"ابو" || words[i - 1] == u"ام") && w.startsWith(u"ال") && w.size() > 3) w.remove(0, 2);
  }
  return words.join(u' ');
}

QString narratorNameForm(const QString& name) {
  QString form = narratorNameWords(name);
  const qsizetype firstWordLength = form.indexOf(u' ') < 0 ? form.size() : form.indexOf(u' ');
  // «الليث» and «ليث», «المعتمر» and «معتمر» are one name
  if (form.startsWith(u"ال") && firstWordLength > 3) form.remove(0, 2);
  return form;
}
