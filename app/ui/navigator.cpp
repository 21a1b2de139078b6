/*
 * Holds the app's page stack. setRoot replaces every page with one root, push shows a page with a
 * back control on top, and back drops the top page and gives the keyboard to the one below.
 * Alt+Left, Escape and an application-wide mouse filter all lead to back(), and every change of
 * the current page is re-emitted as pageChanged.
 */
#include "ui/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

#include "ui/shown_repaints.h"
#include "ui/widgets/page_scaffold.h"
#include "ui/widgets/top_bar.h"

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent) {
  for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Escape)}) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { back(); });
  }
  // The mouse's back button goes to whichever widget is under it; watch them all.
  qApp->installEventFilter(this);
  connect(this, &QStackedWidget::currentChanged, this, &Navigator::pageChanged);
}

Navigator::~Navigator() { qApp->removeEventFilter(this); }

void Navigator::setRoot(QWidget* root) {
  while (count() > 0) {
    QWidget* page = widget(count() - 1);
    removeWidget(page);
    page->deleteLater();
  }
  addWidget(root);
  setCurrentWidget(root);
}

void Navigator::push(PageScaffold* page) {
  page->topBar()->setBackVisible(true);
  connect(page->topBar(), &TopBar::backRequested, this, [this, page] {
    // The check keeps a back request from a page that is no longer on top from closing a different
    // page.
    if (currentWidget() == page) back();
  });
  addWidget(page);
  setCurrentWidget(page);
  joinShownRepaints();
  // The page takes the keyboard from whatever was focused on the page below.
  page->setFocus(Qt::OtherFocusReason);
}

bool Navigator::back() {
  if (count() <= 1) return false;
  QWidget* page = widget(count() - 1);
  removeWidget(page);
  page->hide();
  page->deleteLater();  // a click handler of the page may still be on the stack
  // With the top page removed, count() - 1 is the page below; it becomes current and takes the
  // keyboard.
  setCurrentIndex(count() - 1);
  currentWidget()->setFocus(Qt::OtherFocusReason);
  return true;
}

Navigator* Navigator::of(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* navigator = qobject_cast<Navigator*>(w)) return navigator;
  }
  return nullptr;
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && count() > 1) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* target = qobject_cast<QWidget*>(watched);
    // Only presses on the navigator or one of its descendants count, and the press is consumed so
    // no page handles it as well.
    if (mouse->button() == Qt::BackButton && target && (target == this || isAncestorOf(target))) {
      back();
      return true;
    }
  }
  return QStackedWidget::eventFilter(watched, event);
}
