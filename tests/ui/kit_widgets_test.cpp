/*
 * Checks the shared widget kit one behaviour at a time: the text field's outline, clearing and
 * length cap, the icon button's badge, card and chip clicks, replacing a page body, snack bar
 * reuse and timeout, the font size controls, the centred reading column and live theme repainting.
 * Tests that read theme colours first apply the warm paper theme. The theme test puts it back at
 * the end, because UiTheme::apply sets process-wide state that later tests in the same run see.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "ui/ui_theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/font_controls.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/page_scaffold.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/text_field.h"

namespace {

// Applies the warm paper theme so that colour checks compare against its values.
void applyWarmPaper() { UiTheme::apply(AppThemes::forMode(AppThemeMode::warmPaper)); }

}  // namespace

TEST(KitTextFieldTest, OutlineIsThinLinesAtRestAndThickPrimaryWhenFocused) {
  applyWarmPaper();
  QWidget window;
  auto* field = new TextField(&window);
  auto* other = new QLineEdit(&window);
  other->move(0, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);

  // Focus goes to a second widget first, so the field is checked while unfocused, in its thin
  // resting outline.
  other->setFocus();
  EXPECT_DOUBLE_EQ(field->outlineWidth(), 1.0);
  EXPECT_EQ(field->outlineColor(), QColor(0xFFDFD5C5));

  // Focusing the field must hand focus to its inner line edit and switch the outline to the
  // thicker width and the primary colour.
  field->setFocus();
  EXPECT_TRUE(field->lineEdit()->hasFocus());
  EXPECT_DOUBLE_EQ(field->outlineWidth(), 1.8);
  EXPECT_EQ(field->outlineColor(), QColor(0xFF1B5E4A));
}

TEST(KitTextFieldTest, ClearButtonAppearsWithTextAndClearsWithoutAnEdit) {
  TextField field;
  field.setClearable(true);
  field.show();
  QSignalSpy edited(&field, &TextField::textEdited);
  QSignalSpy cleared(&field, &TextField::cleared);

  // Text made only of spaces counts as no text, so the clear button stays hidden.
  field.setText("   ");
  EXPECT_FALSE(field.clearButton()->isVisible());
  QTest::keyClicks(field.lineEdit(), "salat");
  EXPECT_TRUE(field.clearButton()->isVisible());
  EXPECT_EQ(field.clearButton()->toolTip(), "مسح");
  // Typing fired textEdited, so the spy is reset here and the count below covers only the clear
  // click.
  edited.clear();

  QTest::mouseClick(field.clearButton(), Qt::LeftButton);
  EXPECT_TRUE(field.text().isEmpty());
  EXPECT_EQ(cleared.count(), 1);
  // A clear emits cleared once and no textEdited, which lets listeners tell a clear apart from
  // typing.
  EXPECT_EQ(edited.count(), 0);
  EXPECT_FALSE(field.clearButton()->isVisible());
}

// A field takes a query, not a book: a paste of thousands of words is cut at
// the cap before the line edit lays it out, and the page says so.
TEST(KitTextFieldTest, APasteBeyondTheCapIsCutAndSaid) {
  QWidget page;
  SnackBar::makeHost(&page);
  auto* field = new TextField(&page);
  page.resize(400, 300);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QApplication::setActiveWindow(&page);
  field->setFocus();
  QStringList words;
  // 3000 alternating Arabic and Latin words make a paste far longer than the cap, with both
  // scripts in it.
  for (int i = 0; i < 3000; ++i) words << (i % 2 ? QStringLiteral("الأعمال") : QStringLiteral("words"));
  QApplication::clipboard()->setText(words.join(' '));
  QSignalSpy edited(field, &TextField::textEdited);
  QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
  // The field's text and the single textEdited signal both carry text already cut to kMaxLength.
  EXPECT_EQ(field->text().size(), TextField::kMaxLength);
  ASSERT_EQ(edited.count(), 1);
  EXPECT_EQ(edited.at(0).at(0).toString().size(), TextField::kMaxLength);
  // The page was made a snack bar host above, so the notice is looked up on it.
  SnackBar* message = SnackBar::current(&page);
  ASSERT_NE(message, nullptr);
  // The notice must contain the expected count written in Arabic-Indic digits.
  EXPECT_TRUE(message->text().contains("١٠٠٠")) << message->text().toStdString();
}

// The count bubble sits on the icon's corner, toward the window's edge when
// the button is the last one there: it must stay inside the button.
TEST(KitIconButtonTest, TheBadgeStaysInsideTheButtonWhateverItsCount) {
  for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
    // Counts from one digit up to four digits, each in both directions, so the widest badge is
    // tried on either side.
    for (const int count : {2, 99, 999, 5000}) {
      SCOPED_TRACE(std::to_string(count) + (direction == Qt::RightToLeft ? " rtl" : " ltr"));
      IconButton button(IconGlyph::bookmarkOutline);
      button.setLayoutDirection(direction);
      // The button is sized to its hint before the badge is set, so the badge must fit a button
      // that did not grow for it.
      button.resize(button.sizeHint());
      button.setBadgeCount(count);
      const QRectF badge = button.badgeRect();
      EXPECT_FALSE(badge.isEmpty());
      EXPECT_TRUE(QRectF(button.rect()).contains(badge)) << badge.x() << "," << badge.y() << " " << badge.width();
    }
  }
}

TEST(KitCardTest, OnlyAClickableCardReactsToClicksAndKeys) {
  for (bool clickable : {false, true}) {
    Card card;
    card.resize(200, 100);
    card.setClickable(clickable);
    card.show();
    QSignalSpy clicked(&card, &Card::clicked);
    // A click, Return and Space each count once on a clickable card, giving 3. A plain card must
    // give 0.
    QTest::mouseClick(&card, Qt::LeftButton);
    card.setFocus();
    QTest::keyClick(&card, Qt::Key_Return);
    QTest::keyClick(&card, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), clickable ? 3 : 0);
  }
}

TEST(KitCardTest, ClickThatEndsOutsideTheCardIsNotAClick) {
  Card card;
  card.resize(200, 100);
  card.setClickable(true);
  card.show();
  QSignalSpy clicked(&card, &Card::clicked);
  // The press is inside at (10,10) and the release is at x 300, beyond the 200-wide card, so
  // dragging off the card cancels the click.
  QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_EQ(clicked.count(), 0);
}

TEST(KitChipTest, FilterChipStaysSelectedWhenClickedAgain) {
  ChoiceChip chip("صحيح مسلم");
  // With this set, a second click keeps the chip checked but still emits clicked, so 2 clicks are
  // seen. The plain chip below toggles back off on its second click.
  chip.setStaysSelectedOnClick(true);
  chip.show();
  QSignalSpy clicked(&chip, &QAbstractButton::clicked);
  QTest::mouseClick(&chip, Qt::LeftButton);
  EXPECT_TRUE(chip.isChecked());
  QTest::mouseClick(&chip, Qt::LeftButton);
  EXPECT_TRUE(chip.isChecked());
  EXPECT_EQ(clicked.count(), 2);

  ChoiceChip toggle("إظهار السند");
  toggle.show();
  QTest::mouseClick(&toggle, Qt::LeftButton);
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_FALSE(toggle.isChecked());
}

TEST(KitPageScaffoldTest, ReplacingTheBodyLeavesNothingBehindToDraw) {
  PageScaffold page("صفحة");
  QPointer<QWidget> empty = page.body();
  auto* body = new QWidget;
  // The guarded pointer is checked without running the event loop. So setBody must free the old
  // body synchronously and reparent the new body to the page.
  page.setBody(body);
  // Left to the event loop, the empty body stayed a child and was drawn over the top bar.
  EXPECT_TRUE(empty.isNull());
  EXPECT_EQ(page.body(), body);
  EXPECT_EQ(body->parentWidget(), &page);
}

TEST(KitSnackBarTest, ANewMessageReplacesTheCurrentOneAndItHidesAfterItsDuration) {
  PageScaffold page("صفحة");
  page.resize(800, 600);
  page.show();
  QLabel* inner = new QLabel(&page);
  SnackBar* first = SnackBar::showMessage(inner, "تم نسخ الحديث مع مصدره", 2000);
  // The second message reuses the same snack bar instead of stacking another. Although it is asked
  // for on an inner label, it is placed on the page within its height. Its 60 ms duration lets it
  // disappear well inside the 2000 ms wait.
  SnackBar* second = SnackBar::showMessage(inner, "رسالة أخرى", 60);
  EXPECT_EQ(first, second);
  EXPECT_EQ(page.findChildren<SnackBar*>().size(), 1);
  EXPECT_EQ(SnackBar::current(inner)->text(), "رسالة أخرى");
  EXPECT_EQ(second->parentWidget(), &page);
  EXPECT_LE(second->geometry().bottom(), page.height());
  EXPECT_TRUE(QTest::qWaitFor([&] { return SnackBar::current(inner) == nullptr; }, 2000));
}

TEST(KitFontControlsTest, ButtonsFollowTheSizeRange) {
  const struct {
    double size;
    bool canDecrease;
    bool canIncrease;
    const char* shown;
  } cases[] = {{16, false, true, "16"}, {22, true, true, "22"}, {34, true, false, "34"}, {22.5, true, true, "23"}};
  for (const auto& c : cases) {
    // Settings are built with no parent and a given starting size.
    AppSettings settings(nullptr, c.size);
    FontControlButtons controls(settings);
    SCOPED_TRACE(c.size);
    EXPECT_EQ(controls.decreaseButton()->isEnabled(), c.canDecrease);
    EXPECT_EQ(controls.increaseButton()->isEnabled(), c.canIncrease);
    EXPECT_EQ(controls.sizeLabel()->text(), c.shown);
  }
}

TEST(KitFontControlsTest, PressingAButtonChangesTheSettingsAndTheReadout) {
  AppSettings settings;
  FontControlButtons controls(settings);
  controls.show();
  EXPECT_EQ(controls.decreaseButton()->toolTip(), "تصغير الخط");
  EXPECT_EQ(controls.increaseButton()->toolTip(), "تكبير الخط");
  QTest::mouseClick(controls.increaseButton(), Qt::LeftButton);
  // From default settings, one increase gives 24.
  EXPECT_EQ(settings.fontSize(), 24);
  EXPECT_EQ(controls.sizeLabel()->text(), "24");
  // Five presses must leave the size at the floor of 16, not below it, and disable decrease there.
  for (int i = 0; i < 5; ++i) QTest::mouseClick(controls.decreaseButton(), Qt::LeftButton);
  EXPECT_EQ(settings.fontSize(), 16);
  EXPECT_FALSE(controls.decreaseButton()->isEnabled());
}

TEST(KitCenteredColumnTest, ContentIsCentredAndNoWiderThanItsMaximum) {
  for (int width : {500, 1200}) {
    CenteredColumn column;
    column.resize(width, 400);
    column.show();
    // Lets the column's layout run after show, before its geometry is read.
    QApplication::processEvents();
    const QRect content = column.content()->geometry();
    SCOPED_TRACE(width);
    // At 500 the content takes the whole width, and at 1200 it is capped at kReadingWidth. In both
    // cases its centre is within one pixel of the column's centre.
    EXPECT_EQ(content.width(), qMin(width, CenteredColumn::kReadingWidth));
    EXPECT_NEAR(content.center().x(), column.rect().center().x(), 1);
  }
}

TEST(KitThemeTest, KitWidgetsRepaintInTheNewThemeAtOnce) {
  Card card;
  card.resize(100, 60);
  card.show();
  for (AppThemeMode mode : {AppThemeMode::warmPaper, AppThemeMode::light, AppThemeMode::dark}) {
    const AppTheme theme = AppThemes::forMode(mode);
    UiTheme::apply(theme);
    // The card is grabbed right after apply, with no event processing in between, so its centre
    // pixel must already be the new theme's surface colour.
    EXPECT_EQ(card.grab().toImage().pixelColor(50, 30), QColor::fromRgba(theme.surface));
  }
  // Restores the warm paper theme for the tests that run after this one.
  applyWarmPaper();
}
