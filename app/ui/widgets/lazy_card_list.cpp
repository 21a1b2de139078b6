#include "ui/widgets/lazy_card_list.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgets/centered_column.h"

namespace {
constexpr int kIdleBatch = 3;
constexpr int kMargin = 16;
constexpr int kGap = 12;
}  // namespace

LazyCardList::LazyCardList(CardFactory factory, bool buildWhileIdle, QWidget* parent)
    : QScrollArea(parent), factory_(std::move(factory)), buildWhileIdle_(buildWhileIdle) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  column_ = new CenteredColumn();
  column_->setAutoFillBackground(false);
  column_->column()->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column_->column()->setSpacing(kGap);
  column_->column()->addStretch(1);  // cards keep their height when the list is short
  setWidget(column_);

  idle_ = new QTimer(this);
  idle_->setInterval(0);
  connect(idle_, &QTimer::timeout, this, &LazyCardList::buildIdleBatch);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyCardList::buildVisible);
}

void LazyCardList::reset(int count) {
  idle_->stop();
  for (QWidget* card : cards_) {
    column_->column()->removeWidget(card);  // now, so insertion indexes count live cards only
    card->hide();
    card->deleteLater();  // its own click may be what replaced the list
  }
  cards_.clear();
  builtHeight_ = 0;
  count_ = count;
  verticalScrollBar()->setValue(0);
  buildVisible();
}

void LazyCardList::grow(int count) {
  count_ = qMax(count_, count);
  buildVisible();
}

void LazyCardList::setFooter(QWidget* footer) {
  if (footer_ == footer) return;
  if (footer_) {
    column_->column()->removeWidget(footer_);
    footer_->hide();
    footer_->deleteLater();  // it may be the button whose click removes it
  }
  footer_ = footer;
  if (footer_) moveFooterLast();
}

QWidget* LazyCardList::cardAt(int index) {
  while (cards_.size() <= index && cards_.size() < count_) buildNext();
  if (footer_) moveFooterLast();
  return cards_.value(index);
}

void LazyCardList::buildAll() {
  cardAt(count_ - 1);
  idle_->stop();
}

void LazyCardList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  buildVisible();
}

void LazyCardList::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  buildVisible();
}

int LazyCardList::columnWidth() const {
  const int available = viewport()->width() > 0 ? viewport()->width() : CenteredColumn::kReadingWidth;
  return qMin(available, CenteredColumn::kReadingWidth) - 2 * kMargin;
}

void LazyCardList::buildNext() {
  const int index = int(cards_.size());
  QWidget* card = factory_(index);
  column_->column()->insertWidget(index, card);  // the footer and the stretch stay after the cards
  card->show();  // now, not on the next event loop turn, so layout counts it at once
  // Tab follows the list order, whenever each card was built.
  if (!cards_.isEmpty()) QWidget::setTabOrder(cards_.last(), card);
  cards_.append(card);
  builtHeight_ += (card->hasHeightForWidth() ? card->heightForWidth(columnWidth()) : card->sizeHint().height()) + kGap;
}

void LazyCardList::buildVisible() {
  const int wanted = verticalScrollBar()->value() + 2 * qMax(viewport()->height(), 200);
  const int before = builtCount();
  while (cards_.size() < count_ && builtHeight_ < wanted) buildNext();
  if (footer_ && builtCount() > before) moveFooterLast();
  if (buildWhileIdle_ && cards_.size() < count_) {
    if (!idle_->isActive()) idle_->start();
  } else {
    idle_->stop();
  }
}

void LazyCardList::buildIdleBatch() {
  const int before = builtCount();
  for (int i = 0; i < kIdleBatch && cards_.size() < count_; ++i) buildNext();
  if (footer_ && builtCount() > before) moveFooterLast();
  if (cards_.size() == count_) idle_->stop();
}

void LazyCardList::moveFooterLast() {
  // Re-adding moves it after the cards in the layout and in the Tab order.
  column_->column()->removeWidget(footer_);
  footer_->setParent(nullptr);
  footer_->setParent(column_->content());
  column_->column()->insertWidget(column_->column()->count() - 1, footer_);
  footer_->show();
}
