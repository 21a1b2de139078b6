#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "isnad/chain_reader.h"

// What a run over the corpus made, for the report.
struct ChainsReport {
  size_t records = 0;
  std::map<ChainKind, size_t> kinds;
  size_t withChains = 0;
  size_t curated = 0;  // records whose hand-read chains were kept
  size_t split = 0;    // records whose text was cut anew into chain and text
  size_t leaningJoined = 0;
  size_t droppedRoutes = 0;
  size_t resolvedMentions = 0;
  size_t unresolvedMentions = 0;
  size_t narrators = 0;
  QStringList unmatchedCurated;
  QStringList curatedMatches;
  QStringList curatedDisagreements;
};

// Reads the chain of every record of corpusDir's hadith files, resolves its
// narrators against the lexicon, and writes the chains, the split texts, the
// Companions and narrators.json back into the corpus. Throws
// std::runtime_error naming the file when something cannot be read or written.
ChainsReport writeCorpusChains(const QString& corpusDir, const QString& curatedNarrators, const QString& lexiconDir);
