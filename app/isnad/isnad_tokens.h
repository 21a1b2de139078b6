#pragma once

#include <QString>
#include <vector>

// The words of a record's text in their comparison form, each remembering
// where it stands in the text, so that a split point found on the words is a
// position in the text as written.
struct IsnadToken {
  QString word;         // normalised: no vowel marks, folded letters
  qsizetype start = 0;  // in the original text
  qsizetype end = 0;    // one past the last unit of the piece it came from
  bool pauseAfter = false;  // punctuation follows («،», «:», «.», quotation marks)
};

std::vector<IsnadToken> tokenizeIsnadText(const QString& text, qsizetype maxTokens);

// The comparison form of a narrator's name: normalised, ابن between names
// written بن, the kunya words أبو/أبي/أبا made one, the article of the first
// word and of a kunya's second word dropped («أبو العميس» is «أبو عميس»).
QString narratorNameForm(const QString& name);
// The same words with the article of the first word kept: a nisba that
// explains a name («عمر بن نبيه، الكعبي») is joined to it as written.
QString narratorNameWords(const QString& name);
