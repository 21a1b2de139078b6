#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// Content centred horizontally at most maxWidth logical pixels wide (780 for
// reading screens). Add children to column(); margins and spacing are the
// caller's (default margins 16, spacing 12).
class CenteredColumn : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kReadingWidth = 780;

  explicit CenteredColumn(int maxWidth = kReadingWidth, QWidget* parent = nullptr);

  QVBoxLayout* column() const { return column_; }
  QWidget* content() const { return content_; }

 private:
  QWidget* content_;
  QVBoxLayout* column_;
};

// A frameless vertical scroll area on the page background that resizes its
// widget to its width.
QScrollArea* makeScrollArea(QWidget* content, QWidget* parent = nullptr);

// A row of chips at its own height that scrolls sideways when the window is
// too narrow for every chip.
QScrollArea* makeSidewaysScroller(QWidget* row);
