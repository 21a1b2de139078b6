// What a fresh build shows: Bukhari's first hadith has its chain, the file
// carries the content version that start-up compares, and no statement scans
// a large table once the real data and its statistics are in.
#include "data/database_content_version.h"

#include "bundled/bundled_db.h"
#include "support/query_plan_check.h"

namespace {

TEST_F(BundledDatabase, BukhariOneHasItsChainFromTheProphetToTheCompiler) {
  const std::optional<HadithRecord> hadith = db_->getHadithByCollectionAndNumber(1, "1");
  ASSERT_TRUE(hadith);
  const std::optional<IsnadTree> tree = db_->getIsnadTree(hadith->id);
  ASSERT_TRUE(tree);
  ASSERT_GE(tree->nodes.size(), 3);
  QStringList labels;
  for (const IsnadTreeNode& node : tree->nodes) labels.append(node.label);
  EXPECT_TRUE(labels.contains(hadith->primary_companion_name_ar.value_or(QString())))
      << labels.join(", ").toStdString();
  EXPECT_TRUE(
      std::any_of(tree->nodes.begin(), tree->nodes.end(), [](const IsnadTreeNode& n) { return n.tier == "prophet"; }));
  EXPECT_TRUE(
      std::any_of(tree->nodes.begin(), tree->nodes.end(), [](const IsnadTreeNode& n) { return n.tier == "compiler"; }));
}

TEST_F(BundledDatabase, CarriesAContentVersion) {
  const std::optional<qint32> version = readContentVersion(bundledDatabasePath());
  ASSERT_TRUE(version);
  EXPECT_NE(*version, 0);
}

TEST_F(BundledDatabase, NoStatementScansAGrowingTableWithoutAnIndex) {
  auto connection = SqliteConnection::open(bundledDatabasePath(), SqliteConnection::Mode::ReadOnly);
  const QStringList scans = unindexedScansOfAppStatements(*connection);
  EXPECT_TRUE(scans.isEmpty()) << scans.join("; ").toStdString();
}

}  // namespace
