/*
 * Provides page scaffolding. CenteredColumn caps a content widget at maxWidth and centres it
 * between two stretches, giving children a padded vertical layout. makeScrollArea wraps a page in
 * a frameless vertical scroller, and makeSidewaysScroller wraps a chip row in a fixed-height
 * horizontal one. Both helpers turn off auto-fill on the area, its viewport and the content.
 */
#include "ui/widgets/centered_column.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

CenteredColumn::CenteredColumn(int maxWidth, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  content_ = new QWidget(this);
  content_->setMaximumWidth(maxWidth);
  content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The content takes the width first; once it reaches maxWidth, the two zero-factor stretches
  // share what is left equally, which centres it.
  row->addStretch(0);
  row->addWidget(content_, 1);
  row->addStretch(0);
  column_ = new QVBoxLayout(content_);
  column_->setContentsMargins(16, 16, 16, 16);
  column_->setSpacing(12);
}

QScrollArea* makeScrollArea(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  // With the horizontal bar off, a resizable widget is held to the viewport's width, so wide
  // content wraps instead of scrolling sideways.
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Let the page background show through.
  area->setAutoFillBackground(false);
  area->viewport()->setAutoFillBackground(false);
  area->setWidget(content);
  content->setAutoFillBackground(false);
  return area;
}

QScrollArea* makeSidewaysScroller(QWidget* row) {
  // Created without a parent; the caller's layout or parent must take ownership.
  auto* scroller = new QScrollArea();
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroller->setAutoFillBackground(false);
  scroller->viewport()->setAutoFillBackground(false);
  row->setAutoFillBackground(false);
  scroller->setWidget(row);
  // The height is fixed from the row's hint at this moment; the extra 12 px leaves room for the
  // horizontal bar. A row hinting 34 px gets a 46 px scroller, and later changes to the row's
  // height are not picked up.
  scroller->setFixedHeight(row->sizeHint().height() + 12);
  scroller->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return scroller;
}
