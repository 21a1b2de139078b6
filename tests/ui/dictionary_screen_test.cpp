/*
 * Drives the dictionary screen through a Navigator against a fixture database of two glossaries.
 * It checks the home, letter, search and nothing-found modes by clicking chips, typing into the
 * search field and waiting out the search delay. SetUp fills the database before each test, and
 * show() then builds the screen on it. The helpers read chip texts, headwords and the summary back
 * through the screen's accessors. Several tests compare database statement counts to tell whether
 * a query ran, and the last test reaches the same screen through a hadith page's lookup action.
 */
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/screens/dictionary_entry_detail_screen.h"
#include "ui/screens/dictionary_lookup_page.h"
#include "ui/screens/dictionary_screen.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/widgets/button.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/dictionary_entry_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/virtual_card_list.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/top_bar.h"

namespace {

// Two glossaries: "nihaya" with 130 entries under ب and one under أ, the
// other with exactly 60 under ت, one under ب about prayer, and one filed
// under bare alef.
class DictionaryScreenTest : public ::testing::Test {
 protected:
  // Ids are handed out in order by id++: the أ entry is 1, the 130 ب entries 2 to 131, the ت
  // entries 132 to 191, the prayer entry 192 and the bare-alef entry 193. So ب holds 131 entries
  // across both glossaries, and the first glossary's come first.
  void SetUp() override {
    useWarmPaperTheme();
    // The entry_count values 131 and 62 equal the rows each glossary receives below.
    db.addDictionary({.id = 1, .slug = "nihaya", .title_ar = "النهاية في غريب الحديث والأثر", .author_ar = "ابن الأثير",
                      .author_death_hijri = 606, .entry_count = 131});
    db.addDictionary({.id = 2, .slug = "mustalah", .title_ar = "معجم المصطلح", .author_ar = "مؤلف",
                      .entry_count = 62});
    qint64 id = 1;
    db.addEntry({.id = id++, .dictionary_id = 1, .letter_ar = "أ", .headword_ar = "أثر", .root_ar = "أثر",
                 .definition_ar = "الأثر بقية الشيء"});
    for (int i = 0; i < 130; ++i) {
      db.addEntry({.id = id++, .dictionary_id = 1, .letter_ar = "ب", .headword_ar = "باب" + QString::number(i),
                   .definition_ar = "مدخل"});
    }
    for (int i = 0; i < 60; ++i) {
      db.addEntry({.id = id++, .dictionary_id = 2, .letter_ar = "ت", .headword_ar = "تعريف" + QString::number(i),
                   .definition_ar = "شرح"});
    }
    db.addEntry({.id = id++, .dictionary_id = 2, .letter_ar = "ب", .headword_ar = "بيان",
                 .definition_ar = "الصلاة في اللغة الدعاء"});
    db.addEntry({.id = id++, .dictionary_id = 2, .letter_ar = "ا", .headword_ar = "اسم", .definition_ar = "علم"});
    database = db.open();
  }

  // The exposure check uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be
  // used in functions returning void. The navigator is made the active window so that later key
  // clicks and focus changes reach the screen.
  DictionaryScreen* show(const QString& initialQuery = QString()) {
    screen = new DictionaryScreen(*database, settings, initialQuery);
    navigator.setRoot(screen);
    navigator.resize(1000, 700);
    navigator.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    QApplication::setActiveWindow(&navigator);
    return screen;
  }

  QStringList letterChipTexts() const {
    QStringList texts;
    for (ActionChip* chip : screen->letterChips()) texts.append(chip->text());
    return texts;
  }
  // Matches the letter followed by " (" so that only the chip for exactly that letter is found,
  // e.g. "ب" picks "ب (131)". It returns nullptr when the letter has no chip, as after a glossary
  // filter drops its empty letters.
  ActionChip* letterChip(const QString& letter) const {
    for (ActionChip* chip : screen->letterChips()) {
      if (chip->text().startsWith(letter + " (")) return chip;
    }
    return nullptr;
  }
  // A failed ASSERT only leaves this helper, so a missing chip is reported but the calling test
  // carries on.
  void clickLetter(const QString& letter) {
    ActionChip* chip = letterChip(letter);
    ASSERT_NE(chip, nullptr) << letter.toStdString();
    QTest::mouseClick(chip, Qt::LeftButton);
  }
  // The load-more control is a container, and the click goes to its OutlinedButton child. Call
  // this only while loadMoreButton() is non-null, that is, while a further page may exist.
  void clickLoadMore() {
    auto* more = screen->loadMoreButton()->findChild<OutlinedButton*>();
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
  }
  // Waits the screen's debounce delay plus an 80 ms margin, so the pending search has run before
  // the test reads results.
  void typeAndWait(const QString& text) {
    typeText(screen->searchField()->lineEdit(), text);
    QTest::qWait(DictionaryScreen::kDebounceMs + 80);
  }
  // A hidden summary reads as an empty string, so tests can compare against it without checking
  // visibility.
  QString summary() const { return screen->summaryLabel()->isVisible() ? screen->summaryLabel()->text() : QString(); }
  QStringList shownHeadwords() const {
    QStringList words;
    for (DictionaryEntryCard* card : screen->entryCards()) words.append(card->entry().headword_ar);
    return words;
  }

  FixtureDb db;
  std::unique_ptr<OrvaneDatabase> database;
  AppSettings settings;
  Navigator navigator;
  DictionaryScreen* screen = nullptr;
};

TEST_F(DictionaryScreenTest, HomeListsEveryGlossaryAndTheLettersInAlphabetOrder) {
  show();
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::home);
  EXPECT_TRUE(screen->alphabetHome()->isVisible());
  EXPECT_FALSE(screen->summaryLabel()->isVisible());
  EXPECT_FALSE(screen->openLetterChip()->isVisible());
  // Every chip names its glossary by the glossary's own title, whatever its slug.
  QStringList chips, toolTips;
  for (ChoiceChip* chip : screen->dictionaryChips()) {
    chips.append(chip->text());
    toolTips.append(chip->toolTip());
  }
  EXPECT_EQ(chips, QStringList({"الكل", "النهاية في غريب الحديث والأثر", "معجم المصطلح"}));
  // The "all" chip has an empty tool tip; the second glossary has no death year, so its tip shows
  // the author alone.
  EXPECT_EQ(toolTips, QStringList({"", "ابن الأثير (ت 606 هـ)", "مؤلف"}));
  EXPECT_TRUE(screen->dictionaryChips()[0]->isChecked());
  // Bare alef is outside the alphabet, so it comes after the 28 letters.
  EXPECT_EQ(letterChipTexts(), QStringList({"أ (1)", "ب (131)", "ت (60)", "ا (1)"}));
  // Labels are matched by exact text, so each glossary introduction must appear as a whole label
  // text on the home.
  const QList<QLabel*> labels = screen->alphabetHome()->findChildren<QLabel*>();
  const auto shows = [&](const QString& text) {
    return std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == text; });
  };
  EXPECT_TRUE(shows("ابن الأثير (ت 606 هـ)"));
  EXPECT_TRUE(shows("مؤلف"));
  EXPECT_TRUE(shows("فهرس حروف الهجاء (اضغط لتصفح المواد):"));

  // A glossary chip narrows the counts and drops its empty letters; the
  // home still introduces both glossaries.
  QTest::mouseClick(screen->dictionaryChips()[2], Qt::LeftButton);
  // Index 2 is the second glossary, with index 0 being the "all" chip. Its counts drop ب from 131
  // to 1 and remove أ, which only the first glossary has.
  EXPECT_EQ(letterChipTexts(), QStringList({"ب (1)", "ت (60)", "ا (1)"}));
  EXPECT_TRUE(screen->dictionaryChips()[2]->isChecked());
  EXPECT_FALSE(screen->dictionaryChips()[0]->isChecked());
  EXPECT_TRUE(shows("ابن الأثير (ت 606 هـ)"));
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::home);
}

// Pages hold 60 entries, so the 131 entries of ب load as 60, 120, then 131. The third page of 11
// is short, so the "+" goes and the load-more button is removed.
TEST_F(DictionaryScreenTest, ALetterPagesBySixtyUntilAShortPage) {
  show();
  struct Step { QString summary; int entries; bool button; };
  clickLetter("ب");
  EXPECT_TRUE(screen->openLetterChip()->isVisible());
  EXPECT_EQ(screen->openLetterChip()->text(), "حرف ب");
  // Each step checks the summary, entry count and button presence, then loads the next page while
  // the button is still there.
  for (const Step& step : {Step{"مواد حرف «ب»: 60+", 60, true}, Step{"مواد حرف «ب»: 120+", 120, true},
                           Step{"مواد حرف «ب»: 131", 131, false}}) {
    EXPECT_EQ(summary(), step.summary);
    EXPECT_EQ(screen->entries().size(), step.entries);
    EXPECT_EQ(screen->loadMoreButton() != nullptr, step.button);
    if (step.button) clickLoadMore();
  }
  // Entries of both glossaries, the first glossary's first.
  EXPECT_EQ(screen->entries().first().headword_ar, "باب0");
  // The last entry is the second glossary's ب entry, id 192, placed after all 130 of the first
  // glossary.
  EXPECT_EQ(screen->entries().last().headword_ar, "بيان");
  // The list widget's count confirms that it holds every loaded entry, not only the last page.
  EXPECT_EQ(screen->entryList()->count(), 131);
}

// With exactly 60 entries the first page is full, so the screen cannot yet tell whether more exist
// and offers the button. The second load adds nothing, which ends paging.
TEST_F(DictionaryScreenTest, ALetterOfExactlySixtyShowsTheButtonOnceThenNoPlus) {
  show();
  clickLetter("ت");
  EXPECT_EQ(summary(), "مواد حرف «ت»: 60+");
  ASSERT_NE(screen->loadMoreButton(), nullptr);
  clickLoadMore();
  EXPECT_EQ(summary(), "مواد حرف «ت»: 60");
  EXPECT_EQ(screen->loadMoreButton(), nullptr);
  EXPECT_EQ(screen->entries().size(), 60);

  // The close action on the letter chip returns home.
  QTest::mouseClick(screen->openLetterChip(), Qt::LeftButton);
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::home);
  EXPECT_FALSE(screen->openLetterChip()->isVisible());
}

TEST_F(DictionaryScreenTest, ASearchClosesTheOpenLetterAndClearingGoesHome) {
  show();
  clickLetter("ب");
  // Taking the statement count before typing lets the test show that typing alone runs no query.
  const qint64 before = database->statementCount();
  typeText(screen->searchField()->lineEdit(), "الصلاة");
  // Before the delay runs out, nothing is searched and the letter's entries stay.
  EXPECT_EQ(database->statementCount(), before);
  EXPECT_EQ(screen->entries().size(), 60);
  // After the delay the search runs and closes the letter. It finds only the entry whose
  // definition contains the typed word.
  QTest::qWait(DictionaryScreen::kDebounceMs + 80);
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::search);
  EXPECT_FALSE(screen->selectedLetter().has_value());
  EXPECT_FALSE(screen->openLetterChip()->isVisible());
  EXPECT_EQ(shownHeadwords(), QStringList({"بيان"}));
  // The summary gives the result count and the time taken in milliseconds; with no further page it
  // carries no "+".
  EXPECT_TRUE(summary().startsWith("نتائج المعجم: 1 (في "));
  EXPECT_TRUE(summary().endsWith(" مللي ثانية)"));
  EXPECT_FALSE(summary().contains("+"));

  IconButton* clear = screen->searchField()->clearButton();
  ASSERT_TRUE(clear->isVisible());
  EXPECT_EQ(clear->toolTip(), "مسح");
  // Clearing returns to the home, not to the letter that was open before the search.
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::home);
  EXPECT_TRUE(screen->alphabetHome()->isVisible());
}

TEST_F(DictionaryScreenTest, ClearingBeforeTheDelayCancelsThePendingSearch) {
  show();
  clickLetter("ب");
  typeText(screen->searchField()->lineEdit(), "الصلاة");
  // Until a search has run, the list holds the letter and says so.
  EXPECT_EQ(summary(), "مواد حرف «ب»: 60+");
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::letter);
  // Clearing while the delayed search is pending must cancel it: the statement count taken after
  // the clear stays the same across a full delay, and the letter stays open.
  QTest::mouseClick(screen->searchField()->clearButton(), Qt::LeftButton);
  const qint64 afterClear = database->statementCount();
  QTest::qWait(DictionaryScreen::kDebounceMs + 80);
  EXPECT_EQ(database->statementCount(), afterClear);
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::letter);
  EXPECT_EQ(screen->selectedLetter(), "ب");
  EXPECT_EQ(summary(), "مواد حرف «ب»: 60+");
}

TEST_F(DictionaryScreenTest, SpacesOnlyCountAsAnEmptyQuery) {
  show();
  clickLetter("ت");
  // The query is trimmed before use, so three spaces count as empty and the open letter stays.
  typeAndWait("   ");
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::letter);
  EXPECT_EQ(summary(), "مواد حرف «ت»: 60+");
}

TEST_F(DictionaryScreenTest, AFilterChangeRerunsTheSearchOrReloadsTheLetterAtOnce) {
  show();
  // The typed word matches the numbered headwords of the first glossary only, so a search with
  // results is running when the filter changes.
  typeAndWait("باب");
  EXPECT_GT(screen->entries().size(), 0);
  // Pressing the other glossary runs the same search there straight away.
  QTest::mouseClick(screen->dictionaryChips()[2], Qt::LeftButton);
  // The second glossary has no such headword, so the rerun finds nothing and the summary shows a
  // zero count.
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::nothingFound);
  EXPECT_TRUE(screen->notFoundLabel()->isVisible());
  EXPECT_TRUE(summary().startsWith("نتائج المعجم: 0 "));
  QTest::mouseClick(screen->dictionaryChips()[1], Qt::LeftButton);
  // Back on the first glossary, the rerun yields a first page of 60 entries, each from that
  // glossary.
  EXPECT_EQ(screen->entries().size(), 60);
  for (const DictionaryEntry& entry : screen->entries()) EXPECT_EQ(entry.dictionary_slug, "nihaya");

  // With a letter open, the letter reloads from its first page under the filter.
  QTest::mouseClick(screen->searchField()->clearButton(), Qt::LeftButton);
  clickLetter("ب");
  clickLoadMore();
  ASSERT_EQ(screen->entries().size(), 120);
  // Changing the filter with two pages loaded reloads from the first page, so the summary falls
  // back to 60+ and the list starts at the first entry again.
  QTest::mouseClick(screen->dictionaryChips()[0], Qt::LeftButton);
  EXPECT_EQ(summary(), "مواد حرف «ب»: 60+");
  EXPECT_EQ(screen->entries().first().headword_ar, "باب0");
}

TEST_F(DictionaryScreenTest, ASearchThatFindsNothingSaysSo) {
  show();
  // A word absent from every headword and definition gives the nothing-found mode with its hint
  // text.
  typeAndWait("زخرف");
  EXPECT_EQ(screen->mode(), DictionaryScreen::Mode::nothingFound);
  EXPECT_EQ(screen->notFoundLabel()->text(),
            "لم يُعثر على مادة مطابقة في المعجم. جرّب الجذر الثلاثي للكلمة (مثل: خشع، يمم، نوي).");
  EXPECT_TRUE(summary().startsWith("نتائج المعجم: 0 (في "));
}

TEST_F(DictionaryScreenTest, SearchResultsMarkTheSearchedWordsButLetterPagesDoNot) {
  show();
  typeAndWait("الصلاة");
  ASSERT_EQ(screen->entryCards().size(), 1);
  // Non-empty formats on the definition are the marks on the searched word; the letter pages below
  // must carry none.
  EXPECT_FALSE(screen->entryCards()[0]->definitionText()->formats().isEmpty());
  QTest::mouseClick(screen->searchField()->clearButton(), Qt::LeftButton);
  clickLetter("ب");
  for (DictionaryEntryCard* card : screen->entryCards()) EXPECT_TRUE(card->definitionText()->formats().isEmpty());
}

TEST_F(DictionaryScreenTest, AnInitialQueryIsSearchedOnCreation) {
  // The initial query is trimmed into the field and searched at creation, with no typing or
  // waiting.
  show("  بيان ");
  EXPECT_EQ(screen->searchField()->text(), "بيان");
  EXPECT_EQ(shownHeadwords(), QStringList({"بيان"}));
}

TEST_F(DictionaryScreenTest, AnEntryOpensFromTheKeyboardAndEscapeReturns) {
  show();
  clickLetter("أ");
  // value(0) gives nullptr rather than failing when no card exists, and the ASSERT then reports
  // it.
  DictionaryEntryCard* card = screen->entryCards().value(0);
  ASSERT_NE(card, nullptr);
  card->setFocus(Qt::TabFocusReason);
  // Return on a focused card pushes the entry's detail page, making the navigator two deep; Escape
  // pops it again.
  QTest::keyClick(card, Qt::Key_Return);
  ASSERT_EQ(navigator.depth(), 2);
  auto* page = qobject_cast<DictionaryEntryDetailScreen*>(navigator.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->entry().headword_ar, "أثر");
  QTest::keyClick(page, Qt::Key_Escape);
  EXPECT_EQ(navigator.depth(), 1);
  // The section is as it was left.
  EXPECT_EQ(summary(), "مواد حرف «أ»: 1");
}

TEST_F(DictionaryScreenTest, ADamagedRowLeavesTheScreenAsItWas) {
  // The fixture is altered and every ت definition set to NULL, so the test expects loading ت to
  // fail while ب still loads.
  db.removeColumnAffinity("dictionary_entries");
  db.exec("UPDATE dictionary_entries SET definition_ar = NULL WHERE letter_ar = 'ت'");
  show();
  clickLetter("ب");
  clickLetter("ت");  // fails: the screen keeps the letter ب and its page
  EXPECT_EQ(summary(), "مواد حرف «ب»: 60+");
  EXPECT_EQ(screen->entries().size(), 60);
  // The failure is reported through a snack bar carrying the shared database read failure text.
  ASSERT_NE(SnackBar::current(screen), nullptr);
  EXPECT_EQ(SnackBar::current(screen)->text(), kDatabaseReadFailureText);
}

// Uses a corpus of its own, so the lookup searches a one-entry glossary rather than this fixture's
// data.
TEST_F(DictionaryScreenTest, TheHadithPageOpensAFreshLookupEachTime) {
  ReadingCorpus corpus;
  corpus.addHadith(1, 1, "إنما الأعمال بالنيات");
  corpus.db.addDictionary({.id = 1, .slug = "nihaya", .title_ar = "النهاية"});
  corpus.db.addEntry({.id = 1, .dictionary_id = 1, .letter_ar = "ن", .headword_ar = "نية", .definition_ar = "القصد"});
  navigator.setRoot(new QWidget());
  navigator.resize(1000, 700);
  navigator.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
  QApplication::setActiveWindow(&navigator);
  auto* detail = new HadithDetailScreen(corpus.database(), settings, *corpus.database().getHadithById(1));
  navigator.push(detail);

  // Each of two presses on the dictionary button must give a fresh lookup page, with an empty
  // field and home mode, even though the previous page had searched.
  for (int opening = 0; opening < 2; ++opening) {
    auto* button = detail->actionRow()->findChild<OutlinedButton*>("detailDictionary");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    auto* lookup = qobject_cast<DictionaryLookupPage*>(navigator.top());
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->topBar()->title(), "البحث في المعجم وغريب الحديث");
    DictionaryScreen* inner = lookup->dictionaryScreen();
    EXPECT_EQ(inner->searchField()->text(), "");
    EXPECT_EQ(inner->mode(), DictionaryScreen::Mode::home);
    typeText(inner->searchField()->lineEdit(), "نية");
    // Return runs the search at once, so the single result is there without waiting out the delay.
    QTest::keyClick(inner->searchField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(inner->entries().size(), 1);
    // Alt+Left leaves the lookup page, and the hadith page is on top again.
    QTest::keyClick(lookup, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(navigator.top(), detail);
  }
}

}  // namespace
