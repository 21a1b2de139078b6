#pragma once

#include <QHash>
#include <QHeaderView>
#include <QSize>

// A header view that measures each section's title once for its font and
// style. QHeaderView measures every title again whenever its size hint is
// asked after the slightest change (a model set, a column resized, the view
// shown), each time laying the text out anew through the style.
class MeasuredHeaderView : public QHeaderView {
 public:
  explicit MeasuredHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override;
  void changeEvent(QEvent* event) override;

 private:
  mutable QHash<int, QSize> sizes_;  // by logical index
};
