#pragma once

#include <QLayout>

// Two items on one line, the first at the start side and the second at the
// end side (a card's title badge and its buttons). When the line is too
// narrow for both, the second moves onto a line of its own below, still at
// the end side, instead of either being cut. Follows the layout direction.
class SplitRowLayout : public QLayout {
 public:
  explicit SplitRowLayout(int spacing = 8);
  ~SplitRowLayout() override;

  // The first item added is the start, the second the end; no more.
  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int arrange(const QRect& rect, bool apply) const;

  QLayoutItem* start_ = nullptr;
  QLayoutItem* end_ = nullptr;
};
