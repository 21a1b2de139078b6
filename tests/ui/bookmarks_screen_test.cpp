/*
 * Tests the bookmarks page that createBookmarksScreen builds over a small three-hadith corpus:
 * which cards it lists, its empty text, and how removing a bookmark reaches the list, the home
 * shell's badge and the card that set it. The fixture fills ReadingCorpus, gives the Navigator a
 * blank root and waits for the window to be exposed. Most tests put bookmarks into AppSettings
 * before open() builds the page; later changes go through the cards' bookmark buttons.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/home_shell.h"
#include "ui/navigator.h"
#include "ui/screens/bookmarks_screen.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/search_screen.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/top_bar.h"

namespace {

class BookmarksScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    // Added before open() first calls database(), which opens the fixture database on its first
    // use and keeps it.
    corpus.addHadith(1, 1, "إنما الأعمال بالنيات");
    corpus.addHadith(2, 1, "الدين النصيحة");
    corpus.addHadith(3, 2, "الحياء من الإيمان");
    // A blank root, so the bookmarks page is pushed on top of something.
    navigator.setRoot(new QWidget());
    navigator.resize(1000, 700);
    navigator.show();
    // Later clicks and visibility checks then run on a window that is really shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
  }

  // Each call builds a new page from the current settings, so bookmarks set earlier in a test
  // appear on it.
  PageScaffold* open() {
    PageScaffold* page = createBookmarksScreen(corpus.database(), settings);
    navigator.push(page);
    return page;
  }

  // Both helpers find their widget by object name; renaming either widget in the screen breaks
  // them.
  static HadithCardList* listOf(PageScaffold* page) { return page->findChild<HadithCardList*>("bookmarksList"); }
  static QLabel* emptyTextOf(PageScaffold* page) { return page->findChild<QLabel*>("bookmarksEmpty"); }
  // Ids of the records the list holds, in list order, whether or not their cards are alive.
  static QList<qint64> idsOf(PageScaffold* page) {
    QList<qint64> ids;
    for (const HadithRecord& hadith : listOf(page)->hadiths()) ids.append(hadith.id);
    return ids;
  }

  ReadingCorpus corpus;
  AppSettings settings;
  Navigator navigator;
};

TEST_F(BookmarksScreenTest, WithoutBookmarksShowsOnlyTheEmptyText) {
  PageScaffold* page = open();
  EXPECT_EQ(page->topBar()->title(), "الأحاديث المحفوظة");
  EXPECT_TRUE(emptyTextOf(page)->isVisible());
  EXPECT_EQ(emptyTextOf(page)->text(), "لا توجد أحاديث محفوظة بعد. اضغط على أيقونة الحفظ في أي حديث.");
  EXPECT_FALSE(listOf(page)->isVisible());
}

TEST_F(BookmarksScreenTest, ListsInCorpusOrderAndSkipsUnknownIds) {
  settings.toggleBookmark(3);
  settings.toggleBookmark(999);  // no longer in the database
  settings.toggleBookmark(2);
  PageScaffold* page = open();
  // Bookmarks went in as 3, 999, 2, yet the page shows 2 then 3: corpus order decides. Id 999 has
  // no row, so it is dropped from the page but stays in settings, which still hold three ids.
  EXPECT_EQ(idsOf(page), QList<qint64>({2, 3}));
  EXPECT_EQ(settings.bookmarkedHadithIds().size(), 3);
}

TEST_F(BookmarksScreenTest, RemovingABookmarkTakesItsCardAwayAtOnce) {
  settings.toggleBookmark(1);
  settings.toggleBookmark(3);
  PageScaffold* page = open();
  HadithCard* first = listOf(page)->cardAt(0);
  ASSERT_EQ(first->hadith().id, 1);

  // Un-bookmarking the first card removes it without reopening the page, and the former second
  // card moves to row 0.
  QTest::mouseClick(first->bookmarkButton(), Qt::LeftButton);
  EXPECT_EQ(idsOf(page), QList<qint64>({3}));
  EXPECT_EQ(listOf(page)->cardAt(0)->hadith().id, 3);

  // Removing the last bookmark swaps the list for the empty text.
  QTest::mouseClick(listOf(page)->cardAt(0)->bookmarkButton(), Qt::LeftButton);
  EXPECT_TRUE(emptyTextOf(page)->isVisible());
  EXPECT_FALSE(listOf(page)->isVisible());
}

// One bookmark click must reach three places: the card's own button tooltip, the shell's badge
// count, and the bookmarks page the shell opens. Undoing it from that page must flow back to the
// search card.
TEST_F(BookmarksScreenTest, ACardsBookmarkUpdatesTheCardTheShellBadgeAndThePageTogether) {
  Navigator shellNavigator;
  auto* search = new SearchScreen(corpus.database(), settings);
  // The search screen is the first of five sections; the other four are blank widgets.
  const QList<QWidget*> sections = {search, new QWidget(), new QWidget(), new QWidget(), new QWidget()};
  // The last argument builds a bookmarks page when asked; the page the shell's button opens below
  // comes from it.
  auto* shell = new HomeShell(settings, shellNavigator, sections,
                              [this] { return createBookmarksScreen(corpus.database(), settings); });
  shellNavigator.setRoot(shell);
  shellNavigator.resize(1280, 720);
  shellNavigator.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shellNavigator));

  search->searchField()->setText("الحياء");
  // The term occurs only in hadith 3's text, so hadith 3 is the first result.
  QTest::keyClick(search->searchField()->lineEdit(), Qt::Key_Return);
  HadithCard* card = search->resultList()->cardAt(0);
  ASSERT_NE(card, nullptr);
  QTest::mouseClick(card->bookmarkButton(), Qt::LeftButton);
  EXPECT_EQ(card->bookmarkButton()->toolTip(), "إزالة من المحفوظات");
  EXPECT_EQ(shell->bookmarksButton()->badgeCount(), 1);

  QTest::mouseClick(shell->bookmarksButton(), Qt::LeftButton);
  auto* page = qobject_cast<PageScaffold*>(shellNavigator.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(idsOf(page), QList<qint64>({3}));

  // Removing the bookmark on the page must also reset the badge and the search card's tooltip,
  // although that card belongs to another screen.
  QTest::mouseClick(listOf(page)->cardAt(0)->bookmarkButton(), Qt::LeftButton);
  EXPECT_TRUE(emptyTextOf(page)->isVisible());
  EXPECT_EQ(shell->bookmarksButton()->badgeCount(), 0);
  EXPECT_EQ(card->bookmarkButton()->toolTip(), "حفظ");
}

TEST_F(BookmarksScreenTest, ACardOpensItsDetailPage) {
  settings.toggleBookmark(2);
  PageScaffold* page = open();
  HadithCard* card = listOf(page)->cardAt(0);
  // Clicks at the card's horizontal middle, 8 pixels above its bottom edge; the detail page pushed
  // in response must carry hadith 2.
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 8));
  auto* detail = qobject_cast<HadithDetailScreen*>(navigator.top());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->hadith().id, 2);
}

}  // namespace
