#pragma once

#include <QList>
#include <QWidget>

#include "ui/widgets/icons.h"

// One place in the app's navigation: its label and its icon when unselected
// and selected.
struct NavDestination {
  QString label;
  IconGlyph icon;
  IconGlyph selectedIcon;
};

// Switches between the shell's sections: a vertical rail on wide windows
// (compact with icons only, or extended with labels beside the icons), or a
// bottom bar with labels under the icons on narrow ones. Selecting a
// destination emits destinationSelected(); the caller sets the selection.
class NavigationBar : public QWidget {
  Q_OBJECT

 public:
  enum class Form { bottomBar, compactRail, extendedRail };

  NavigationBar(Form form, const QList<NavDestination>& destinations, QWidget* parent = nullptr);

  void setSelectedIndex(int index);
  int selectedIndex() const { return selected_; }
  Form form() const { return form_; }
  QSize sizeHint() const override;

 signals:
  void destinationSelected(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect itemRect(int index) const;
  int itemAt(const QPoint& pos) const;
  Form form_;
  QList<NavDestination> destinations_;
  int selected_ = 0;
  int hovered_ = -1;
};
