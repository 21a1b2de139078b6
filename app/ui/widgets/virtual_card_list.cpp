#include "ui/widgets/virtual_card_list.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QHash>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "ui/widgets/centered_column.h"

namespace {

constexpr int kMargin = 16;
constexpr int kGap = 12;
constexpr int kFallbackHeight = 240;  // a card's height before any was measured
constexpr int kMaxFillPasses = 4;

// The widgets of a card that Tab stops at, the card first.
QList<QWidget*> tabStopsOf(QWidget* widget) {
  QList<QWidget*> stops;
  if (widget->focusPolicy() & Qt::TabFocus) stops.append(widget);
  for (QWidget* child : widget->findChildren<QWidget*>()) {
    if (child->focusPolicy() & Qt::TabFocus) stops.append(child);
  }
  return stops;
}

// Least-squares line through (weight, height) points, for rows not measured yet.
class HeightFit {
 public:
  void add(double weight, int height) {
    ++n_;
    sw_ += weight;
    sh_ += height;
    sww_ += weight * weight;
    swh_ += weight * height;
  }
  int at(double weight) const {
    if (n_ == 0) return kFallbackHeight;
    const double meanHeight = sh_ / n_;
    const double spread = sww_ - sw_ * sw_ / n_;
    if (n_ < 2 || spread <= 1e-9) return int(meanHeight);
    const double slope = std::max(0.0, (swh_ - sw_ * sh_ / n_) / spread);
    const double value = meanHeight + slope * (weight - sw_ / n_);
    return std::max(1, int(value));
  }

 private:
  int n_ = 0;
  double sw_ = 0, sh_ = 0, sww_ = 0, swh_ = 0;
};

}  // namespace

VirtualCardList::VirtualCardList(CardFactory factory, QWidget* parent)
    : QAbstractScrollArea(parent), factory_(std::move(factory)), readingWidth_(CenteredColumn::kReadingWidth) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAutoFillBackground(false);
  // Opaque in the page's colour (the palette's window colour follows the
  // theme), so that a scroll step moves what is painted and repaints only the
  // strip that comes into view. A scroll area's viewport takes the Base role
  // (the card surface); the Window role also makes the labels of the cards
  // inherit WindowText, the role their colours are set on.
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(20);
  measuredWidth_ = columnWidth();
  ahead_ = new QTimer(this);
  ahead_->setSingleShot(true);
  ahead_->setInterval(0);
  connect(ahead_, &QTimer::timeout, this, &VirtualCardList::buildAhead);
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget*, QWidget* now) { bringFocusIntoView(now); });
}

VirtualCardList::~VirtualCardList() {
  // The cards die after this object's members, and may move the focus as they go.
  disconnect(focusWatch_);
}

void VirtualCardList::reset(const QList<qint64>& keys) {
  discardAll();
  rows_.assign(size_t(keys.size()), Row{});
  for (qsizetype i = 0; i < keys.size(); ++i) rows_[size_t(i)].key = keys[i];
  setScrollValue(0);
  relayout();
}

void VirtualCardList::update(const QList<qint64>& keys) {
  adopt(keys);
  relayout();
}

void VirtualCardList::replace(const QList<qint64>& keys) {
  adopt(keys);
  setScrollValue(0);
  relayout();
}

void VirtualCardList::adopt(const QList<qint64>& keys) {
  QHash<qint64, int> oldRowOfKey;
  for (size_t i = 0; i < rows_.size(); ++i) oldRowOfKey.insert(rows_[i].key, int(i));
  std::vector<Row> rows(size_t(keys.size()));
  std::map<int, QWidget*> live;
  for (qsizetype i = 0; i < keys.size(); ++i) {
    rows[size_t(i)].key = keys[i];
    const int old = oldRowOfKey.value(keys[i], -1);
    if (old < 0) continue;
    rows[size_t(i)] = rows_[size_t(old)];
    const auto card = live_.find(old);
    if (card != live_.end()) {
      live.emplace(int(i), card->second);
      live_.erase(card);
    }
  }
  for (const auto& [row, card] : live_) discard(card);
  live_ = std::move(live);
  rows_ = std::move(rows);
  tabChainStale_ = true;
}

void VirtualCardList::grow(const QList<qint64>& keys) {
  for (qint64 key : keys) rows_.push_back(Row{key, 0, false});
  relayout();
}

void VirtualCardList::setFooter(QWidget* footer) {
  if (footer_ == footer) return;
  if (footer_) {
    footer_->hide();
    footer_->deleteLater();  // it may be the button whose click removes it
  }
  footer_ = footer;
  if (footer_) {
    footer_->setParent(viewport());
    footer_->show();
  }
  tabChainStale_ = true;
  relayout();
}

void VirtualCardList::setHeader(QWidget* header) {
  if (header_ == header) return;
  if (header_) {
    header_->hide();
    header_->deleteLater();
  }
  header_ = header;
  if (header_) {
    header_->setParent(viewport());
    header_->show();
  }
  tabChainStale_ = true;
  relayout();
}

QList<QWidget*> VirtualCardList::liveCards() const {
  QList<QWidget*> cards;
  for (const auto& [row, card] : live_) cards.append(card);
  return cards;
}

QWidget* VirtualCardList::cardAt(int row) {
  if (row < 0 || row >= count()) return nullptr;
  scrollToRow(row);
  const auto card = live_.find(row);
  return card == live_.end() ? nullptr : card->second;
}

int VirtualCardList::rowOf(const QWidget* card) const {
  for (const auto& [row, live] : live_) {
    if (live == card) return row;
  }
  return -1;
}

void VirtualCardList::scrollToRow(int row) {
  // Twice: the first pass may build the card and learn its real height.
  for (int pass = 0; pass < 2; ++pass) {
    computeOffsets();
    const int value = verticalScrollBar()->value();
    const int height = viewport()->height();
    // The card with the list's margin around it, its top first when it is taller than the view.
    const int top = rowTop(row) - kMargin;
    const int bottom = rowBottom(row) + kMargin;
    if (top < value || bottom - value > height) setScrollValue(top < value || bottom - height > top ? top : bottom - height);
    relayout();
  }
}

void VirtualCardList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void VirtualCardList::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  relayout();
}

void VirtualCardList::scrollContentsBy(int, int dy) {
  if (relayingOut_) return;  // the relayout places every card itself
  viewport()->scroll(0, dy);  // moves the cards and keeps what was painted
  relayout();
}

bool VirtualCardList::viewportEvent(QEvent* event) {
  // A card asks for a new height (its text, font or sanad changed).
  if (event->type() == QEvent::LayoutRequest) relayout();
  return QAbstractScrollArea::viewportEvent(event);
}

bool VirtualCardList::focusNextPrevChild(bool next) {
  // Not the first card alive, which may be one built ahead above the view.
  if (next && hasFocus()) {
    const int row = topCardInView().first;
    const QList<QWidget*> stops = row >= 0 ? tabStopsOf(live_.at(row)) : QList<QWidget*>();
    if (!stops.isEmpty()) {
      stops.first()->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void VirtualCardList::discardAll() {
  for (const auto& [row, card] : live_) discard(card);
  live_.clear();
}

void VirtualCardList::discard(QWidget* card) {
  card->hide();
  card->deleteLater();  // its own click may be what removed it
}

void VirtualCardList::relayout() {
  if (relayingOut_) return;
  relayingOut_ = true;
  const int width = columnWidth();
  if (width != measuredWidth_) {
    measuredWidth_ = width;
    for (Row& row : rows_) row.measured = false;
  }
  // The card at the top of the view stays where the reader sees it while
  // heights are learnt.
  computeOffsets();
  const int value = verticalScrollBar()->value();
  auto [anchor, anchorShift] = topCardInView();
  if (anchor < 0 && !rows_.empty()) {
    anchor = rowAt(value);
    anchorShift = rowTop(anchor) - value;
  }
  for (int pass = 0; pass < kMaxFillPasses; ++pass) {
    if (measureLive()) {
      // A card already measured changed height, so the others may have too.
      for (size_t row = 0; row < rows_.size(); ++row) {
        if (!live_.count(int(row))) rows_[row].measured = false;
      }
    }
    computeOffsets();
    if (anchor >= 0 && value > 0) setScrollValue(rowTop(anchor) - anchorShift);
    updateScrollRange();
    if (!fillRange()) break;
  }
  dropOutOfRange();
  place();
  if (tabChainStale_) orderTabChain();
  relayingOut_ = false;
  if (nextRowAhead() >= 0) ahead_->start();
}

std::pair<int, int> VirtualCardList::topCardInView() const {
  for (const auto& [row, card] : live_) {
    if (card->geometry().bottom() >= 0) return {row, card->y()};
  }
  return {-1, 0};
}

std::pair<int, int> VirtualCardList::rowsWithin(int margin) const {
  const int value = verticalScrollBar()->value();
  return {rowAt(value - margin), rowAt(value + viewport()->height() + margin)};
}

int VirtualCardList::screen() const { return std::max(viewport()->height(), 200); }

bool VirtualCardList::fillRange() {
  if (rows_.empty()) return false;
  // What is in view now; the rest of the reach is built while idle.
  const auto [first, last] = rowsWithin(0);
  bool built = false;
  for (int row = first; row <= last; ++row) {
    if (!live_.count(row)) {
      build(row);
      built = true;
    }
  }
  for (int row : std::exchange(extraRows_, {})) {
    if (row >= 0 && row < count() && !live_.count(row)) {
      build(row);
      built = true;
    }
  }
  if (built) {
    tabChainStale_ = true;
    computeOffsets();
  }
  return built;
}

void VirtualCardList::build(int row) {
  QWidget* card = factory_(row);
  card->setParent(viewport());
  card->setGeometry(columnLeft(), rowTop(row) - verticalScrollBar()->value(), measuredWidth_,
                    rows_[size_t(row)].height);
  card->show();
  rows_[size_t(row)].height = measure(card);
  rows_[size_t(row)].measured = true;
  live_.emplace(row, card);
}

int VirtualCardList::nextRowAhead() const {
  // The missing row nearest the view within a screen of it, below first.
  if (rows_.empty()) return -1;
  const auto [first, last] = rowsWithin(0);
  const auto [reachFirst, reachLast] = rowsWithin(screen());
  for (int distance = 1; first - distance >= reachFirst || last + distance <= reachLast; ++distance) {
    if (last + distance <= reachLast && !live_.count(last + distance)) return last + distance;
    if (first - distance >= reachFirst && !live_.count(first - distance)) return first - distance;
  }
  return -1;
}

void VirtualCardList::buildAhead() {
  const int row = nextRowAhead();
  if (row < 0) return;
  extraRows_ = {row};
  relayout();  // builds it with the view held in place
}

void VirtualCardList::dropOutOfRange() {
  // Half a screen beyond the reach built ahead, so scrolling to and fro keeps its cards.
  const auto [first, last] = rows_.empty() ? std::pair{0, -1} : rowsWithin(screen() * 3 / 2);
  const int focused = rowContaining(QApplication::focusWidget());
  for (auto it = live_.begin(); it != live_.end();) {
    if ((it->first < first || it->first > last) && it->first != focused) {
      discard(it->second);
      it = live_.erase(it);
    } else {
      ++it;
    }
  }
}

bool VirtualCardList::measureLive() {
  bool remeasured = false;
  for (const auto& [row, card] : live_) {
    Row& r = rows_[size_t(row)];
    const int height = measure(card);
    if (r.measured && height != r.height) remeasured = true;
    r.height = height;
    r.measured = true;
  }
  return remeasured;
}

int VirtualCardList::measure(QWidget* card) const {
  return card->hasHeightForWidth() ? card->heightForWidth(measuredWidth_) : card->sizeHint().height();
}

void VirtualCardList::computeOffsets() {
  HeightFit fit;
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].measured) fit.add(weight_ ? weight_(int(row)) : 0.0, rows_[row].height);
  }
  offsets_.resize(rows_.size());
  int y = kMargin + (header_ ? headerHeight() + kGap : 0);
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (!rows_[row].measured) rows_[row].height = fit.at(weight_ ? weight_(int(row)) : 0.0);
    offsets_[row] = y;
    y += rows_[row].height + kGap;
  }
  if (footer_) y += footerHeight() + kGap;
  contentHeight_ = y - kGap + kMargin;
}

int VirtualCardList::rowAt(int y) const {
  const auto after = std::upper_bound(offsets_.begin(), offsets_.end(), y);
  return std::max(0, int(after - offsets_.begin()) - 1);
}

void VirtualCardList::setReadingWidth(int width) {
  readingWidth_ = width;
  relayout();
}

int VirtualCardList::columnWidth() const {
  const int available = viewport()->width() > 0 ? viewport()->width() : readingWidth_;
  return std::min(available, readingWidth_) - 2 * kMargin;
}

int VirtualCardList::columnLeft() const { return (viewport()->width() - measuredWidth_) / 2; }

int VirtualCardList::headerHeight() const {
  const int forWidth = header_->hasHeightForWidth() ? header_->heightForWidth(measuredWidth_) : -1;
  return forWidth >= 0 ? forWidth : header_->sizeHint().height();
}

int VirtualCardList::footerHeight() const { return footer_->sizeHint().height(); }

void VirtualCardList::place() {
  const int value = verticalScrollBar()->value();
  const int left = columnLeft();
  if (header_) header_->setGeometry(left, kMargin - value, measuredWidth_, headerHeight());
  for (const auto& [row, card] : live_) {
    card->setGeometry(left, rowTop(row) - value, measuredWidth_, rows_[size_t(row)].height);
  }
  if (footer_) {
    const int height = footerHeight();
    footer_->setGeometry(left, contentHeight_ - kMargin - height - value, measuredWidth_, height);
  }
}

void VirtualCardList::orderTabChain() {
  tabChainStale_ = false;
  QList<QWidget*> stops{this};
  if (header_) stops.append(tabStopsOf(header_));
  for (const auto& [row, card] : live_) stops.append(tabStopsOf(card));
  if (footer_) stops.append(tabStopsOf(footer_));
  for (qsizetype i = 0; i + 1 < stops.size(); ++i) QWidget::setTabOrder(stops[i], stops[i + 1]);
}

int VirtualCardList::rowContaining(QWidget* widget) const {
  while (widget && widget->parentWidget() != viewport()) widget = widget->parentWidget();
  return widget ? rowOf(widget) : -1;
}

void VirtualCardList::bringFocusIntoView(QWidget* now) {
  // Only for the keyboard: a click must not move what is under the pointer.
  if (!now || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  const int row = rowContaining(now);
  if (row < 0) return;
  // Its neighbours at once too, so that the next Tab finds them in the chain.
  extraRows_ = {row - 1, row + 1};
  scrollToRow(row);
}

void VirtualCardList::setScrollValue(int value) {
  updateScrollRange();
  verticalScrollBar()->setValue(value);
}

void VirtualCardList::updateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  const int height = viewport()->height();
  bar->setPageStep(height);
  bar->setRange(0, std::max(0, contentHeight_ - height));
}
