#pragma once

#include <QList>
#include <QPointer>
#include <QStackedWidget>

class PageScaffold;

// The stack of full pages inside the main window. The root page (the home
// shell) stays at the bottom; push() shows a page over it with a back
// control, back() closes the top page. Alt+Left, Escape and the mouse back
// button go back while a page is pushed.
class Navigator : public QStackedWidget {
  Q_OBJECT

 public:
  explicit Navigator(QWidget* parent = nullptr);
  ~Navigator() override;

  // The bottom page; the navigator takes ownership. It gets no back control.
  void setRoot(QWidget* root);
  // Shows page on top; the navigator takes ownership and deletes it on back().
  void push(PageScaffold* page);
  // Closes the top pushed page; false when only the root is shown.
  bool back();
  int depth() const { return count(); }
  QWidget* top() const { return currentWidget(); }

  // The navigator that shows `widget`, or null.
  static Navigator* of(QWidget* widget);

 signals:
  void pageChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
