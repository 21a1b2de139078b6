/*
 * Exercises getIsnadTree, which reads a hadith's stored tree row and turns its JSON document into
 * IsnadTree nodes and edges. treeOf replaces the single row for hadith 1 and opens the database
 * afresh on each call, so every case gets a new read. A node takes its name and tier from the
 * narrator cache when its nid is found there, and from the document otherwise. Malformed documents
 * throw IsnadTreeFormatError naming the fault and the hadith, while a wrongly typed column throws
 * RowTypeError. hasIsnadTree answers without running a statement.
 */
#include <gtest/gtest.h>

#include "data/isnad_tree_json.h"
#include "support/fixture_db.h"

namespace {

class IsnadTrees : public ::testing::Test {
 protected:
  void SetUp() override {
    // Narrator 12 is the only cache entry, so a node with nid 12 finds it and one with nid 77 does
    // not.
    fixture.addNarrator({.id = 12, .display_name_ar = "مالك بن أنس", .grade_tier = "thiqah"});
  }

  std::optional<IsnadTree> treeOf(const QString& json) {
    // Clears the table first so addTree never meets an earlier row for hadith 1.
    fixture.exec("DELETE FROM hadith_isnad_trees");
    // The row counts node_count 3, chain_count 2 and max_depth 4 come from the row, not from the
    // document.
    fixture.addTree(1, json, 3, 2, 4);
    return fixture.open()->getIsnadTree(1);
  }

  FixtureDb fixture;
};

TEST_F(IsnadTrees, NoRowGivesNoTree) { EXPECT_FALSE(fixture.open()->getIsnadTree(1)); }

TEST_F(IsnadTrees, EmptyOrNullListsStillCarryTheRowCounts) {
  // Missing lists, null lists, empty lists and unknown keys all give an empty tree.
  for (const char* json : {"{}", R"({"nodes": null, "edges": null})", R"({"nodes": [], "other": 1})"}) {
    const std::optional<IsnadTree> tree = treeOf(json);
    ASSERT_TRUE(tree) << json;
    EXPECT_TRUE(tree->nodes.isEmpty() && tree->edges.isEmpty()) << json;
    EXPECT_EQ(tree->hadith_id, 1);
    EXPECT_EQ(tree->node_count, 3);
    EXPECT_EQ(tree->chain_count, 2);
    EXPECT_EQ(tree->max_depth, 4);
  }
}

TEST_F(IsnadTrees, NodesTakeNameAndTierFromTheNarratorCache) {
  // nid 12.0 is accepted as integer 12, and "l" is a fraction that becomes an integer level. Node
  // "c" has no nid, lbl or t, and carries an extra key, which is ignored.
  const std::optional<IsnadTree> tree = treeOf(R"({
    "nodes": [
      {"id": "a", "nid": 12.0, "lbl": "مالك", "t": "weak", "l": 1.9, "x": 0.25, "y": 1},
      {"id": "b", "nid": 77, "lbl": "راو مجهول", "t": "saduq", "l": -2.5, "x": 1, "y": 0.5},
      {"id": "c", "l": 0, "x": 0, "y": 0, "extra": [1, 2]}
    ],
    "edges": [{"f": "a", "t": "b", "r": "عن"}, {"f": "b", "t": "missing"}]
  })");
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->nodes.size(), 3);

  const IsnadTreeNode& cached = tree->nodes[0];
  EXPECT_EQ(cached.nid, 12);
  EXPECT_EQ(cached.label, "مالك بن أنس") << "the cache wins over the document";
  EXPECT_EQ(cached.tier, "thiqah");
  EXPECT_EQ(cached.level, 1) << "truncated toward zero";
  EXPECT_DOUBLE_EQ(cached.x, 0.25);
  EXPECT_DOUBLE_EQ(cached.y, 1.0);

  const IsnadTreeNode& uncached = tree->nodes[1];
  EXPECT_EQ(uncached.nid, 77) << "kept although the cache lacks it";
  EXPECT_EQ(uncached.label, "راو مجهول");
  EXPECT_EQ(uncached.tier, "saduq");
  EXPECT_EQ(uncached.level, -2);

  const IsnadTreeNode& bare = tree->nodes[2];
  EXPECT_EQ(bare.nid, std::nullopt);
  EXPECT_EQ(bare.label, "");
  // A node without "t" gets tier "unknown", which maps to the fallback label.
  EXPECT_EQ(bare.tier, "unknown");
  EXPECT_EQ(gradeTierLabelAr(bare.tier), "غير محدد");

  ASSERT_EQ(tree->edges.size(), 2);
  EXPECT_EQ(tree->edges[0].label, "عن");
  EXPECT_EQ(tree->edges[1].toId, "missing") << "dangling edges are kept";
  // An edge without "r" gets an empty label.
  EXPECT_EQ(tree->edges[1].label, "");
}

TEST_F(IsnadTrees, MalformedDocumentsFailWithWhatIsWrong) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Three hundred nested arrays inside a node's extra field exceed the 200-level limit.
  const std::string deep = R"({"nodes": [{"id": "a", "l": 0, "x": 0, "y": 0, "extra": )" + std::string(300, '[') +
                           std::string(300, ']') + "}]}";
  const Case cases[] = {
      {"{", "not valid JSON"},
      // The JSON library's own errors come out as this format's error too.
      {R"({"nodes": [{"id": "a", "nid": 1e400, "l": 0, "x": 0, "y": 0}]})", "not valid JSON"},
      {deep.c_str(), "nested deeper than 200 levels"},
      {"[]", "the document is not an object"},
      {R"({"nodes": {}})", "\"nodes\" is not an array"},
      {R"({"edges": "a"})", "\"edges\" is not an array"},
      {R"({"nodes": [1]})", "a node is not an object"},
      {R"({"nodes": [{"l": 0, "x": 0, "y": 0}]})", "a node needs a string \"id\""},
      {R"({"nodes": [{"id": 5, "l": 0, "x": 0, "y": 0}]})", "a node needs a string \"id\""},
      {R"({"nodes": [{"id": "a", "x": 0, "y": 0}]})", "a node needs a number \"l\""},
      {R"({"nodes": [{"id": "a", "l": 0, "y": 0}]})", "a node needs a number \"x\""},
      {R"({"nodes": [{"id": "a", "l": 0, "x": "0", "y": 0}]})", "a node needs a number \"x\""},
      {R"({"nodes": [{"id": "a", "l": 0, "x": 0, "y": null}]})", "a node needs a number \"y\""},
      {R"({"nodes": [{"id": "a", "nid": 1e300, "l": 0, "x": 0, "y": 0}]})", "\"nid\" is out of range"},
      {R"({"edges": [{"t": "b"}]})", "an edge needs a string \"f\""},
      {R"({"edges": [{"f": "a", "t": 2}]})", "an edge needs a string \"t\""},
  };
  // Messages are matched as substrings. 1e400 cannot be parsed as a double and is reported as
  // invalid JSON, while 1e300 parses but does not fit an integer nid. Every message must also name
  // hadith 1.
  for (const Case& c : cases) {
    try {
      treeOf(c.json);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const IsnadTreeFormatError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << c.json << " -> " << message;
      EXPECT_NE(message.find("hadith 1"), std::string::npos) << message;
    }
  }
}

TEST_F(IsnadTrees, DamagedRowFailsWithTheColumnNamed) {
  // The document "{}" is valid, so only the NULL column can cause the failure.
  fixture.addTree(1, "{}");
  fixture.removeColumnAffinity("hadith_isnad_trees");
  fixture.exec("UPDATE hadith_isnad_trees SET max_depth = NULL");
  try {
    fixture.open()->getIsnadTree(1);
    FAIL() << "no type error";
  } catch (const RowTypeError& error) {
    EXPECT_STREQ(error.what(), "hadith_isnad_trees.max_depth: expected INTEGER, got NULL");
  }
}

}  // namespace

namespace {

// Hadiths 1 and 5 have trees and hadith 2 does not. The statement count stays unchanged across all
// three calls.
TEST_F(IsnadTrees, KnowsWhichHadithsHaveATreeWithoutAStatement) {
  fixture.addTree(1, "{}");
  fixture.addTree(5, "{\"nodes\":[]}");
  const auto database = fixture.open();
  const qint64 before = database->statementCount();
  EXPECT_TRUE(database->hasIsnadTree(1));
  EXPECT_TRUE(database->hasIsnadTree(5));
  EXPECT_FALSE(database->hasIsnadTree(2));
  EXPECT_EQ(database->statementCount(), before);
}

}  // namespace
