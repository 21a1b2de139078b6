/*
 * Tests the dictionary entry card and detail page, built from one sample entry whose definition,
 * root and dictionary slug each test can vary. Cards are shown in a scaffold page with shared
 * settings, and detail pages are pushed onto their own navigator. The checks cover the preview cut
 * of the definition against the whole text that is copied, headword sizes for each font size, the
 * root and letter chips, the marker colour of each dictionary, and the dark theme's badge colours.
 * The theme is reset both before and after each test because one test switches it to dark.
 */
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/navigator.h"
#include "ui/screens/dictionary_entry_detail_screen.h"
#include "ui/widgets/dictionary_entry_card.h"
#include "ui/widgets/font_controls.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/page_scaffold.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/top_bar.h"

namespace {

// Every entry gets id 9 and the same headword, letter and dictionary title. Passing std::nullopt
// as the root gives an entry without a root.
DictionaryEntry makeEntry(const QString& definition, std::optional<QString> root = "نوي",
                          const QString& slug = "nihaya") {
  DictionaryEntry entry;
  entry.id = 9;
  entry.dictionary_slug = slug;
  entry.dictionary_title_ar = "النهاية في غريب الحديث والأثر";
  entry.letter_ar = "ن";
  entry.headword_ar = "النية";
  entry.root_ar = std::move(root);
  entry.definition_ar = definition;
  return entry;
}

class DictionaryEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { useWarmPaperTheme(); }
  void TearDown() override { useWarmPaperTheme(); }

  DictionaryEntryCard* showCard(const DictionaryEntry& entry, const QString& query = QString()) {
    auto* card = new DictionaryEntryCard(entry, settings, query);
    page.setBody(card);
    page.resize(700, 600);
    page.show();
    return card;
  }

  AppSettings settings;
  PageScaffold page;
};

TEST_F(DictionaryEntryTest, CardPreviewsAtMost420UnitsButCopiesTheWholeDefinition) {
  struct Case { int length; QString shownTail; };
  // At 420 units the definition shows whole. At 421 the first 420 are kept and three dots are
  // added, 423 in all.
  for (const Case& c : {Case{420, "ب"}, Case{421, "ب..."}}) {
    // The last unit differs only in the 421 case, so its absence proves the cut: the shown text
    // ends in ب... and not in ت.
    const QString definition = QString(c.length - 1, QChar(u'ب')) + (c.length == 421 ? "ت" : "ب");
    DictionaryEntryCard* card = showCard(makeEntry(definition));
    const QString shown = card->definitionText()->text();
    EXPECT_EQ(shown.size(), c.length == 420 ? 420 : 423) << c.length;
    EXPECT_TRUE(shown.endsWith(c.shownTail)) << c.length;

    QGuiApplication::clipboard()->clear();
    QSignalSpy taps(card, &DictionaryEntryCard::tapped);
    QTest::mouseClick(card->copyButton(), Qt::LeftButton);
    // The copy holds the whole definition under a line of headword and dictionary title, whatever
    // the preview showed.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "النية — النهاية في غريب الحديث والأثر\n" + definition);
    EXPECT_EQ(taps.count(), 0);  // copying does not open the entry
    ASSERT_NE(SnackBar::current(card), nullptr);
    EXPECT_EQ(SnackBar::current(card)->text(), "تم نسخ مادة المعجم");
    EXPECT_EQ(SnackBar::current(card)->durationMs(), 4000);
  }
}

TEST_F(DictionaryEntryTest, CardShowsItsGlossaryMarkerRootAndCopyTooltip) {
  DictionaryEntryCard* card = showCard(makeEntry("شرح"));
  EXPECT_EQ(card->rootBadge()->text(), "الجذر: نوي");
  EXPECT_EQ(card->copyButton()->toolTip(), "نسخ الشرح");
  EXPECT_EQ(dictionaryMarkerColor("nihaya"), QColor(0x1B5E4A));
  EXPECT_EQ(dictionaryMarkerColor("mustalah"), QColor(0x6B4C1E));
  // An unknown or empty slug gets a different colour from nihaya.
  EXPECT_NE(dictionaryMarkerColor("nihaya"), dictionaryMarkerColor(""));
  QSignalSpy taps(card, &DictionaryEntryCard::tapped);
  // Clicking the headword opens the entry.
  QTest::mouseClick(card->headwordLabel(), Qt::LeftButton);
  EXPECT_EQ(taps.count(), 1);
  // Without a root, no root badge is created.
  EXPECT_EQ(showCard(makeEntry("شرح", std::nullopt))->rootBadge(), nullptr);
}

TEST_F(DictionaryEntryTest, HeadwordSizesStopAtTheirLimits) {
  struct Case { double fontSize; int card; int detail; };
  // In each case the detail size is two pixels above the card size.
  for (const Case& c : {Case{16, 20, 22}, Case{22, 24, 26}, Case{32, 34, 36}, Case{34, 36, 38}}) {
    EXPECT_EQ(cardHeadwordPixelSize(c.fontSize), c.card) << c.fontSize;
    EXPECT_EQ(detailHeadwordPixelSize(c.fontSize), c.detail) << c.fontSize;
  }
  DictionaryEntryCard* card = showCard(makeEntry("شرح"));
  // Changed after the card is shown, so the card must follow the settings.
  settings.setFontSize(34);
  EXPECT_EQ(card->headwordLabel()->font().pixelSize(), 36);
  EXPECT_EQ(card->definitionText()->textFont().pixelSize(), 34);
}

TEST_F(DictionaryEntryTest, DetailPageShowsTheWholeEntryFollowsTheFontAndCopiesItsOwnText) {
  // Longer than the card's 420-unit cut, so the detail page must show it whole.
  const QString definition = QString(500, QChar(u'ب'));
  Navigator navigator;
  navigator.setRoot(new QWidget());
  navigator.resize(1000, 700);
  navigator.show();
  auto* detail = new DictionaryEntryDetailScreen(makeEntry(definition), settings);
  navigator.push(detail);
  EXPECT_EQ(detail->topBar()->title(), "النية");
  EXPECT_EQ(detail->definitionText()->text(), definition);
  EXPECT_TRUE(detail->definitionText()->isSelectable());
  EXPECT_EQ(detail->rootChip()->text(), "الجذر: نوي");
  EXPECT_EQ(detail->letterChip()->text(), "حرف: ن");
  EXPECT_EQ(detail->copyButton()->toolTip(), "نسخ المادة كاملة");

  // The top bar's own controls enlarge the page at once, the headword up to 38.
  FontControlButtons* controls = detail->topBar()->findChild<FontControlButtons*>();
  ASSERT_NE(controls, nullptr);
  // Ten clicks drive the size up until it stops: the definition at 34 and the headword at 38.
  for (int i = 0; i < 10; ++i) QTest::mouseClick(controls->increaseButton(), Qt::LeftButton);
  EXPECT_EQ(detail->definitionText()->textFont().pixelSize(), 34);
  EXPECT_EQ(detail->headwordLabel()->font().pixelSize(), 38);

  QTest::mouseClick(detail->copyButton(), Qt::LeftButton);
  // The detail copy puts the dictionary title in parentheses, unlike the card's dash form.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "النية (النهاية في غريب الحديث والأثر)\n" + definition);
  ASSERT_NE(SnackBar::current(detail), nullptr);
  EXPECT_EQ(SnackBar::current(detail)->text(), "تم نسخ الشرح الكامل");
  EXPECT_EQ(SnackBar::current(detail)->durationMs(), 4000);

  // Part of the definition can be selected and copied from the keyboard.
  detail->definitionText()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(detail->definitionText(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(detail->definitionText(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), definition);

  // Without a root, only the root chip is left out, and the letter chip still shows.
  auto* rootless = new DictionaryEntryDetailScreen(makeEntry("شرح", std::nullopt), settings);
  navigator.push(rootless);
  EXPECT_EQ(rootless->rootChip(), nullptr);
  EXPECT_EQ(rootless->letterChip()->text(), "حرف: ن");
}

TEST_F(DictionaryEntryTest, DetailHeadwordFollowsTheFontSizeFromTheStartWithItsChipsCentredOnIt) {
  struct Case { double fontSize; int headword; };
  for (const Case& c : {Case{16, 22}, Case{22, 26}, Case{30, 34}, Case{34, 38}}) {
    // The font size is given to the settings at construction, so the page must use it from its
    // first build.
    AppSettings sized(nullptr, c.fontSize, AppThemeMode::warmPaper, true, {});
    Navigator navigator;
    navigator.setRoot(new QWidget());
    navigator.resize(1000, 700);
    navigator.show();
    auto* detail = new DictionaryEntryDetailScreen(makeEntry("شرح"), sized);
    navigator.push(detail);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    QApplication::processEvents();
    QLabel* headword = detail->headwordLabel();
    EXPECT_EQ(headword->font().pixelSize(), c.headword) << c.fontSize;
    // QFontInfo checks that the resolved font really has that pixel size, not just that it was
    // requested.
    EXPECT_EQ(QFontInfo(headword->font()).pixelSize(), c.headword) << c.fontSize;
    const int centre = headword->geometry().center().y();
    // Both chips must sit within one pixel of the headword's vertical centre.
    EXPECT_NEAR(detail->rootChip()->geometry().center().y(), centre, 1) << c.fontSize;
    EXPECT_NEAR(detail->letterChip()->geometry().center().y(), centre, 1) << c.fontSize;
  }
}

TEST_F(DictionaryEntryTest, DarkThemeWritesTheBadgeInThePrimaryColourOnTheMarkerTint) {
  DictionaryEntryCard* card = showCard(makeEntry("شرح"));
  const QColor green(0x1B5E4A);
  EXPECT_EQ(card->dictionaryBadge()->foregroundColor(), green);
  UiTheme::apply(AppThemes::forMode(AppThemeMode::dark));
  // In the dark theme the text takes the primary colour, while the fill stays the marker colour at
  // 12 percent alpha.
  EXPECT_EQ(card->dictionaryBadge()->foregroundColor(), UiTheme::colors().primary);
  EXPECT_EQ(card->dictionaryBadge()->fillColor(), UiTheme::withAlpha(green, 0.12));
}

}  // namespace
