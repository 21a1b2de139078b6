#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/widgets/hadith_card.h"

namespace {

class HadithCardListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    list = new HadithCardList([this](const HadithRecord& hadith) { return new HadithCard(hadith, settings); });
    list->resize(700, 400);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    for (qint64 id = 1; id <= 40; ++id) hadiths.append(makeHadith(id, "إنما الأعمال بالنيات وإنما لكل امرئ ما نوى"));
  }
  void TearDown() override { delete list; }

  // Hadith ids in the order the cards appear from top to bottom.
  QList<qint64> idsFromTop() {
    QCoreApplication::sendPostedEvents();
    QList<std::pair<int, qint64>> placed;
    list->forEachBuiltCard([&](HadithCard* card) { placed.append({card->y(), card->hadith().id}); });
    std::sort(placed.begin(), placed.end());
    QList<qint64> ids;
    for (const auto& [y, id] : placed) ids.append(id);
    return ids;
  }

  AppSettings settings;
  HadithCardList* list = nullptr;
  QList<HadithRecord> hadiths;
};

TEST_F(HadithCardListTest, BuildsTheVisibleCardsFirstAndTheRestWhileIdle) {
  list->setHadiths(hadiths);
  EXPECT_GT(list->builtCount(), 0);
  EXPECT_LT(list->builtCount(), 40);
  EXPECT_TRUE(waitFor([&] { return list->builtCount() == 40; }));
  EXPECT_EQ(idsFromTop().size(), 40);
  EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
}

TEST_F(HadithCardListTest, LeavingOutHadithsKeepsTheOtherCardsInOrder) {
  list->setHadiths(hadiths);
  HadithCard* second = list->cardAt(1);
  QList<HadithRecord> fewer = hadiths;
  fewer.removeAt(0);
  fewer.removeAt(3);  // hadith 5

  list->updateHadiths(fewer);
  EXPECT_EQ(list->cardAt(0), second);
  list->buildAll();
  QList<qint64> expected;
  for (const HadithRecord& hadith : fewer) expected.append(hadith.id);
  EXPECT_EQ(idsFromTop(), expected);
}

}  // namespace
