/*
 * Lays out at most two items, start and end, and computes every placement in arrange().
 * heightForWidth calls it with apply false to learn the height a width needs, and setGeometry
 * calls it with apply true to position the items. Both share the one-line-or-wrapped decision, so
 * the reported height matches the geometry that is set. The layout deletes the items it still
 * holds when it is destroyed.
 */
#include "ui/widgets/split_row_layout.h"

#include <QStyle>
#include <QWidget>

SplitRowLayout::SplitRowLayout(int spacing) { setSpacing(spacing); }

SplitRowLayout::~SplitRowLayout() {
  delete start_;
  delete end_;
}

void SplitRowLayout::addItem(QLayoutItem* item) {
  Q_ASSERT(!end_);
  (start_ ? end_ : start_) = item;
}

int SplitRowLayout::count() const { return (start_ ? 1 : 0) + (end_ ? 1 : 0); }

QLayoutItem* SplitRowLayout::itemAt(int index) const {
  if (index == 0) return start_ ? start_ : end_;
  if (index == 1 && start_) return end_;
  return nullptr;
}

QLayoutItem* SplitRowLayout::takeAt(int index) {
  QLayoutItem* item = itemAt(index);
  // Removing the start promotes the end to start, so the remaining item is again at index 0 as
  // itemAt expects.
  if (item == start_) {
    start_ = end_;
    end_ = nullptr;
  } else if (item == end_) {
    end_ = nullptr;
  }
  return item;
}

int SplitRowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize SplitRowLayout::minimumSize() const {
  QSize size;
  if (start_) size = size.expandedTo(start_->minimumSize());
  // The end item uses its size hint rather than its minimum because arrange never narrows it.
  if (end_) size = size.expandedTo(end_->sizeHint());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize SplitRowLayout::sizeHint() const {
  const QSize start = start_ ? start_->sizeHint() : QSize();
  const QSize end = end_ ? end_->sizeHint() : QSize();
  const QMargins m = contentsMargins();
  return QSize(start.width() + spacing() + end.width() + m.left() + m.right(),
               qMax(start.height(), end.height()) + m.top() + m.bottom());
}

void SplitRowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int SplitRowLayout::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const QSize start = start_ ? start_->sizeHint() : QSize(0, 0);
  const QSize end = end_ ? end_->sizeHint() : QSize(0, 0);
  // Example with spacing 8: start 200 and end 150 need 358; in a 300 px area the end wraps, in a
  // 400 px area both share one line.
  const bool oneLine = !start_ || !end_ || start.width() + spacing() + end.width() <= area.width();
  // On one line each item is centred vertically within the taller item's height.
  const int firstHeight = oneLine ? qMax(start.height(), end.height()) : start.height();
  const int height = oneLine ? firstHeight : firstHeight + spacing() + end.height();
  if (apply) {
    // Boxes are computed left to right, then mirrored for a right-to-left row.
    const auto place = [&](QLayoutItem* item, QRect box) {
      item->setGeometry(QStyle::visualRect(parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight,
                                           area, box));
    };
    // Only the start is clipped to the area width; the end always keeps its hint width.
    const int startWidth = qMin(start.width(), area.width());
    if (start_) place(start_, QRect(area.left(), area.top() + (firstHeight - start.height()) / 2, startWidth, start.height()));
    if (end_) {
      const int top = oneLine ? area.top() + (firstHeight - end.height()) / 2 : area.top() + firstHeight + spacing();
      // area.right() + 1 is the exclusive right edge, so the end's right side meets the area's
      // edge before mirroring.
      place(end_, QRect(area.right() + 1 - end.width(), top, end.width(), end.height()));
    }
  }
  const QMargins m = contentsMargins();
  return height + m.top() + m.bottom();
}
