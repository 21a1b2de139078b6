/*
 * Drives the search section through its real widgets against a small corpus that the fixture fills
 * with four hadiths. Database work is counted with statementCount(). Each test takes statements()
 * before an action and compares it afterwards. That is how the tests tell a debounced search, an
 * immediate one (Enter, chips, examples) and an action that must not query at all apart from one
 * another. Tests that type wait out SearchScreen::kDebounceMs with waitFor or qWait. The last test
 * wraps the screen in a HomeShell to check the Ctrl+K shortcut.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "card_fixture.h"
#include "core/preferences_store.h"
#include "ui/home_shell.h"
#include "ui/navigator.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/search_screen.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/text_field.h"

namespace {

// Hadiths about prayer in two collections, one about intentions, one about faith.
class SearchScreenTest : public ::testing::Test {
 protected:
  // Ids 1 and 2 go in collection 1 and ids 3 and 4 in collection 2. Ids 2 and 3 share the word
  // most tests search for, so that query yields two results and filtering to collection 2 leaves
  // only id 3.
  void SetUp() override {
    useWarmPaperTheme();
    corpus.addHadith(1, 1, "إنما الأعمال بالنيات");
    corpus.addHadith(2, 1, "صلاة الليل مثنى مثنى");
    corpus.addHadith(3, 2, "صلاة الجماعة تفضل صلاة الفذ");
    corpus.addHadith(4, 2, "الحياء من الإيمان");
  }

  // Key clicks and focus checks need an exposed, active window. EXPECT is used rather than ASSERT
  // because gtest's ASSERT macros only compile in functions returning void.
  SearchScreen* showScreen(AppSettings& settings) {
    screen = new SearchScreen(corpus.database(), settings);
    navigator.setRoot(screen);
    navigator.resize(1000, 700);
    navigator.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    QApplication::setActiveWindow(&navigator);
    return screen;
  }

  QLineEdit* edit() const { return screen->searchField()->lineEdit(); }
  qint64 statements() { return corpus.database().statementCount(); }
  // Ids come back in the result list's own order. sortedShownIds is for tests that do not assert
  // ranking.
  QList<qint64> shownIds() const {
    QList<qint64> ids;
    forEachCard(screen->resultList(), [&](HadithCard* card) { ids.append(card->hadith().id); });
    return ids;
  }
  QList<qint64> sortedShownIds() const {
    QList<qint64> ids = shownIds();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The summary must also be hidden, so a screen showing both the introduction and a summary does
  // not count as the introduction.
  bool showsIntroduction() const { return screen->introduction()->isVisible() && !screen->summaryLabel()->isVisible(); }

  ReadingCorpus corpus;
  AppSettings settings;
  Navigator navigator;
  SearchScreen* screen = nullptr;
};

TEST_F(SearchScreenTest, StartsWithTheIntroductionAndItsExamples) {
  showScreen(settings);
  EXPECT_TRUE(showsIntroduction());
  QStringList examples;
  for (ActionChip* chip : screen->exampleChips()) examples.append(chip->text());
  EXPECT_EQ(examples, QStringList({"إنما الأعمال بالنيات", "لا يؤمن أحدكم", "المسلم من سلم", "الحياء من الإيمان",
                                   "من حسن إسلام المرء"}));
  EXPECT_EQ(edit()->placeholderText(), "ابحث في البخاري ومسلم ورياض الصالحين (بدون تشكيل)...");
}

// Letters arrive 40 ms apart, each gap shorter than the debounce, so each key restarts the delay.
// sinceLastKey is restarted after each letter, so it measures from the last one.
TEST_F(SearchScreenTest, ABurstOfEditsRunsOneSearchAfterTheLast) {
  showScreen(settings);
  const qint64 before = statements();
  QElapsedTimer sinceLastKey;
  for (const QString& letter : {QString("ص"), QString("ل"), QString("ا")}) {
    typeText(edit(), letter);
    sinceLastKey.start();
    QTest::qWait(40);
  }
  ASSERT_TRUE(waitFor([&] { return statements() > before; }));
  // The search may not fire earlier than the debounce after the last key; 10 ms of slack absorbs
  // timer jitter.
  EXPECT_GE(sinceLastKey.elapsed(), SearchScreen::kDebounceMs - 10);
  // Waiting a further full debounce proves the burst produced exactly one statement, not one per
  // letter.
  QTest::qWait(SearchScreen::kDebounceMs + 100);
  EXPECT_EQ(statements(), before + 1);
  EXPECT_EQ(sortedShownIds(), QList<qint64>({2, 3}));
  EXPECT_TRUE(screen->summaryLabel()->text().startsWith("النتائج: 2 (في "));
}

TEST_F(SearchScreenTest, BlankTextShowsTheIntroductionWithoutTouchingTheDatabase) {
  showScreen(settings);
  // A field holding only spaces counts as blank, so the debounce ends without any statement.
  typeText(edit(), "   ");
  const qint64 before = statements();
  QTest::qWait(SearchScreen::kDebounceMs + 150);
  EXPECT_EQ(statements(), before);
  EXPECT_TRUE(showsIntroduction());

  // Deleting every letter of a query that had results brings the introduction back the same way.
  edit()->clear();
  typeText(edit(), "الحياء");
  ASSERT_TRUE(waitFor([&] { return screen->results().size() == 1; }));
  const qint64 afterSearch = statements();
  // Six backspaces remove the query's six letters. The screen only resets when the delayed search
  // fires, and that reset runs no statement.
  for (int i = 0; i < 6; ++i) QTest::keyClick(edit(), Qt::Key_Backspace);
  EXPECT_FALSE(showsIntroduction());  // until the delayed search has run
  ASSERT_TRUE(waitFor([&] { return showsIntroduction(); }));
  EXPECT_EQ(statements(), afterSearch);
}

TEST_F(SearchScreenTest, CollectionChipsRerunTheQueryAtOnce) {
  showScreen(settings);
  // Index 0 clears the filter, and index 2 filters to collection 2.
  const QList<ChoiceChip*>& chips = screen->collectionChips();
  ASSERT_EQ(chips.size(), 4);

  // With an empty field a chip only changes the selection.
  qint64 before = statements();
  QTest::mouseClick(chips[2], Qt::LeftButton);
  EXPECT_EQ(statements(), before);
  EXPECT_TRUE(chips[2]->isChecked());
  EXPECT_FALSE(chips[0]->isChecked());
  QTest::mouseClick(chips[0], Qt::LeftButton);

  screen->searchField()->setText("صلاة");
  QTest::keyClick(edit(), Qt::Key_Return);
  EXPECT_EQ(screen->results().size(), 2);

  before = statements();
  // A chip reruns a non-empty query synchronously, so the statement count rises by one with no
  // wait.
  QTest::mouseClick(chips[2], Qt::LeftButton);  // صحيح مسلم, no waiting
  EXPECT_EQ(statements(), before + 1);
  EXPECT_EQ(screen->collectionFilter(), 2);
  EXPECT_EQ(shownIds(), QList<qint64>({3}));

  // Clicking a checked chip does not uncheck it, so exactly one collection choice stays selected.
  QTest::mouseClick(chips[2], Qt::LeftButton);  // a selected chip stays selected
  EXPECT_TRUE(chips[2]->isChecked());

  QTest::mouseClick(chips[0], Qt::LeftButton);  // الكل
  EXPECT_EQ(screen->collectionFilter(), std::nullopt);
  EXPECT_EQ(screen->results().size(), 2);
}

TEST_F(SearchScreenTest, AnExampleFillsTheFieldAndSearchesWithoutDelay) {
  showScreen(settings);
  const qint64 before = statements();
  QTest::mouseClick(screen->exampleChips()[0], Qt::LeftButton);

  EXPECT_EQ(edit()->text(), "إنما الأعمال بالنيات");
  // The caret ends after the inserted text with nothing selected, so the user can keep typing onto
  // the example.
  EXPECT_EQ(edit()->cursorPosition(), edit()->text().size());
  EXPECT_FALSE(edit()->hasSelectedText());
  EXPECT_EQ(shownIds(), QList<qint64>({1}));
  const qint64 afterExample = statements();
  EXPECT_GT(afterExample, before);
  // Setting the field's text from an example must not also arm the debounce, or a second identical
  // query would follow.
  QTest::qWait(SearchScreen::kDebounceMs + 150);
  EXPECT_EQ(statements(), afterExample);  // setting the text started no delayed search
}

TEST_F(SearchScreenTest, EnterSearchesNowAndLeavesThePendingSearch) {
  showScreen(settings);
  typeText(edit(), "الحياء");
  const qint64 before = statements();
  QTest::keyClick(edit(), Qt::Key_Return);
  EXPECT_EQ(statements(), before + 1);
  EXPECT_EQ(shownIds(), QList<qint64>({4}));
  // Enter runs at once but does not cancel the timer started by typing, so the delayed search
  // still adds a second statement.
  ASSERT_TRUE(waitFor([&] { return statements() == before + 2; }));
}

TEST_F(SearchScreenTest, ClearButtonEmptiesTheResultsAtOnce) {
  showScreen(settings);
  screen->searchField()->setText("صلاة");
  QTest::keyClick(edit(), Qt::Key_Return);
  ASSERT_FALSE(showsIntroduction());
  // The clear button resets results and the introduction at once rather than waiting for the
  // debounce.
  QTest::mouseClick(screen->searchField()->clearButton(), Qt::LeftButton);
  EXPECT_TRUE(edit()->text().isEmpty());
  EXPECT_TRUE(screen->results().isEmpty());
  EXPECT_TRUE(showsIntroduction());
}

TEST_F(SearchScreenTest, NoMatchShowsTheMessage) {
  showScreen(settings);
  screen->searchField()->setText("زكاة الفطر");
  QTest::keyClick(edit(), Qt::Key_Return);
  EXPECT_TRUE(screen->noResultsLabel()->isVisible());
  EXPECT_EQ(screen->noResultsLabel()->text(), "لم يُعثر على أحاديث مطابقة. جرّب كلمات أقل أو أزل التصفية.");
  EXPECT_TRUE(screen->summaryLabel()->text().startsWith("النتائج: 0 (في "));
}

// Collection 1 holds 59 matches plus one in collection 2, 60 in all. Unfiltered, the summary shows
// 60 followed by a plus, treating 60 as a full page. Filtering to collection 1 gives 59 with no
// plus.
TEST_F(SearchScreenTest, SummaryMarksAFullPageWithAPlus) {
  // 59 matches in one collection and one in another: 60 for all, 59 for the first alone.
  for (qint64 id = 10; id < 69; ++id) corpus.addHadith(id, 1, "باب الزكاة");
  corpus.addHadith(69, 2, "باب الزكاة");
  showScreen(settings);
  screen->searchField()->setText("الزكاة");
  QTest::keyClick(edit(), Qt::Key_Return);
  EXPECT_TRUE(screen->summaryLabel()->text().startsWith("النتائج: 60+ (في "));
  QTest::mouseClick(screen->collectionChips()[1], Qt::LeftButton);
  EXPECT_TRUE(screen->summaryLabel()->text().startsWith("النتائج: 59 (في "));
  EXPECT_TRUE(screen->summaryLabel()->text().endsWith(" مللي ثانية)"));
}

TEST_F(SearchScreenTest, SanadChipShowsSanadEverywhereAndSurvivesARestart) {
  QTemporaryDir dir;
  // Settings are backed by a store in a temporary directory, so a second load can read back what
  // the chip saved.
  std::unique_ptr<AppSettings> stored = AppSettings::load(PreferencesStore::open(dir.path()));
  showScreen(*stored);
  screen->searchField()->setText("صلاة");
  QTest::keyClick(edit(), Qt::Key_Return);
  HadithCard* card = screen->resultList()->cardAt(1);
  EXPECT_FALSE(card->isSanadShown());

  QTest::mouseClick(screen->sanadChip(), Qt::LeftButton);
  EXPECT_TRUE(stored->showSanadInResults());
  EXPECT_TRUE(screen->sanadChip()->isChecked());
  // The chip applies to every card already shown, not just to cards built later.
  forEachCard(screen->resultList(), [](HadithCard* c) { EXPECT_TRUE(c->isSanadShown()); });

  // flush() writes the preference out before the fresh load reads the same directory.
  stored->flush();
  EXPECT_TRUE(AppSettings::load(PreferencesStore::open(dir.path()))->showSanadInResults());
}

TEST_F(SearchScreenTest, AFailingSearchKeepsThePreviousResults) {
  showScreen(settings);
  screen->searchField()->setText("صلاة");
  QTest::keyClick(edit(), Qt::Key_Return);
  const QString summary = screen->summaryLabel()->text();
  ASSERT_EQ(screen->results().size(), 2);

  // Dropping the full-text table makes the next query fail. The screen must then keep the earlier
  // cards and summary.
  corpus.db.exec("DROP TABLE hadiths_fts");
  screen->searchField()->setText("الحياء");
  QTest::keyClick(edit(), Qt::Key_Return);

  EXPECT_EQ(screen->results().size(), 2);
  EXPECT_EQ(screen->summaryLabel()->text(), summary);
  EXPECT_EQ(sortedShownIds(), QList<qint64>({2, 3}));
}

TEST_F(SearchScreenTest, ResultCardsMarkTheQueryAndOpenTheirDetailPage) {
  showScreen(settings);
  screen->searchField()->setText("الأعمال");
  QTest::keyClick(edit(), Qt::Key_Return);
  HadithCard* card = screen->resultList()->cardAt(0);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->highlightQuery(), "الأعمال");
  EXPECT_FALSE(card->matnText()->formats().isEmpty());

  // The click lands 8 pixels above the card's bottom edge and opens the detail page on top of the
  // navigator, making depth 2.
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 8));
  ASSERT_EQ(navigator.depth(), 2);
  auto* detail = qobject_cast<HadithDetailScreen*>(navigator.top());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->hadith().id, 1);
  navigator.back();
  EXPECT_EQ(edit()->text(), "الأعمال");  // the section keeps its query and results
  EXPECT_EQ(screen->results().size(), 1);
}

// Section 1 is a plain QLineEdit that holds focus, so the shortcut has to pull focus away from
// another text field and switch the shell back to index 0.
TEST(SearchShortcutTest, CtrlKFromAnotherSectionPutsTheCaretInTheField) {
  useWarmPaperTheme();
  ReadingCorpus corpus;
  AppSettings settings;
  Navigator navigator;
  auto* search = new SearchScreen(corpus.database(), settings);
  auto* other = new QLineEdit();
  auto* shell = new HomeShell(settings, navigator, {search, other, new QWidget(), new QWidget(), new QWidget()},
                              [] { return new PageScaffold(); });
  navigator.setRoot(shell);
  navigator.resize(1280, 720);
  navigator.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
  QApplication::setActiveWindow(&navigator);
  shell->setSelectedIndex(1);
  other->setFocus();

  QTest::keyClick(other, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(waitFor([&] { return search->searchField()->lineEdit()->hasFocus(); }));
  EXPECT_EQ(shell->selectedIndex(), 0);
}

}  // namespace
