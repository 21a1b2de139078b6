/*
 * Tests HadithCardList's virtualisation: only cards near the view exist, cards built ahead during
 * idle time do not shift what is visible, removals keep order, and Tab walks the cards in
 * sequence. The fixture builds forty hadiths whose texts repeat a phrase one to five times, so
 * real card heights differ from the estimated ones. idsFromTop() flushes posted events, orders the
 * live cards by y and checks that none overlaps the next; most tests read the layout through it.
 */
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
    // Texts of different lengths, so that estimated and real heights differ.
    for (qint64 id = 1; id <= 40; ++id) {
      // 1 + id % 5 copies: id 1 gets 2, id 4 gets 5 and id 5 gets 1.
      hadiths.append(makeHadith(id, QString("إنما الأعمال بالنيات وإنما لكل امرئ ما نوى ").repeated(1 + id % 5)));
    }
  }
  // The list has no parent, so the test deletes it itself.
  void TearDown() override { delete list; }

  // Hadith ids of the live cards in the order they appear from top to bottom;
  // cards must not overlap.
  QList<qint64> idsFromTop() {
    // Runs posted events first, so any pending layout is done before positions are read.
    QCoreApplication::sendPostedEvents();
    QList<std::pair<int, HadithCard*>> placed;
    list->forEachLiveCard([&](HadithCard* card) { placed.append({card->y(), card}); });
    std::sort(placed.begin(), placed.end());
    QList<qint64> ids;
    for (qsizetype i = 0; i < placed.size(); ++i) {
      if (i > 0) {
        // Each card must end no lower than the next one starts.
        EXPECT_LE(placed[i - 1].second->geometry().bottom(), placed[i].first);
      }
      ids.append(placed[i].second->hadith().id);
    }
    return ids;
  }

  // True only when the whole card lies inside the viewport, since only then does the intersection
  // keep the card's full height.
  bool onScreen(QWidget* card) const {
    const QRect shown = card->geometry() & list->viewport()->rect();
    return shown.height() == card->height();
  }

  AppSettings settings;
  HadithCardList* list = nullptr;
  QList<HadithRecord> hadiths;
};

TEST_F(HadithCardListTest, KeepsOnlyTheCardsNearTheViewAlive) {
  list->setHadiths(hadiths);
  EXPECT_GT(list->liveCount(), 0);
  // Forty hadiths, yet fewer than fifteen cards alive right after setting them.
  EXPECT_LT(list->liveCount(), 15);
  EXPECT_EQ(idsFromTop().value(0), 1);

  // cardAt(39) brings the last card into view. The scroll bar at its maximum and a short run of
  // consecutive ids ending at 40 show that the window of live cards moved rather than every card
  // being built.
  HadithCard* last = list->cardAt(39);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(onScreen(last));
  EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
  const QList<qint64> ids = idsFromTop();
  EXPECT_EQ(ids.last(), 40);
  EXPECT_LT(ids.size(), 15);
  for (qsizetype i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 1] + 1);
}

TEST_F(HadithCardListTest, CardsBuiltAheadWhileIdleNeverMoveWhatIsInView) {
  list->setHadiths(hadiths);
  HadithCard* middle = list->cardAt(20);
  // Card 21's position before idle building; cards built above it replace estimated heights, and
  // its y must be unchanged afterwards.
  const int top = middle->y();
  const int builtForView = list->liveCount();
  // Idle turns build the cards within a screen above and below; those above
  // had estimated heights until now.
  QTest::qWait(200);
  EXPECT_GT(list->liveCount(), builtForView);
  // Some live card now lies above card 21.
  EXPECT_LT(idsFromTop().first(), 21);
  EXPECT_EQ(middle->y(), top);
}

TEST_F(HadithCardListTest, LeavingOutHadithsKeepsTheOtherCardsInOrder) {
  list->setHadiths(hadiths);
  HadithCard* second = list->cardAt(1);
  QList<HadithRecord> fewer = hadiths;
  fewer.removeAt(0);
  // After the first removal the indices shift, so index 3 now holds id 5 (ids 2, 3, 4, 5 at
  // indices 0 to 3).
  fewer.removeAt(3);  // hadith 5

  list->updateHadiths(fewer);
  // The card already built for hadith 2 is kept and moves to row 0 rather than being rebuilt.
  EXPECT_EQ(list->cardAt(0), second);
  const QList<qint64> ids = idsFromTop();
  QList<qint64> expected;
  // Only as many ids as are alive are compared, taken from the front of the new list.
  for (const HadithRecord& hadith : fewer.mid(0, ids.size())) expected.append(hadith.id);
  EXPECT_EQ(ids, expected);
}

TEST_F(HadithCardListTest, TabWalksEveryCardInOrderAndBringsItIntoView) {
  list->setHadiths(hadiths);
  list->cardAt(0)->setFocus(Qt::TabFocusReason);
  qint64 lastSeen = 1;
  // 200 presses bound the walk, since each card may take several presses for its buttons.
  for (int press = 0; press < 200 && lastSeen < 40; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* card = qobject_cast<HadithCard*>(QApplication::focusWidget());
    if (!card) continue;  // one of the card's buttons
    ASSERT_EQ(card->hadith().id, lastSeen + 1);
    EXPECT_TRUE(onScreen(card));
    lastSeen = card->hadith().id;
  }
  EXPECT_EQ(lastSeen, 40);
}

TEST_F(HadithCardListTest, TabFromTheListGoesToTheFirstCardInView) {
  list->setHadiths(hadiths);
  // Brings card 21 into view; the wait then lets idle building add cards above it.
  list->cardAt(20);
  QTest::qWait(100);  // cards above the view are built meanwhile
  qint64 topInView = 0;
  int topY = INT_MAX;
  list->forEachLiveCard([&](HadithCard* card) {
    // Keeps the highest live card whose bottom is at or below the viewport's top, that is, the
    // first card at least partly in view.
    if (card->geometry().bottom() >= 0 && card->y() < topY) std::tie(topY, topInView) = std::pair{card->y(), card->hadith().id};
  });
  ASSERT_GT(topInView, 1);  // the list holds cards above it
  list->setFocus(Qt::TabFocusReason);
  // Tab from the list itself must land on that card, not on card 1, although earlier cards are
  // alive.
  QTest::keyClick(list, Qt::Key_Tab);
  auto* card = qobject_cast<HadithCard*>(QApplication::focusWidget());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->hadith().id, topInView);
}

}  // namespace
