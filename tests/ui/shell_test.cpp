/*
 * Tests HomeShell on its own, with five plain sections whose focus proxy is a QLineEdit, under a
 * right-to-left layout set before each shell is built. The tests check titles, selection, how the
 * navigation bar changes form and position with window width, the bookmark badge, cycling the
 * theme, Ctrl/Meta+K and the bookmarks page pushed onto the navigator. The last test uses the
 * factory constructor. It checks that a section whose build throws leaves the selection unchanged
 * and is built again on the next visit.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/app_settings.h"
#include "ui/home_shell.h"
#include "ui/navigator.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/navigation_bar.h"
#include "ui/widgets/top_bar.h"

namespace {

// A section with a text field as its focus proxy, like the real search section.
QWidget* sectionWithField(QLineEdit** field) {
  // Setting the field as focus proxy means focusing the section puts the caret in its field, which
  // the shortcut tests look for in fields[0].
  auto* section = new QWidget();
  auto* layout = new QVBoxLayout(section);
  *field = new QLineEdit(section);
  layout->addWidget(*field);
  section->setFocusProxy(*field);
  return section;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The direction is application-wide and set before the shell exists. The rail test expects the
    // rail on the right edge under it.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QList<QWidget*> sections;
    // The field is passed by reference so that sectionWithField can store each new line edit into
    // fields.
    for (QLineEdit*& field : fields) sections.append(sectionWithField(&field));
    shell = new HomeShell(settings, navigator, sections,
                          [] { return new PageScaffold(QStringLiteral("الأحاديث المحفوظة")); });
    navigator.setRoot(shell);
    navigator.resize(1280, 720);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
  }

  void pressShortcut(Qt::KeyboardModifier modifier) {
    // The key goes to whatever widget has focus, or to the shell when none does, so the shortcut
    // is tested from where a user would press it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shell, Qt::Key_K, modifier);
  }

  AppSettings settings;
  Navigator navigator;
  HomeShell* shell = nullptr;
  QLineEdit* fields[5] = {};
};

}  // namespace

TEST_F(ShellTest, StartsOnSearchWithItsTitle) {
  EXPECT_EQ(shell->selectedIndex(), 0);
  EXPECT_EQ(shell->topBar()->title(), "البحث السريع في السنة");
  EXPECT_FALSE(shell->topBar()->isBackVisible());
}

TEST_F(ShellTest, NavigationFollowsTheWindowWidthAndKeepsTheSection) {
  shell->setSelectedIndex(3);
  fields[3]->setText("كتب");
  QWidget* dictionary = shell->section(3);
  struct Case {
    int width;
    NavigationBar::Form form;
  };
  // These widths pin the breakpoints: 899 is still a bottom bar, 900 becomes the compact rail,
  // 1119 stays compact and 1120 becomes the extended rail. The list then returns to 640. In every
  // form the section widget, its text and the title must be unchanged.
  for (const Case& c : {Case{899, NavigationBar::Form::bottomBar}, Case{900, NavigationBar::Form::compactRail},
                        Case{1119, NavigationBar::Form::compactRail}, Case{1120, NavigationBar::Form::extendedRail},
                        Case{640, NavigationBar::Form::bottomBar}}) {
    navigator.resize(c.width, 700);
    QApplication::processEvents();
    SCOPED_TRACE(c.width);
    ASSERT_NE(shell->navigation(), nullptr);
    EXPECT_EQ(shell->navigation()->form(), c.form);
    EXPECT_EQ(shell->navigation()->selectedIndex(), 3);
    EXPECT_EQ(shell->selectedIndex(), 3);
    EXPECT_EQ(shell->section(3), dictionary);
    EXPECT_TRUE(dictionary->isVisible());
    EXPECT_EQ(fields[3]->text(), "كتب");
    EXPECT_EQ(shell->topBar()->title(), "المعجم وغريب الحديث");
  }
}

TEST_F(ShellTest, RailSitsAtTheRightEdgeAndTheBarAtTheBottom) {
  navigator.resize(1280, 720);
  QApplication::processEvents();
  // QRect::right() is x + width - 1, so the rail is flush with the shell's right edge.
  EXPECT_EQ(shell->navigation()->geometry().right(), shell->width() - 1);
  navigator.resize(800, 600);
  QApplication::processEvents();
  const QRect bar = shell->navigation()->geometry();
  // The bar's bottom edge mapped into shell coordinates equals the shell height, so the bar sits
  // flush at the bottom.
  EXPECT_EQ(shell->navigation()->mapTo(shell, QPoint(0, bar.height())).y(), shell->height());
  EXPECT_EQ(bar.width(), shell->width());
}

TEST_F(ShellTest, ChoosingADestinationSwitchesTheSectionOnly) {
  navigator.resize(1280, 720);
  QApplication::processEvents();
  // Emitting the signal directly stands in for a user choosing a destination. Depth staying 1
  // shows sections switch inside the shell rather than being pushed.
  emit shell->navigation()->destinationSelected(4);
  EXPECT_EQ(shell->selectedIndex(), 4);
  EXPECT_EQ(shell->topBar()->title(), "دليل كتب السنة");
  EXPECT_TRUE(shell->section(4)->isVisible());
  EXPECT_FALSE(shell->section(0)->isVisible());
  EXPECT_EQ(navigator.depth(), 1);
}

TEST_F(ShellTest, BookmarksBadgeAndTooltipShowTheCount) {
  IconButton* button = shell->bookmarksButton();
  EXPECT_FALSE(button->isBadgeVisible());
  EXPECT_EQ(button->toolTip(), "المحفوظات (0)");
  // Three distinct ids toggled on give a count of 3.
  for (qint64 id : {12, 5, 7}) settings.toggleBookmark(id);
  EXPECT_TRUE(button->isBadgeVisible());
  EXPECT_EQ(button->badgeCount(), 3);
  EXPECT_EQ(button->toolTip(), "المحفوظات (3)");
}

TEST_F(ShellTest, ThemeButtonCyclesThroughTheThreeModes) {
  IconButton* button = shell->themeButton();
  EXPECT_EQ(button->toolTip(), "المظهر: ورقي");
  const struct {
    AppThemeMode mode;
    const char* toolTip;
    IconGlyph glyph;
  } steps[] = {{AppThemeMode::light, "المظهر: فاتح", IconGlyph::sun},
               {AppThemeMode::dark, "المظهر: داكن", IconGlyph::moon},
               {AppThemeMode::warmPaper, "المظهر: ورقي", IconGlyph::bookOpenOutline}};
  for (const auto& step : steps) {
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(settings.themeMode(), step.mode);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(step.toolTip));
    EXPECT_EQ(button->glyph(), step.glyph);
  }
}

TEST_F(ShellTest, CtrlKAndMetaKFocusTheSearchFieldFromAnotherSection) {
  for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::MetaModifier}) {
    shell->setSelectedIndex(1);
    fields[1]->setFocus();
    ASSERT_TRUE(fields[1]->hasFocus());
    pressShortcut(modifier);
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_EQ(shell->topBar()->title(), "البحث السريع في السنة");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fields[0]->hasFocus(); }, 1000)) << modifier;
  }
}

TEST_F(ShellTest, CtrlKWorksBeforeAnyClick) {
  shell->setSelectedIndex(2);
  // A freshly shown shell holds focus itself, so the shortcut must work before the user clicks
  // anything.
  ASSERT_TRUE(shell->hasFocus());
  pressShortcut(Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fields[0]->hasFocus(); }, 1000));
}

TEST_F(ShellTest, BookmarksPageOpensOverTheShellAndBackReturnsUnchanged) {
  shell->setSelectedIndex(2);
  QTest::mouseClick(shell->bookmarksButton(), Qt::LeftButton);
  ASSERT_EQ(navigator.depth(), 2);
  auto* page = qobject_cast<PageScaffold*>(navigator.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->topBar()->title(), "الأحاديث المحفوظة");
  EXPECT_TRUE(page->topBar()->isBackVisible());

  // The shortcut belongs to the shell's own page.
  QTest::keyClick(page, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(shell->selectedIndex(), 2);

  QTest::keyClick(page, Qt::Key_Escape);
  EXPECT_EQ(navigator.depth(), 1);
  EXPECT_TRUE(shell->isVisible());
  EXPECT_EQ(shell->selectedIndex(), 2);
}

TEST(ShellLazySectionsTest, ASectionThatCannotBeBuiltLeavesTheShellWhereItWasAndIsTriedAgain) {
  AppSettings settings;
  Navigator navigator;
  int builds = 0;
  bool failing = true;
  QList<SectionFactory> factories;
  for (int index = 0; index < 5; ++index) {
    // The factory for index 2 throws while failing is true. builds counts every attempt, including
    // failed ones.
    factories.append([&builds, &failing, index]() -> QWidget* {
      ++builds;
      if (index == 2 && failing) throw std::runtime_error("database disk image is malformed");
      return new QWidget();
    });
  }
  auto* shell = new HomeShell(settings, navigator, factories, [] { return new PageScaffold(); });
  navigator.setRoot(shell);
  navigator.resize(1280, 720);
  navigator.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
  // Only section 0 is built when the shell is shown.
  EXPECT_EQ(builds, 1);  // the search section only

  shell->setSelectedIndex(1);
  // The build of index 2 throws here, making builds 3. The shell, the bar and the title stay on
  // index 1, and no widget is stored for index 2.
  emit shell->navigation()->destinationSelected(2);
  EXPECT_EQ(shell->selectedIndex(), 1);
  EXPECT_EQ(shell->navigation()->selectedIndex(), 1);
  EXPECT_EQ(shell->topBar()->title(), "الكتب والفهارس");
  EXPECT_EQ(shell->section(2), nullptr);
  EXPECT_TRUE(shell->section(1)->isVisible());

  failing = false;
  shell->setSelectedIndex(2);
  ASSERT_NE(shell->section(2), nullptr);
  EXPECT_TRUE(shell->section(2)->isVisible());
  shell->setSelectedIndex(1);
  shell->setSelectedIndex(2);
  // The count is 4: index 0, index 1, the failed build of 2 and its successful retry. Revisiting 1
  // and 2 built nothing new.
  EXPECT_EQ(builds, 4);  // search, books, the failed sanad and the sanad again; nothing twice
}
