#include <algorithm>

#include "data/isnad_tree_json.h"
#include "data/orvane_db.h"
#include "data/orvane_sql.h"

std::optional<IsnadTree> OrvaneDatabase::getIsnadTree(qint64 hadithId) {
  const QList<SqlRow> rows = connection_->query(OrvaneSql::isnadTree(), {hadithId});
  if (rows.isEmpty()) return std::nullopt;
  const RowReader read(rows.first(), "hadith_isnad_trees");
  const QString json = read.requireText("tree_json");
  IsnadTreeDocument document;
  try {
    document = parseIsnadTreeJson(json, summaries_);
  } catch (const IsnadTreeFormatError& error) {
    // Which hadith's document is broken is what a reader of the message needs first.
    throw IsnadTreeFormatError("hadith " + std::to_string(hadithId) + ": " + error.what());
  }
  IsnadTree tree;
  tree.hadith_id = read.requireInt("hadith_id");
  tree.node_count = read.requireInt("node_count");
  tree.chain_count = read.requireInt("chain_count");
  tree.max_depth = read.requireInt("max_depth");
  tree.nodes = std::move(document.nodes);
  tree.edges = std::move(document.edges);
  return tree;
}

bool OrvaneDatabase::hasIsnadTree(qint64 hadithId) const {
  return std::binary_search(treeHadithIds_.cbegin(), treeHadithIds_.cend(), hadithId);
}

void OrvaneDatabase::loadTreeHadithIds() {
  // The key column holds only integers; anything else could not be looked up anyway.
  connection_->forEachRecord(OrvaneSql::isnadTreeHadithIds(), [this](const SqlRecord& record) {
    if (record.type(0) == SqlValue::Type::Integer) treeHadithIds_.push_back(record.integer(0));
  });
  // A sorted array: a third of the memory of a hash set, and still quick to ask.
  // They come in the index's order: sorted already, unless the plan changes.
  if (!std::is_sorted(treeHadithIds_.begin(), treeHadithIds_.end())) {
    std::sort(treeHadithIds_.begin(), treeHadithIds_.end());
  }
  treeHadithIds_.shrink_to_fit();
}
