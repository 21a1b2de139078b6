// A screen whose database call fails keeps what it showed and says, in a
// short Arabic message, that the database could not be read.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/screens/bookmarks_screen.h"
#include "ui/screens/books_screen.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/screens/search_screen.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/text_field.h"

namespace {

// Two hadiths are stored before each test. The navigator is shown only once a test hands it a
// root.
class DatabaseFailureMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    corpus.addHadith(1, 1, "إنما الأعمال بالنيات");
    corpus.addHadith(2, 2, "الحياء من الإيمان");
    navigator.resize(1000, 700);
  }

  void show(QWidget* root) {
    navigator.setRoot(root);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
  }

  // A row the mapping must refuse: a number where the text of a hadith belongs.
  void damageRow(const char* table, const char* assignment) {
    corpus.db.removeColumnAffinity(table);
    // The table and assignment are inserted into the SQL text as given, so callers pass fixed
    // statements only.
    corpus.db.exec(QStringLiteral("UPDATE %1 SET %2").arg(table, assignment));
  }

  // Returns an empty string when no snack bar exists, so a missing message fails the comparison
  // instead of dereferencing null.
  static QString messageOn(QWidget* page) {
    SnackBar* bar = SnackBar::current(page);
    return bar ? bar->text() : QString();
  }

  ReadingCorpus corpus;
  AppSettings settings;
  Navigator navigator;
};

TEST_F(DatabaseFailureMessage, SearchKeepsTheIntroductionAndSaysSo) {
  // Row 1 is the hadith that the query below matches.
  damageRow("hadiths", "matn_ar = 7 WHERE id = 1");
  auto* screen = new SearchScreen(corpus.database(), settings);
  show(screen);
  screen->searchField()->setText("الأعمال");
  QTest::keyClick(screen->searchField()->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(screen->introduction()->isVisible());
  EXPECT_EQ(messageOn(screen), kDatabaseReadFailureText);
  // Also pins the wording of the shared constant.
  EXPECT_EQ(kDatabaseReadFailureText, "تعذّرت قراءة قاعدة البيانات");
}

TEST_F(DatabaseFailureMessage, BooksSectionSaysSoInsteadOfStayingBlankSilently) {
  damageRow("collections", "title_ar = 5 WHERE id = 2");
  auto* screen = new BooksScreen(corpus.database(), settings);
  show(screen);
  // One damaged collection row leaves the whole list empty rather than partly filled.
  EXPECT_TRUE(screen->collectionCards().isEmpty());
  EXPECT_EQ(messageOn(screen), kDatabaseReadFailureText);
}

TEST_F(DatabaseFailureMessage, BookmarksPageNeverClaimsThatNothingWasSaved) {
  damageRow("hadiths", "hadith_number = 7 WHERE id = 2");
  settings.toggleBookmark(1);
  settings.toggleBookmark(2);
  // An empty root widget lets the bookmarks page be pushed on top of it.
  show(new QWidget());
  PageScaffold* page = createBookmarksScreen(corpus.database(), settings);
  navigator.push(page);
  // Looked up by object name. With the read failing, the empty-state label must stay hidden even
  // though two bookmarks exist.
  EXPECT_FALSE(page->findChild<QLabel*>("bookmarksEmpty")->isVisible());
  EXPECT_EQ(messageOn(page), kDatabaseReadFailureText);
}

}  // namespace
