/*
 * Implements a wrapping layout. arrange places visible items in logical left-to-right coordinates,
 * starts a new line when the next item would pass the area's right edge, and mirrors each rect
 * with QStyle::visualRect for the parent's direction. arrange only measures for heightForWidth and
 * also places items for setGeometry. sizeHint is every visible item on one line, while minimumSize
 * is the largest single minimum. The layout owns its items and deletes them when destroyed.
 */
#include "ui/widgets/flow_layout.h"

#include <QStyle>
#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing) {
  // Zero margins, so pills sit flush with the row's edges.
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing)
    : horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

// The layout takes ownership; the destructor deletes the item.
void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

// QList::value returns nullptr for an index out of range, which is what the layout system expects
// at the end of the items.
QLayoutItem* FlowLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  QSize size;
  // The largest single minimum, not a sum, because wrapping can put each item on a line of its
  // own.
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // One line holding everything: what the row asks for when space allows.
  int width = 0;
  int height = 0;
  int visible = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = qMax(height, item->sizeHint().height());
    ++visible;
  }
  // Three visible items of 60, 80 and 70 with spacing 8 ask for 210 + 2 × 8 = 226 px.
  width += qMax(0, visible - 1) * horizontalSpacing_;
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  // With no parent widget the layout falls back to left-to-right.
  const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
  struct Placed {
    QLayoutItem* item;
    QRect logical;
  };
  QList<Placed> line;
  int y = area.y();
  int lineHeight = 0;
  const auto finishLine = [&] {
    for (Placed& placed : line) {
      if (centredLines_) placed.logical.moveTop(y + (lineHeight - placed.logical.height()) / 2);
      // visualRect mirrors the logical rect within the area, so in right-to-left each line fills
      // from the right.
      if (apply) placed.item->setGeometry(QStyle::visualRect(direction, area, placed.logical));
    }
    line.clear();
  };
  int x = area.x();
  bool anyItem = false;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    QSize size = item->sizeHint();
    // An item wider than the area is narrowed to it, and if it has height-for-width its height is
    // recomputed for that width.
    if (size.width() > area.width()) {
      // Narrower than it asks for: a wrapping text then needs more lines.
      size.setWidth(area.width());
      if (item->hasHeightForWidth()) size.setHeight(item->heightForWidth(area.width()));
    }
    // The first item of a line never wraps, so no empty line is made. In a 200 px area with
    // spacing 8, items of 90 sit at x 0 and 98; a third at 196 would end at 286, so it wraps.
    if (!line.isEmpty() && x + size.width() > area.right() + 1) {
      finishLine();
      x = area.x();
      y += lineHeight + verticalSpacing_;
      lineHeight = 0;
    }
    line.append({item, QRect(QPoint(x, y), size)});
    x += size.width() + horizontalSpacing_;
    lineHeight = qMax(lineHeight, size.height());
    anyItem = true;
  }
  finishLine();
  // Height measured from the rect's top including margins: two 34 px lines with spacing 6 end at
  // 40 + 34 = 74; with no visible item, just the margins.
  return anyItem ? y + lineHeight - rect.y() + m.bottom() : m.top() + m.bottom();
}
