#pragma once

#include <QString>
#include <vector>

#include "isnad/narrator_lexicon.h"

// One narrator as a chain names him.
struct NameMention {
  QString written;      // the words as written, vowel marks removed
  QString form;         // comparison form (narratorNameForm)
  QString explanation;  // comparison form of «يعني ابن زيد», «وهو ابن عيينة», «هو الثوري»
  QString wordBefore;   // the transmission word that stands before him in the text
  QString wordAfter;    // «حدثه», «أخبره» after his name: how the one below heard him
  bool prophet = false;
  bool honoured = false;  // a Companion by the text: «رضي الله عنه» follows, or his words are told as one
  enum class Relative { None, Father, Grandfather } relative = Relative::None;
};

// A route runs from the compiler's teacher (front) up to its last narrator (back).
using MentionRoute = std::vector<NameMention>;

enum class ChainKind { None, Connected, Suspended, Leaning };

struct ChainReading {
  ChainKind kind = ChainKind::None;
  std::vector<MentionRoute> routes;
  QString compilerWord;      // how the compiler received from the first narrator
  qsizetype sanadEnd = 0;    // the text before this position is the chain
  bool reachesProphet = false;
  QString topWord;  // how the last narrator tells what follows («قالت», «أن»), where the text says
};

// Reads the chain at the start of a record's text. At most kMaxChainTokens
// words are looked at: a chain is never longer, and a huge text costs no more.
inline constexpr qsizetype kMaxChainTokens = 400;
// Further chains after the text are looked for in its first words only.
inline constexpr qsizetype kMaxEmbeddedTokens = 3000;
ChainReading readChainText(const QString& text, const NarratorLexicon& lexicon);

// Whether the Prophet is named within the first words of a text: a Companion's
// report about him («قالت كان رسول الله ﷺ …») reaches him.
bool namesProphetEarly(const QString& text, qsizetype words);
