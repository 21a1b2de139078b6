/*
 * Turns one hadith's chains into the row stored for its tree view. The chains are first merged
 * into one graph, with one node per narrator id and one edge per distinct teacher–student pair.
 * layoutIsnadGraph then gives each node a level and an x position. Finally nodes and edges are
 * written as an ordered JSON document. Nodes are listed by level and then x, while edges keep
 * their order of first appearance and refer to nodes by the string ids that nodeId derives from
 * narrator ids.
 */
#include "isnad_tree.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>

#include "isnad_layout.h"

namespace {

struct MergedEdge {
  LayoutEdge link;
  QStringList vias;  // the distinct transmission words of this link, first seen first
};

struct MergedGraph {
  std::vector<qint64> narratorIds;  // node index → narrator id, in order of first appearance
  std::vector<MergedEdge> edges;
  qint64 chainCount = 0;
};

// node() interns narrator ids, so indices follow first appearance, and edgeOf folds repeated pairs
// into one edge whose vias gather each distinct non-empty word. For example, chains [A,B,C] and
// [A,B,D] give nodes A=0, B=1, C=2, D=3, edges 0→1, 1→2 and 1→3, and chainCount 2. Empty chains
// are skipped and not counted; a one-link chain is counted and adds a node but no edge.
MergedGraph mergeChains(const std::vector<Chain>& chains) {
  MergedGraph graph;
  QHash<qint64, int> nodeOf;
  std::map<std::pair<int, int>, size_t> edgeOf;
  auto node = [&](qint64 narratorId) {
    auto it = nodeOf.constFind(narratorId);
    if (it != nodeOf.constEnd()) return *it;
    graph.narratorIds.push_back(narratorId);
    return *nodeOf.insert(narratorId, int(graph.narratorIds.size() - 1));
  };
  for (const Chain& chain : chains) {
    if (chain.empty()) continue;
    ++graph.chainCount;
    int teacher = node(chain.front().narrator_id);
    for (size_t i = 1; i < chain.size(); ++i) {
      const int student = node(chain[i].narrator_id);
      // The mapped value is the index the new edge will get, so it is valid as soon as the edge is
      // pushed on the next line.
      auto [it, added] = edgeOf.try_emplace({teacher, student}, graph.edges.size());
      if (added) graph.edges.push_back({{teacher, student}, {}});
      QStringList& vias = graph.edges[it->second].vias;
      // The via of link i describes how it received from link i-1, so it belongs to the edge
      // ending at i.
      if (!chain[i].via.isEmpty() && !vias.contains(chain[i].via)) vias << chain[i].via;
      teacher = student;
    }
  }
  return graph;
}

// Narrators named only as written have negative ids within their hadith.
QString nodeId(qint64 narratorId) {
  // For example, 42 becomes "n42" and -3 becomes "w3"; zero also takes the "w" form.
  return narratorId > 0 ? QStringLiteral("n%1").arg(narratorId) : QStringLiteral("w%1").arg(-narratorId);
}

// How the chains of this hadith write the narrator, first seen first.
QString nameAsWritten(const CorpusHadith& hadith, qint64 narratorId) {
  // Scans every link of every chain on each call and returns the first non-empty spelling, or
  // empty if there is none.
  for (const Chain& chain : hadith.chains)
    for (const ChainLink& link : chain)
      if (link.narrator_id == narratorId && !link.name_ar.isEmpty()) return link.name_ar;
  return {};
}

std::string text(const QString& value) { return value.toStdString(); }

}  // namespace

std::optional<IsnadTreeRow> buildIsnadTree(const CorpusHadith& hadith, const NarratorIndex& narrators) {
  const MergedGraph graph = mergeChains(hadith.chains);
  // Only happens when there are no chains or every chain is empty.
  if (graph.narratorIds.empty()) return std::nullopt;

  std::vector<LayoutEdge> links;
  for (const MergedEdge& edge : graph.edges) links.push_back(edge.link);
  const IsnadLayout layout = layoutIsnadGraph(int(graph.narratorIds.size()), links);

  // Cards are listed row by row, left to right, which is also their drawing order.
  std::vector<int> order(graph.narratorIds.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const NodePlacement& pa = layout.nodes[size_t(a)];
    const NodePlacement& pb = layout.nodes[size_t(b)];
    return pa.level != pb.level ? pa.level < pb.level : pa.x < pb.x;
  });

  nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
  for (int v : order) {
    const qint64 narratorId = graph.narratorIds[size_t(v)];
    const NodePlacement& place = layout.nodes[size_t(v)];
    // Ids of zero or below are never looked up in the index; their card is typed "unknown" and
    // labelled only by the chain's wording.
    if (narratorId <= 0) {
      nodes.push_back({{"id", text(nodeId(narratorId))},
                       {"lbl", text(nameAsWritten(hadith, narratorId))},
                       {"t", "unknown"},
                       {"l", place.level},
                       {"x", place.x},
                       {"y", place.y}});
      continue;
    }
    // QHash::value yields a null pointer for an id not in the index, so both the label fallback
    // and the grade tier check for it.
    const CorpusNarrator* narrator = narrators.value(narratorId);
    nodes.push_back({{"id", text(nodeId(narratorId))},
                     {"nid", narratorId},
                     // the app shows the narrator's own name; the document keeps the chain's wording
                     {"lbl", text(!nameAsWritten(hadith, narratorId).isEmpty() ? nameAsWritten(hadith, narratorId)
                                  : narrator ? narrator->display_name_ar : QString())},
                     {"t", narrator ? text(narrator->grade_tier) : std::string("unknown")},
                     {"l", place.level},
                     {"x", place.x},
                     {"y", place.y}});
  }
  nlohmann::ordered_json edges = nlohmann::ordered_json::array();
  for (const MergedEdge& edge : graph.edges) {
    edges.push_back({{"f", text(nodeId(graph.narratorIds[size_t(edge.link.from)]))},
                     {"t", text(nodeId(graph.narratorIds[size_t(edge.link.to)]))},
                     {"r", text(edge.vias.join(QStringLiteral("، ")))}});
  }
  nlohmann::ordered_json document;
  document["nodes"] = std::move(nodes);
  document["edges"] = std::move(edges);

  IsnadTreeRow row;
  row.hadith_id = hadith.id;
  row.node_count = qint64(graph.narratorIds.size());
  row.chain_count = graph.chainCount;
  row.max_depth = layout.maxDepth;
  // dump() with no indent writes the compact form.
  row.tree_json = document.dump();
  return row;
}
