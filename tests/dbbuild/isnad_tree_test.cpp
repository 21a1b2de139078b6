// The merged, laid-out chain trees: their shape in the written file, and the
// layout's guarantees on graphs the tiny corpus does not show.
#include <gtest/gtest.h>

#include <QHash>
#include <nlohmann/json.hpp>

#include "dbbuild/isnad_layout.h"
#include "dbbuild/layer_ordering.h"
#include "dbbuild_test_support.h"

namespace {

// One stored tree. The three counts come from their own columns, document is the parsed tree_json,
// and text keeps the exact bytes so that two builds can be compared byte for byte.
struct TreeRow {
  qint64 node_count = 0, chain_count = 0, max_depth = 0;
  nlohmann::json document;
  std::string text;
};

// Reads every hadith_isnad_trees row, keyed by hadith_id. The brace initialiser follows the field
// order, leaving document empty until tree_json is parsed; parse throws on bad JSON, and that
// fails the calling test.
QHash<qint64, TreeRow> readTrees(const QString& path) {
  auto db = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
  QHash<qint64, TreeRow> trees;
  for (const SqlRow& row : db->query("SELECT hadith_id, node_count, chain_count, max_depth, tree_json FROM hadith_isnad_trees")) {
    TreeRow tree{row.at(1).asInteger(), row.at(2).asInteger(), row.at(3).asInteger(), {}, row.at(4).asText().toStdString()};
    tree.document = nlohmann::json::parse(tree.text);
    trees.insert(row.at(0).asInteger(), tree);
  }
  return trees;
}

// Builds the tiny corpus into a temporary directory and reads the trees while the directory still
// exists. A failed build throws with the builder's stderr as the message.
QHash<qint64, TreeRow> buildTinyTrees() {
  QTemporaryDir dir;
  const QString path = dir.filePath("orvane.sqlite");
  const BuildRun run = runBuilder({"--corpus", tinyCorpusDir(), "--out", path});
  if (run.exitCode != kExitOk) throw std::runtime_error(run.err.toStdString());
  return readTrees(path);
}

// The properties every laid-out tree must have for the view to draw it well.
void expectReadableLayout(const std::vector<NodePlacement>& nodes, const std::vector<LayoutEdge>& edges, int maxDepth) {
  // Counts the nodes on each level; the widest level sets the scale that turns x fractions into
  // canvas widths.
  QHash<int, int> perLevel;
  for (const NodePlacement& node : nodes) ++perLevel[node.level];
  int widest = 0;
  for (int count : perLevel) widest = std::max(widest, count);
  const double usable = TreeCanvas::usableWidth(widest);
  for (size_t a = 0; a < nodes.size(); ++a) {
    EXPECT_GE(nodes[a].x, 0.0);
    EXPECT_LE(nodes[a].x, 1.0);
    // y must equal level / maxDepth. When maxDepth is 0, every node is on level 0 and y must be 0,
    // which avoids a division by zero.
    EXPECT_NEAR(nodes[a].y, maxDepth ? double(nodes[a].level) / maxDepth : 0.0, 1e-4);
    for (size_t b = a + 1; b < nodes.size(); ++b) {
      if (nodes[a].level != nodes[b].level) continue;
      // Only nodes on the same level are compared: their horizontal gap, scaled by the usable
      // width, must be at least one card width.
      EXPECT_GE(std::abs(nodes[a].x - nodes[b].x) * usable, TreeCanvas::kCardWidth) << "nodes " << a << " and " << b;
    }
  }
  // Every edge must go strictly downward; an edge within one level or pointing upward fails.
  for (const LayoutEdge& edge : edges) EXPECT_LT(nodes[size_t(edge.from)].level, nodes[size_t(edge.to)].level);
}

// The corpus is built once for the whole suite. trees_ is a static heap pointer because
// SetUpTestSuite and TearDownTestSuite are static. tree() expects an id that is in the map; the
// tests use only 1 and 3.
class BuiltTrees : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { trees_ = new QHash<qint64, TreeRow>(buildTinyTrees()); }
  static void TearDownTestSuite() { delete trees_; }
  static const TreeRow& tree(qint64 hadithId) { return trees_->constFind(hadithId).value(); }
  static inline QHash<qint64, TreeRow>* trees_ = nullptr;
};

TEST_F(BuiltTrees, HoldOneRowPerHadithWithChains) {
  // Three hadiths carry chains, so there are three rows.
  EXPECT_EQ(trees_->keys().size(), 3);
  EXPECT_FALSE(trees_->contains(4));  // Riyad hadith: linked, no chains
  EXPECT_FALSE(trees_->contains(5));
  const TreeRow& first = tree(1);
  EXPECT_EQ(first.node_count, 10);  // eight narrators shared or not, plus the two branches' second narrators
  EXPECT_EQ(first.chain_count, 2);
  EXPECT_EQ(first.max_depth, 7);
  EXPECT_EQ(first.document["nodes"].size(), 10u);
  // Ten edges for ten nodes: the two chains merge into one graph instead of staying two separate
  // paths.
  EXPECT_EQ(first.document["edges"].size(), 10u);
}

// The document lists the Prophet first and the compiler last. The compiler's level equals
// max_depth, so its y is exactly 1.0.
TEST_F(BuiltTrees, PutTheProphetOnTopAndTheCompilerAtTheBottom) {
  for (auto it = trees_->cbegin(); it != trees_->cend(); ++it) {
    const nlohmann::json& nodes = it->document["nodes"];
    const nlohmann::json& top = nodes.front();
    EXPECT_EQ(top["nid"], 1);
    EXPECT_EQ(top["t"], "prophet");
    EXPECT_EQ(top["l"], 0);
    const nlohmann::json& bottom = nodes.back();
    EXPECT_EQ(bottom["t"], "compiler");
    EXPECT_EQ(bottom["l"], it->max_depth);
    EXPECT_EQ(bottom["y"], 1.0);
  }
}

// The node with nid 3 is written with the string id "n3"; edges refer to nodes by these string ids
// through the keys f and t.
TEST_F(BuiltTrees, WriteTheDocumentKeysTheAppReads) {
  const nlohmann::json& nodes = tree(1).document["nodes"];
  const nlohmann::json* alqama = nullptr;
  for (const auto& node : nodes)
    if (node["nid"] == 3) alqama = &node;
  ASSERT_NE(alqama, nullptr);
  EXPECT_EQ((*alqama)["id"], "n3");
  EXPECT_EQ((*alqama)["lbl"], "علقمة بن وقاص");
  EXPECT_EQ((*alqama)["t"], "thiqah");
  EXPECT_EQ((*alqama)["l"], 2);
  // A link's caption lists its distinct transmission words, first seen first.
  const nlohmann::json& edges = tree(1).document["edges"];
  auto caption = [&](const char* from, const char* to) {
    for (const auto& edge : edges)
      if (edge["f"] == from && edge["t"] == to) return edge["r"].get<std::string>();
    // The sentinel makes a missing edge fail the comparison with a readable value instead of
    // throwing.
    return std::string("<missing>");
  };
  EXPECT_EQ(caption("n1", "n2"), "سمعت");
  // The two chains of hadith 1 use different words on the shared link n2 → n3, so its caption
  // holds both.
  EXPECT_EQ(caption("n2", "n3"), "سمعت، عن");
  EXPECT_EQ(caption("n9", "n10"), "حدثنا");
}

// A node's level is its longest route from the top: node 14 is at depth 3 in one chain and 4 in
// the other, so it sits at 4, node 15 below it at 5, and max_depth is 5.
TEST_F(BuiltTrees, LevelANarratorOfUnequalChainsByItsLongestRoute) {
  // Hadith 3: Waki is fourth below the Prophet in one chain, third in the other.
  QHash<int, int> levelOf;
  for (const auto& node : tree(3).document["nodes"]) levelOf[node["nid"].get<int>()] = node["l"].get<int>();
  EXPECT_EQ(levelOf[14], 4);
  EXPECT_EQ(levelOf[15], 5);
  EXPECT_EQ(tree(3).max_depth, 5);
}

// Rebuilds layout inputs from each written document so that the same checks used on direct layouts
// apply to the stored trees. String ids are mapped to indexes, and an id not found maps to -1.
TEST_F(BuiltTrees, SpreadEveryLevelSoThatCardsNeverOverlap) {
  for (auto it = trees_->cbegin(); it != trees_->cend(); ++it) {
    std::vector<NodePlacement> nodes;
    QHash<std::string, int> index;
    for (const auto& node : it->document["nodes"]) {
      index.insert(node["id"].get<std::string>(), int(nodes.size()));
      nodes.push_back({node["l"].get<int>(), node["x"].get<double>(), node["y"].get<double>()});
    }
    std::vector<LayoutEdge> edges;
    for (const auto& edge : it->document["edges"])
      edges.push_back({index.value(edge["f"].get<std::string>(), -1), index.value(edge["t"].get<std::string>(), -1)});
    for (const LayoutEdge& edge : edges) ASSERT_TRUE(edge.from >= 0 && edge.to >= 0) << "dangling edge";
    SCOPED_TRACE("hadith " + std::to_string(it.key()));
    expectReadableLayout(nodes, edges, int(it->max_depth));
  }
}

// Higher x means further right, so Sufyan's route, the first chain, must lie to the right of
// Malik's.
TEST_F(BuiltTrees, PlaceTheFirstRouteOnTheRight) {
  double sufyan = 0, malik = 0;  // the first chain of hadith 1 goes through Sufyan, the second through Malik
  for (const auto& node : tree(1).document["nodes"]) {
    if (node["nid"] == 6) sufyan = node["x"];
    if (node["nid"] == 8) malik = node["x"];
  }
  EXPECT_GT(sufyan, malik);
}

// Compares the raw tree_json text, so any difference between two builds fails the test, even a
// change in key order or number formatting.
TEST(TreeBuild, IsTheSameForTheSameCorpus) {
  const QHash<qint64, TreeRow> first = buildTinyTrees();
  const QHash<qint64, TreeRow> second = buildTinyTrees();
  ASSERT_EQ(first.keys().size(), second.keys().size());
  for (auto it = first.cbegin(); it != first.cend(); ++it) EXPECT_EQ(it->text, second.value(it.key()).text);
}

// Node 0 links to 1, 1 links to each of 2 to 8, and each of those links to 9. The longest route
// 0→1→s→9 has three edges, so maxDepth is 3, and seven cards must fit side by side on level 2.
TEST(TreeLayout, SpreadsManyParallelRoutesAcrossTheCanvas) {
  // A Prophet, one Companion, seven students of the Companion, one compiler.
  std::vector<LayoutEdge> edges{{0, 1}};
  for (int s = 2; s < 9; ++s) {
    edges.push_back({1, s});
    edges.push_back({s, 9});
  }
  const IsnadLayout layout = layoutIsnadGraph(10, edges);
  EXPECT_EQ(layout.maxDepth, 3);
  expectReadableLayout(layout.nodes, edges, layout.maxDepth);
}

TEST(TreeLayout, UntanglesRoutesThatCrossInTheirFirstOrder) {
  // Narrator 3 is met first under 1, so a first order puts it left of 4,
  // and the link 2 → 3 crosses the link 1 → 4.
  const std::vector<LayoutEdge> edges{{0, 1}, {0, 2}, {1, 3}, {2, 3}, {1, 4}, {3, 5}, {4, 5}};
  const IsnadLayout layout = layoutIsnadGraph(6, edges);
  expectReadableLayout(layout.nodes, edges, layout.maxDepth);
  // Sorts the nodes by x and files them into their levels from left to right, giving the order in
  // which the layout drew each level.
  std::vector<std::pair<double, int>> byX;
  for (int v = 0; v < 6; ++v) byX.emplace_back(layout.nodes[size_t(v)].x, v);
  std::sort(byX.begin(), byX.end());
  std::vector<std::vector<int>> layers(size_t(layout.maxDepth) + 1);
  for (const auto& [x, v] : byX) layers[size_t(layout.nodes[size_t(v)].level)].push_back(v);
  std::vector<std::vector<int>> down(6);
  for (const LayoutEdge& e : edges) down[size_t(e.from)].push_back(e.to);
  // With each level in drawn order, no two links may cross.
  EXPECT_EQ(countCrossings(layers, down), 0);
}

TEST(TreeLayout, SetsEveryChainEndOnTheBottomLevel) {
  // Two compilers: one closes a route of four links, the other one of three.
  const std::vector<LayoutEdge> edges{{0, 1}, {1, 2}, {2, 3}, {1, 4}};
  const IsnadLayout layout = layoutIsnadGraph(5, edges);
  EXPECT_EQ(layout.maxDepth, 3);
  EXPECT_EQ(layout.nodes[3].level, 3);
  EXPECT_EQ(layout.nodes[4].level, 3);
  expectReadableLayout(layout.nodes, edges, layout.maxDepth);
}

TEST(TreeLayout, SurvivesNarratorsEachAboveTheOtherInDifferentChains) {
  // 1 above 2 in one chain and 2 above 1 in another: no level order fits both.
  const std::vector<LayoutEdge> edges{{0, 1}, {1, 2}, {2, 3}, {0, 2}, {2, 1}, {1, 3}};
  const IsnadLayout layout = layoutIsnadGraph(4, edges);
  ASSERT_EQ(layout.nodes.size(), 4u);
  EXPECT_EQ(layout.nodes[0].level, 0);
  EXPECT_EQ(layout.nodes[3].level, layout.maxDepth);
  for (const NodePlacement& node : layout.nodes) {
    EXPECT_GE(node.x, 0.0);
    EXPECT_LE(node.x, 1.0);
  }
}

TEST(TreeLayout, KeepsALongLinkClearOfTheCardItPasses) {
  // 0 → 1 → 2 → 3 and the short cut 1 → 3: the cut passes level 2 beside node 2.
  const std::vector<LayoutEdge> edges{{0, 1}, {1, 2}, {2, 3}, {1, 3}};
  // Each level holds a single node, hence usableWidth(1). A straight line from 1 to 3 crosses
  // level 2 at the midpoint of their x values, and node 2 must lie more than half a card width
  // from that point.
  const IsnadLayout layout = layoutIsnadGraph(4, edges);
  const double usable = TreeCanvas::usableWidth(1);
  const double cutAtLevel2 = (layout.nodes[1].x + layout.nodes[3].x) / 2;
  EXPECT_GT(std::abs(layout.nodes[2].x - cutAtLevel2) * usable, TreeCanvas::kCardWidth / 2);
}

}  // namespace
