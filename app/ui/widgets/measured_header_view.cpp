/*
 * Caches each section title's measured size by logical index, so repeated size-hint queries reuse
 * it. The cache is emptied whenever a title's size could change: a new section count, a new model,
 * changed header data, a model reset, or a new font or style.
 */
#include "ui/widgets/measured_header_view.h"

#include <QAbstractItemModel>
#include <QEvent>

MeasuredHeaderView::MeasuredHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
  // New titles are measured again.
  connect(this, &QHeaderView::sectionCountChanged, this, [this] { sizes_.clear(); });
}

void MeasuredHeaderView::setModel(QAbstractItemModel* model) {
  if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
  sizes_.clear();
  QHeaderView::setModel(model);
  if (!model) return;
  connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { sizes_.clear(); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { sizes_.clear(); });
}

QSize MeasuredHeaderView::sectionSizeFromContents(int logicalIndex) const {
  const auto found = sizes_.constFind(logicalIndex);
  if (found != sizes_.constEnd()) return *found;
  // The first query for an index measures through the base class and stores the result. The cache
  // is mutable because this override is const.
  return *sizes_.insert(logicalIndex, QHeaderView::sectionSizeFromContents(logicalIndex));
}

void MeasuredHeaderView::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:  // a style sheet's padding
      sizes_.clear();
      break;
    default:
      break;
  }
  QHeaderView::changeEvent(event);
}
