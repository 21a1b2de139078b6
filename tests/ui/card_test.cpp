/*
 * Tests the hadith card and its helper functions: the accent and sanad-size rules, the two-line
 * copy text, an empty reading text, and cards that a fixture shows in a page scaffold with shared
 * settings. The card follows the fixture's settings as they change, so several tests change them
 * after the card exists and check that the card updates. Theme changes are global, so a test that
 * switches theme sets warm paper back before it ends.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/page_scaffold.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/snack_bar.h"

namespace {

class HadithCardTest : public ::testing::Test {
 protected:
  // Each test starts on the warm paper palette, because the colour checks compare against
  // UiTheme::colors() and the accent values.
  void SetUp() override { useWarmPaperTheme(); }

  // Shows the card inside a 700 by 600 scaffold page, so clicks, focus and snack bars have a
  // visible window. The query drives match highlighting, and showSanad, when set, overrides the
  // setting.
  HadithCard* showCard(const HadithRecord& hadith, const QString& query = QString(),
                       std::optional<bool> showSanad = std::nullopt) {
    auto* card = new HadithCard(hadith, settings, query, showSanad);
    page.setBody(card);
    page.resize(700, 600);
    page.show();
    return card;
  }

  // Shared with every card a test shows. Toggling a bookmark or changing the font size here must
  // reach cards that are already on screen.
  AppSettings settings;
  PageScaffold page;
};

TEST(HadithCardStyleTest, AccentAndSanadSizesFollowTheirRules) {
  EXPECT_EQ(collectionAccentColor("bukhari"), QColor(0x1B5E4A));
  EXPECT_EQ(collectionAccentColor("muslim"), QColor(0x1D4E89));
  EXPECT_EQ(collectionAccentColor("riyad"), QColor(0x8C5A1B));
  // An empty slug falls back to the same colour as riyad.
  EXPECT_EQ(collectionAccentColor(""), QColor(0x8C5A1B));

  struct Case { double fontSize; int card; int detail; };
  // Pairs such as 16 and 17, or 32 and 34, give the same sizes, so both helpers stop at a lower
  // and an upper size. The detail size is one or two pixels above the card size.
  for (const Case& c : {Case{16, 14, 15}, Case{17, 14, 15}, Case{22, 19, 20}, Case{32, 28, 30}, Case{34, 28, 30}}) {
    EXPECT_EQ(cardSanadPixelSize(c.fontSize), c.card) << c.fontSize;
    EXPECT_EQ(detailSanadPixelSize(c.fontSize), c.detail) << c.fontSize;
  }
}

TEST(HadithCopyTextTest, AddsGuillemetsOnlyWhenTheMatnIsNotEnclosedAlready) {
  struct Case { const char16_t* matn; const char16_t* firstLine; };
  // The marks are skipped only when the matn both opens with « and closes with ». A matn that only
  // starts with one (third case) or only ends with one (fourth) is still wrapped, and an empty
  // matn gives just the pair.
  const Case cases[] = {
      {u"إنما الأعمال بالنيات", u"«إنما الأعمال بالنيات»"},
      {u"«إنما الأعمال بالنيات»", u"«إنما الأعمال بالنيات»"},
      {u"«قال: نعم» ثم سكت", u"««قال: نعم» ثم سكت»"},
      {u"قال: «نعم»", u"«قال: «نعم»»"},
      {u"", u"«»"},
  };
  for (const Case& c : cases) {
    HadithRecord hadith = makeHadith(7, QString::fromUtf16(c.matn));
    EXPECT_EQ(hadithCopyText(hadith).section('\n', 0, 0), QString::fromUtf16(c.firstLine));
    // The second line is the bracketed reference, built from the collection title, the number 7
    // and the book title that the fixture supplies.
    EXPECT_EQ(hadithCopyText(hadith).section('\n', 1), "[صحيح البخاري — حديث رقم 7 (كتاب الإيمان)]");
  }
}

TEST(ReadingTextTest, PaintsAndTakesClicksBeforeItHasText) {
  ReadingText text;
  text.setSelectable(true);
  text.resize(200, 40);
  text.show();
  // Before any text is set, the widget must still paint and must ignore a click and a double click
  // without selecting anything.
  EXPECT_FALSE(text.grab().isNull());
  QTest::mouseClick(&text, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseDClick(&text, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(text.hasSelection());
}

// The badge's tint and border tell the collections apart in every theme;
// only the dark theme's text switches to the primary colour.
TEST_F(HadithCardTest, ReferenceBadgeKeepsTheCollectionAccentInTheDarkTheme) {
  // Fill and border are compared through rgb(), which drops alpha, so the fill may be a
  // translucent tint as long as its colour is the accent.
  for (AppThemeMode mode : {AppThemeMode::warmPaper, AppThemeMode::dark}) {
    UiTheme::apply(AppThemes::forMode(mode));
    for (qint64 collection : {1, 2, 3}) {
      const HadithRecord hadith = makeHadith(collection, "نص", collection);
      HadithCard card(hadith, settings);
      const QColor accent = collectionAccentColor(hadith.collection_slug);
      const InfoPill* badge = card.referenceBadge();
      EXPECT_EQ(badge->fillColor().rgb(), accent.rgb()) << collection;
      EXPECT_EQ(badge->borderColor().rgb(), accent.rgb()) << collection;
      EXPECT_EQ(badge->foregroundColor(), mode == AppThemeMode::dark ? UiTheme::colors().primary : accent);
    }
  }
  // UiTheme::apply is global, so the warm paper theme is restored for the tests that follow.
  useWarmPaperTheme();
}

TEST_F(HadithCardTest, ANarrowCardPutsItsButtonsUnderTheBadgeInsteadOfCuttingIt) {
  HadithRecord hadith = makeHadith(1, "نص", 3);
  hadith.hadith_number = "1234";
  struct Case { int width; bool wraps; };
  // At 700 pixels the buttons share the badge's row. At 240 they move below it instead of
  // shrinking the badge.
  for (const Case& c : {Case{700, false}, Case{240, true}}) {
    HadithCard card(hadith, settings);
    card.setLayoutDirection(Qt::RightToLeft);
    // heightForWidth gives the height the wrapped layout needs at that width, so nothing is
    // clipped vertically.
    card.resize(c.width, card.heightForWidth(c.width));
    card.show();
    // Flushes the posted layout requests so that the geometries read below are final.
    QCoreApplication::sendPostedEvents();
    const QRect badge = card.referenceBadge()->geometry();
    // The button sits inside a container, so its geometry is shifted by the parent's position to
    // compare it with the badge in the card's coordinates.
    const QRect bookmark = card.bookmarkButton()->geometry().translated(card.bookmarkButton()->parentWidget()->pos());
    EXPECT_EQ(badge.width(), card.referenceBadge()->sizeHint().width()) << c.width;  // never cut
    EXPECT_EQ(bookmark.top() > badge.bottom(), c.wraps) << c.width;
    EXPECT_LT(bookmark.left(), badge.left()) << c.width;  // the buttons stay at the end side, the left
  }
}

TEST_F(HadithCardTest, CopyPutsMatnAndReferenceOnTwoLinesAndConfirms) {
  HadithRecord hadith = makeHadith(7, "إنما الأعمال بالنيات");
  hadith.book_title_ar = "كتاب بدء الوحي";
  HadithCard* card = showCard(hadith);
  // Cleared first so that an earlier copy cannot satisfy the check.
  QGuiApplication::clipboard()->clear();

  QTest::mouseClick(card->copyButton(), Qt::LeftButton);

  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString("«إنما الأعمال بالنيات»\n[صحيح البخاري — حديث رقم 7 (كتاب بدء الوحي)]"));
  SnackBar* message = SnackBar::current(card);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "تم نسخ الحديث مع مصدره");
  // The card confirms for two seconds, while the detail page uses four.
  EXPECT_EQ(message->durationMs(), 2000);
}

TEST_F(HadithCardTest, SanadShowsByOverrideOrSettingAndNeverWhenEmpty) {
  struct Case { std::optional<bool> showSanad; bool setting; QString sanad; bool shown; };
  // The explicit override beats the setting in both directions, and an empty sanad is never shown
  // even when the override forces it.
  const Case cases[] = {
      {std::nullopt, false, "حدثنا", false}, {std::nullopt, true, "حدثنا", true},
      {false, true, "حدثنا", false},         {true, false, "حدثنا", true},
      {true, true, "", false},
  };
  for (const Case& c : cases) {
    settings.setShowSanadInResults(c.setting);
    HadithRecord hadith = makeHadith(1, "نص");
    hadith.sanad_ar = c.sanad;
    HadithCard* card = showCard(hadith, QString(), c.showSanad);
    EXPECT_EQ(card->isSanadShown(), c.shown);
    // isVisibleTo(card) checks the sanad's visibility relative to the card, independent of the
    // window's state.
    EXPECT_EQ(card->sanadText()->isVisibleTo(card), c.shown);
  }
}

TEST_F(HadithCardTest, MatchedWordsAreBoldOnTranslucentAccent) {
  HadithCard* card = showCard(makeHadith(1, "قال رسول الله"), "رسول");
  const auto formats = card->matnText()->formats();
  ASSERT_EQ(formats.size(), 1);
  // The first word and its space take indices 0 to 3, so the match starts at 4 and spans the four
  // letters of the query.
  EXPECT_EQ(formats[0].start, 4);
  EXPECT_EQ(formats[0].length, 4);
  EXPECT_EQ(formats[0].format.fontWeight(), QFont::Bold);
  QColor expected = UiTheme::colors().accent;
  // The highlight is the theme accent at 28 percent opacity behind bold text.
  expected.setAlphaF(0.28f);
  EXPECT_EQ(formats[0].format.background().color(), expected);
  EXPECT_EQ(card->matnText()->textFont().family(), "Amiri");
  EXPECT_EQ(card->matnText()->textFont().pixelSize(), 22);

  // An empty query removes every highlight format.
  card->setHighlightQuery(QString());
  EXPECT_TRUE(card->matnText()->formats().isEmpty());
}

TEST_F(HadithCardTest, BadgeRowHoldsCompanionThenCitation) {
  struct Case { std::optional<QString> companion; std::optional<QString> citation; QStringList pills; };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}},
      {QString("عمر بن الخطاب"), std::nullopt, {"عمر بن الخطاب"}},
      {std::nullopt, QString("متفق عليه"), {"متفق عليه"}},
      {QString("عمر بن الخطاب"), QString("متفق عليه"), {"عمر بن الخطاب", "متفق عليه"}},
  };
  for (const Case& c : cases) {
    HadithRecord hadith = makeHadith(1, "نص");
    hadith.primary_companion_name_ar = c.companion;
    hadith.source_citation_ar = c.citation;
    HadithCard* card = showCard(hadith);
    if (c.pills.isEmpty()) {
      // With neither a companion nor a citation, the row is not built at all.
      EXPECT_EQ(card->badgeRow(), nullptr);
      continue;
    }
    ASSERT_NE(card->badgeRow(), nullptr);
    QStringList shown;
    for (auto* pill : card->badgeRow()->findChildren<InfoPill*>()) shown.append(pill->text());
    EXPECT_EQ(shown, c.pills);
  }
}

TEST_F(HadithCardTest, BookmarkButtonTogglesAndFollowsTheSettings) {
  HadithCard* card = showCard(makeHadith(9, "نص"));
  IconButton* bookmark = card->bookmarkButton();
  EXPECT_EQ(bookmark->toolTip(), "حفظ");
  EXPECT_EQ(bookmark->glyph(), IconGlyph::bookmarkOutline);

  QTest::mouseClick(bookmark, Qt::LeftButton);
  EXPECT_TRUE(settings.isBookmarked(9));
  EXPECT_EQ(bookmark->toolTip(), "إزالة من المحفوظات");
  EXPECT_EQ(bookmark->glyph(), IconGlyph::bookmark);

  // A change made on the settings from outside the card must also update the button.
  settings.toggleBookmark(9);  // from elsewhere, e.g. the detail page
  EXPECT_EQ(bookmark->toolTip(), "حفظ");

  settings.setFontSize(30);
  EXPECT_EQ(card->matnText()->textFont().pixelSize(), 30);
  // At a font size of 30 the matn follows it exactly, while the sanad is set smaller, at 27.
  EXPECT_EQ(card->sanadText()->textFont().pixelSize(), 27);
}

TEST_F(HadithCardTest, ClickOnTextOpensButActionsDoNot) {
  HadithCard* card = showCard(makeHadith(1, "إنما الأعمال بالنيات"));
  QSignalSpy tapped(card, &HadithCard::tapped);

  QTest::mouseClick(card->copyButton(), Qt::LeftButton);
  QTest::mouseClick(card->bookmarkButton(), Qt::LeftButton);
  // The copy and bookmark buttons handle their own clicks without emitting tapped.
  EXPECT_EQ(tapped.count(), 0);

  QTest::mouseClick(card->matnText(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(tapped.count(), 1);

  // The card is focused as if reached by Tab, and Return on it opens it, which counts as a second
  // tap.
  card->setFocus(Qt::TabFocusReason);
  QTest::keyClick(card, Qt::Key_Return);
  EXPECT_EQ(tapped.count(), 2);
}

}  // namespace
