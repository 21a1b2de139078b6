/*
 * Drives Navigator, a page stack whose root counts as depth one, through pushes and each way of
 * going back. Before each test the fixture shows the navigator with a focusable root and makes it
 * the active window. The push helper puts a titled PageScaffold on the stack and returns it.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/navigator.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/page_scaffold.h"
#include "ui/widgets/top_bar.h"

namespace {

class NavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = new QWidget();
    root->setFocusPolicy(Qt::StrongFocus);
    navigator.setRoot(root);
    navigator.resize(800, 600);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    // The window is made active so that the key clicks sent in the tests arrive as they would in a
    // focused window.
    QApplication::setActiveWindow(&navigator);
  }

  PageScaffold* push(const QString& title) {
    auto* page = new PageScaffold(title);
    navigator.push(page);
    return page;
  }

  Navigator navigator;
  QWidget* root = nullptr;
};

}  // namespace

TEST_F(NavigatorTest, PushShowsThePageWithABackControlAndBackRemovesIt) {
  QPointer<PageScaffold> page = push("أ");
  EXPECT_EQ(navigator.depth(), 2);
  EXPECT_EQ(navigator.top(), page);
  EXPECT_TRUE(page->topBar()->isBackVisible());
  QTest::mouseClick(page->topBar()->findChild<IconButton*>("topBarBack"), Qt::LeftButton);
  EXPECT_EQ(navigator.depth(), 1);
  EXPECT_EQ(navigator.top(), root);
  // The popped page is released by a deferred delete, so these events are flushed before checking
  // that the guarded pointer has gone null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(page.isNull());
}

TEST_F(NavigatorTest, KeysAndTheMouseBackButtonCloseOnlyPushedPages) {
  const std::function<void(QWidget*)> goBack[] = {
      [](QWidget* page) { QTest::keyClick(page, Qt::Key_Escape); },
      [](QWidget* page) { QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier); },
      [](QWidget* page) { QTest::mouseClick(page, Qt::BackButton, {}, QPoint(100, 200)); },
  };
  for (const auto& action : goBack) {
    push("أ");
    PageScaffold* second = push("ب");
    // Two pushes make depth 3. The gesture on the top page pops one page and the next gesture pops
    // the other. On the root the gesture must do nothing, which leaves depth 1 for the next
    // gesture's round.
    action(second);
    EXPECT_EQ(navigator.depth(), 2);
    action(navigator.top());
    EXPECT_EQ(navigator.depth(), 1);
    action(root);
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.top(), root);
  }
}
