#include "ui/screens/hadith_card_list.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgets/centered_column.h"
#include "ui/widgets/hadith_card.h"

namespace {
constexpr int kIdleBatch = 3;
constexpr int kMargin = 16;
constexpr int kGap = 12;
}  // namespace

HadithCardList::HadithCardList(CardFactory factory, QWidget* parent)
    : QScrollArea(parent), factory_(std::move(factory)) {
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
  connect(idle_, &QTimer::timeout, this, &HadithCardList::buildWhileIdle);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &HadithCardList::buildVisible);
}

void HadithCardList::setHadiths(const QList<HadithRecord>& hadiths) {
  clearCards();
  hadiths_ = hadiths;
  verticalScrollBar()->setValue(0);
  buildVisible();
}

void HadithCardList::updateHadiths(const QList<HadithRecord>& hadiths) {
  // Walk the current cards: each new hadith must be found, in order, among them.
  QList<HadithCard*> kept;
  int next = 0;
  for (const HadithRecord& record : hadiths) {
    while (next < hadiths_.size() && hadiths_[next].id != record.id) ++next;
    if (next == hadiths_.size()) return setHadiths(hadiths);
    if (next < cards_.size()) kept.append(cards_[next]);
    ++next;
  }
  for (HadithCard* card : cards_) {
    if (!kept.contains(card)) discard(card);
  }
  cards_ = kept;
  hadiths_ = hadiths;
  builtHeight_ = 0;
  for (HadithCard* card : cards_) builtHeight_ += card->heightForWidth(columnWidth()) + kGap;
  buildVisible();
}

void HadithCardList::appendHadiths(const QList<HadithRecord>& hadiths) {
  hadiths_.append(hadiths);
  buildVisible();
}

void HadithCardList::setFooter(QWidget* footer) {
  if (footer_ == footer) return;
  if (footer_) {
    footer_->hide();
    footer_->deleteLater();
  }
  footer_ = footer;
  if (footer_) moveFooterLast();
}

void HadithCardList::setHeader(QWidget* header) {
  if (header_ == header) return;
  if (header_) {
    column_->column()->removeWidget(header_);
    header_->hide();
    header_->deleteLater();
  }
  header_ = header;
  if (header_) {
    header_->setParent(column_->content());
    column_->column()->insertWidget(0, header_);
    header_->show();
  }
  buildVisible();
}

HadithCard* HadithCardList::cardAt(int index) {
  const int before = builtCount();
  while (cards_.size() <= index && cards_.size() < hadiths_.size()) buildNext();
  finishBatch(before);
  return cards_.value(index);
}

void HadithCardList::buildAll() {
  const int before = builtCount();
  while (cards_.size() < hadiths_.size()) buildNext();
  finishBatch(before);
  idle_->stop();
}

void HadithCardList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  buildVisible();
}

void HadithCardList::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  buildVisible();
}

void HadithCardList::clearCards() {
  idle_->stop();
  for (HadithCard* card : cards_) discard(card);
  cards_.clear();
  builtHeight_ = 0;
}

void HadithCardList::discard(HadithCard* card) {
  // Out of the layout now, so that insertion indexes count live cards only.
  column_->column()->removeWidget(card);
  card->hide();
  card->deleteLater();  // its own click may be what removed it
}

int HadithCardList::headerHeight() const {
  if (!header_) return 0;
  const int forWidth = header_->heightForWidth(columnWidth());
  return (forWidth >= 0 ? forWidth : header_->sizeHint().height()) + kGap;
}

int HadithCardList::columnWidth() const {
  const int available = viewport()->width() > 0 ? viewport()->width() : CenteredColumn::kReadingWidth;
  return qMin(available, CenteredColumn::kReadingWidth) - 2 * kMargin;
}

void HadithCardList::buildNext() {
  const int index = int(cards_.size());
  HadithCard* card = factory_(hadiths_[index]);
  // The header stays before the cards, the stretch (and the footer) after them.
  column_->column()->insertWidget(index + (header_ ? 1 : 0), card);
  card->show();  // now, not on the next event loop turn, so layout counts it at once
  cards_.append(card);
  builtHeight_ += card->heightForWidth(columnWidth()) + kGap;
}

void HadithCardList::buildVisible() {
  const int wanted = verticalScrollBar()->value() + 2 * qMax(viewport()->height(), 200) - headerHeight();
  const int before = builtCount();
  while (cards_.size() < hadiths_.size() && builtHeight_ < wanted) buildNext();
  finishBatch(before);
  if (cards_.size() < hadiths_.size()) {
    if (!idle_->isActive()) idle_->start();
  } else {
    idle_->stop();
  }
}

void HadithCardList::buildWhileIdle() {
  const int before = builtCount();
  for (int i = 0; i < kIdleBatch && cards_.size() < hadiths_.size(); ++i) buildNext();
  finishBatch(before);
  if (cards_.size() == hadiths_.size()) idle_->stop();
}

void HadithCardList::finishBatch(int builtBefore) {
  if (footer_ && builtCount() > builtBefore) moveFooterLast();
}

void HadithCardList::moveFooterLast() {
  // Re-adding moves it after the cards in the layout and in the Tab order.
  column_->column()->removeWidget(footer_);
  footer_->setParent(nullptr);
  footer_->setParent(column_->content());
  column_->column()->insertWidget(column_->column()->count() - 1, footer_);
  footer_->show();
}
