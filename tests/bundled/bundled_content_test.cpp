// What a fresh build shows: the example searches find their hadiths, Bukhari's
// first hadith has its chain, the file is taken as a whole copy, and no
// statement scans a large table once the real data and its statistics are in.
#include <QFileInfo>

#include "bundled/bundled_db.h"
#include "support/query_plan_check.h"

namespace {

TEST_F(BundledDatabase, EachExampleSearchFindsItsHadith) {
  for (const char* query :
       {"إنما الأعمال بالنيات", "لا يؤمن أحدكم", "المسلم من سلم", "الحياء من الإيمان", "من حسن إسلام المرء"}) {
    EXPECT_FALSE(db_->searchHadiths(QString::fromUtf8(query), std::nullopt).isEmpty()) << query;
  }
  const QList<HadithRecord> hits = db_->searchHadiths("إنما الأعمال بالنيات", std::nullopt);
  const auto firstThree = hits.mid(0, 3);
  EXPECT_TRUE(std::any_of(firstThree.begin(), firstThree.end(),
                          [](const HadithRecord& h) { return h.collection_id == 1 && h.hadith_number == "1"; }));
}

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

TEST_F(BundledDatabase, IsLargeEnoughToBeTakenForAWholeCopy) {
  EXPECT_GE(QFileInfo(bundledDatabasePath()).size(), OrvaneDatabase::kWholeCopyBytes);
}

TEST_F(BundledDatabase, NoStatementScansAGrowingTableWithoutAnIndex) {
  auto connection = SqliteConnection::open(bundledDatabasePath(), SqliteConnection::Mode::ReadOnly);
  const QStringList scans = unindexedScansOfAppStatements(*connection);
  EXPECT_TRUE(scans.isEmpty()) << scans.join("; ").toStdString();
}

}  // namespace
