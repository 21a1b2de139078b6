#pragma once

#include <QHash>
#include <optional>
#include <string>

#include "corpus.h"

// One row of hadith_isnad_trees: a hadith's chains merged into one graph (one
// node per narrator, one edge per teacher–student link), laid out, as the
// JSON document the app reads.
struct IsnadTreeRow {
  qint64 hadith_id = 0;
  qint64 node_count = 0;
  qint64 chain_count = 0;
  qint64 max_depth = 0;
  std::string tree_json;
};

using NarratorIndex = QHash<qint64, const CorpusNarrator*>;

// Absent for a hadith without chains. Chains must be resolved (narrator ids
// set); a narrator missing from the index keeps an empty label.
std::optional<IsnadTreeRow> buildIsnadTree(const CorpusHadith& hadith, const NarratorIndex& narrators);
