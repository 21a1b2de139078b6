/*
 * Draws and drives the app's navigation in one of three forms: a bottom bar that splits its width
 * evenly among destinations, or a rail 80 or 220 px wide that stacks them 56 px apart from 12 px
 * down. itemRect() gives each destination's box, which painting and itemAt() use for hover and
 * clicks. Clicks and arrow keys only emit destinationSelected(); selected_ changes only through
 * setSelectedIndex(), so the owner must call it back before the highlight moves.
 */
#include "ui/widgets/navigation_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "ui/ui_theme.h"

namespace {
constexpr int kBarHeight = 80;
constexpr int kCompactWidth = 80;
constexpr int kExtendedWidth = 220;
constexpr int kRailItemHeight = 56;
constexpr int kRailTop = 12;
constexpr int kGlyphSize = 24;
constexpr int kIndicatorHeight = 32;
constexpr int kIndicatorWidth = 56;
}  // namespace

NavigationBar::NavigationBar(Form form, const QList<NavDestination>& destinations, QWidget* parent)
    : QWidget(parent), form_(form), destinations_(destinations) {
  setMouseTracking(true);
  setFocusPolicy(Qt::TabFocus);
  if (form_ == Form::bottomBar) {
    setFixedHeight(kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    setFixedWidth(form_ == Form::compactRail ? kCompactWidth : kExtendedWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }
  UiTheme::onChanged(this, [this] { update(); });
}

void NavigationBar::setSelectedIndex(int index) {
  if (index == selected_) return;
  selected_ = index;
  update();
}

QSize NavigationBar::sizeHint() const {
  // A bottom bar asks 80 px per destination; a rail keeps its fixed width and asks 12 + 56 px per
  // item, e.g. 236 px for four.
  if (form_ == Form::bottomBar) return {kCompactWidth * int(destinations_.size()), kBarHeight};
  return {width(), kRailTop + kRailItemHeight * int(destinations_.size())};
}

QRect NavigationBar::itemRect(int index) const {
  if (form_ == Form::bottomBar) {
    // At least 1, so a bar with no destinations never divides by zero.
    const int n = qMax(1, int(destinations_.size()));
    // In right-to-left layouts visualRect mirrors the slot, so index 0 sits at the right: a width
    // of 400 with four items puts index 1 at x 200 instead of 100.
    const int left = QStyle::visualRect(layoutDirection(), rect(), QRect(index * width() / n, 0, width() / n, height())).left();
    return {left, 0, width() / n, height()};
  }
  return {0, kRailTop + index * kRailItemHeight, width(), kRailItemHeight};
}

int NavigationBar::itemAt(const QPoint& pos) const {
  for (int i = 0; i < destinations_.size(); ++i) {
    if (itemRect(i).contains(pos)) return i;
  }
  return -1;
}

void NavigationBar::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), form_ == Form::bottomBar ? c.raisedSurface : c.surface);
  if (form_ == Form::bottomBar) p.fillRect(QRect(0, 0, width(), 1), c.lines);

  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (int i = 0; i < destinations_.size(); ++i) {
    const NavDestination& d = destinations_[i];
    const bool selected = i == selected_;
    const QRect item = itemRect(i);
    const QColor fg = selected ? c.primary : c.mutedText;
    QRectF indicator;
    QRect glyphRect;
    QRect labelRect;
    int labelAlign = Qt::AlignCenter;
    if (form_ == Form::extendedRail) {
      // Extended rail: the pill is the item inset 10 px sideways and 6 px vertically (200 × 44 in
      // a 220 px rail), the glyph sits 16 px inside its leading end, and the label fills the rest:
      // x 62 to 197 left-to-right, 22 to 157 right-to-left.
      indicator = QRectF(item.adjusted(10, 6, -10, -6));
      const int glyphX = rtl ? int(indicator.right()) - 16 - kGlyphSize : int(indicator.left()) + 16;
      glyphRect = QRect(glyphX, item.center().y() - kGlyphSize / 2, kGlyphSize, kGlyphSize);
      labelRect = rtl ? QRect(int(indicator.left()) + 12, item.top(), glyphX - 12 - int(indicator.left()) - 12, item.height())
                      : QRect(glyphRect.right() + 13, item.top(), int(indicator.right()) - glyphRect.right() - 25, item.height());
      labelAlign = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    } else {
      // Other forms: a 56 × 32 pill centred on the item, 12 px from the bar's top or centred in a
      // 56 px rail row (also 12 px down), with the 24 px glyph inset 16 px and 4 px inside it.
      const int top = form_ == Form::bottomBar ? 12 : item.top() + (item.height() - kIndicatorHeight) / 2;
      indicator = QRectF(item.center().x() - kIndicatorWidth / 2.0 + 0.5, top, kIndicatorWidth, kIndicatorHeight);
      glyphRect = indicator.toRect().adjusted((kIndicatorWidth - kGlyphSize) / 2, (kIndicatorHeight - kGlyphSize) / 2,
                                              -(kIndicatorWidth - kGlyphSize) / 2, -(kIndicatorHeight - kGlyphSize) / 2);
      // Only the bottom bar gets a label, 28 px tall from 2 px below the pill (y 46 to 74). The
      // compact rail's labelRect stays null, so it draws no text.
      if (form_ == Form::bottomBar) labelRect = QRect(item.left(), int(indicator.bottom()) + 2, item.width(), 28);
    }
    QPainterPath pill;
    // A radius of half the height gives round ends. The selected pill is tinted with primary, more
    // strongly on dark themes; hover shading goes only on unselected items.
    pill.addRoundedRect(indicator, indicator.height() / 2, indicator.height() / 2);
    if (selected) p.fillPath(pill, UiTheme::withAlpha(c.primary, c.dark ? 0.24 : 0.14));
    else if (i == hovered_) p.fillPath(pill, c.hoverOverlay);
    if (hasFocus() && selected) {
      p.setPen(QPen(c.primary, 1.5));
      p.drawPath(pill);
    }
    p.setPen(fg);
    Icons::draw(p, glyphRect, selected ? d.selectedIcon : d.icon, kGlyphSize);
    if (!labelRect.isNull()) {
      p.setFont(UiTheme::font(form_ == Form::bottomBar ? 14 : 16, selected));
      p.setPen(selected ? c.text : c.mutedText);
      p.drawText(labelRect, labelAlign | Qt::TextSingleLine, d.label);
    }
  }
}

void NavigationBar::mouseMoveEvent(QMouseEvent* event) {
  const int hovered = itemAt(event->position().toPoint());
  if (hovered != hovered_) {
    hovered_ = hovered;
    setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Only the compact rail needs a tooltip, since it draws no labels.
    setToolTip(form_ == Form::compactRail && hovered >= 0 ? destinations_[hovered].label : QString());
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void NavigationBar::mouseReleaseEvent(QMouseEvent* event) {
  const int index = itemAt(event->position().toPoint());
  // Emits on a release over an item, wherever the press began; selected_ is left for the owner to
  // set.
  if (event->button() == Qt::LeftButton && index >= 0) emit destinationSelected(index);
  QWidget::mouseReleaseEvent(event);
}

void NavigationBar::leaveEvent(QEvent* event) {
  hovered_ = -1;
  update();
  QWidget::leaveEvent(event);
}

void NavigationBar::keyPressEvent(QKeyEvent* event) {
  // Arrow keys move along the bar or rail in reading order.
  const bool vertical = form_ != Form::bottomBar;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  int step = 0;
  if (vertical && event->key() == Qt::Key_Down) step = 1;
  if (vertical && event->key() == Qt::Key_Up) step = -1;
  // In right-to-left layouts index 0 is at the right, so Left moves to the next index: with 0
  // selected, Left targets 1.
  if (!vertical && event->key() == Qt::Key_Left) step = rtl ? 1 : -1;
  if (!vertical && event->key() == Qt::Key_Right) step = rtl ? -1 : 1;
  const int target = selected_ + step;
  // Other keys, and steps past either end, go to QWidget, which passes them on to the parent.
  if (step != 0 && target >= 0 && target < destinations_.size()) {
    emit destinationSelected(target);
    return;
  }
  QWidget::keyPressEvent(event);
}
