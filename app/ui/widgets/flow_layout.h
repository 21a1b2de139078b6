#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in reading order and wraps them onto further lines when
// the width runs out (pills, chips and button rows). An item wider than the
// row gets the row's width, and its height for that width when it wraps. Follows the parent's
// layout direction, so right-to-left pages fill each line from the right.
class FlowLayout : public QLayout {
 public:
  FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing);
  explicit FlowLayout(int horizontalSpacing = 8, int verticalSpacing = 8);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

  // Centres each item vertically on its line (by default items sit at its top).
  void setCentredLines(bool centred) { centredLines_ = centred; }

 private:
  int arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> items_;
  int horizontalSpacing_;
  int verticalSpacing_;
  bool centredLines_ = false;
};
