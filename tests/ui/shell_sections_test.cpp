#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "orvane_app.h"
#include "startup_environment.h"
#include "ui/home_shell.h"
#include "ui/screens/search_screen.h"
#include "ui/widgets/text_field.h"

namespace {

// The real five sections, behind a real start-up on a small database and catalog.
class ShellSectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<OrvaneApp>(env.paths());
    QSignalSpy ready(app.get(), &OrvaneApp::ready);
    app->resize(1280, 720);
    app->show();
    ASSERT_TRUE(ready.wait(10000)) << app->errorMessage().value_or(QString()).toStdString();
    shell = app->homeShell();
    ASSERT_NE(shell, nullptr);
  }

  // The section's query field, if it has one on screen.
  static QLineEdit* visibleField(QWidget* section) {
    for (QLineEdit* field : section->findChildren<QLineEdit*>()) {
      if (field->isVisible()) return field;
    }
    return nullptr;
  }

  StartupEnvironment env;
  std::unique_ptr<OrvaneApp> app;
  HomeShell* shell = nullptr;
};

TEST_F(ShellSectionsTest, OnlyTheSearchSectionExistsWhenTheShellIsShownAndItTakesTypingAtOnce) {
  ASSERT_NE(shell->section(0), nullptr);
  for (int index = 1; index < 5; ++index) EXPECT_EQ(shell->section(index), nullptr) << index;

  auto* search = qobject_cast<SearchScreen*>(shell->section(0));
  ASSERT_NE(search, nullptr);
  QTest::keyClick(shell, Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return search->searchField()->lineEdit()->hasFocus(); }, 1000));
  // Typed, not set: the keys go wherever the keyboard focus is.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zakat"));
  EXPECT_EQ(search->searchField()->text(), "zakat");
}

TEST_F(ShellSectionsTest, EachSectionIsBuiltWhenFirstShownAndKeepsItsStateWhenLeftAndReopened) {
  for (int index = 0; index < 5; ++index) {
    SCOPED_TRACE(index);
    shell->setSelectedIndex(index);
    QWidget* section = shell->section(index);
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isVisible());
    EXPECT_EQ(shell->selectedIndex(), index);

    // Every section but the books has a query field: its text is the state
    // the user would lose if the section were built again.
    QLineEdit* field = visibleField(section);
    const QString typed = QStringLiteral("query %1").arg(index);
    if (index != 1) {
      ASSERT_NE(field, nullptr);
      QTest::keyClicks(field, typed);
    }
    shell->setSelectedIndex((index + 1) % 5);
    EXPECT_FALSE(section->isVisible());
    shell->setSelectedIndex(index);

    EXPECT_EQ(shell->section(index), section);  // the same screen, not a new one
    EXPECT_TRUE(section->isVisible());
    if (field) {
      EXPECT_EQ(field->text(), typed);
    }
  }
  // All five now live side by side; none was built twice.
  for (int index = 0; index < 5; ++index) EXPECT_NE(shell->section(index), nullptr);
}

}  // namespace
