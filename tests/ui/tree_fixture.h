#pragma once

#include <QString>
#include <QStringList>

#include "data/models.h"

// Hand-made trees for the tree view and screen tests.

inline IsnadTreeNode treeNode(const QString& id, double x, double y, qint64 level = 0,
                              std::optional<qint64> nid = std::nullopt, const QString& tier = "thiqah") {
  IsnadTreeNode node;
  node.id = id;
  node.nid = nid;
  node.label = "راوي " + id;
  node.tier = tier;
  node.level = level;
  node.x = x;
  node.y = y;
  return node;
}

inline IsnadTree treeOf(qint64 hadithId, QList<IsnadTreeNode> nodes, QList<IsnadTreeEdge> edges = {},
                        qint64 maxDepth = 2) {
  IsnadTree tree;
  tree.hadith_id = hadithId;
  tree.max_depth = maxDepth;
  tree.node_count = nodes.size();
  tree.chain_count = 1;
  tree.nodes = std::move(nodes);
  tree.edges = std::move(edges);
  return tree;
}

// A chain of two narrators: "a" (narrator 7) above "b" (no narrator).
inline IsnadTree twoNodeTree(qint64 hadithId = 1) {
  return treeOf(hadithId, {treeNode("a", 0.5, 0, 0, 7, "sahabi"), treeNode("b", 0.5, 1, 1)}, {{"a", "b", "عن"}});
}

// A tree document as the database stores it, with its narrators' ids.
inline QString treeJson(const QStringList& nodes, const QStringList& edges) {
  return "{\"nodes\":[" + nodes.join(',') + "],\"edges\":[" + edges.join(',') + "]}";
}
