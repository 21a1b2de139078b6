/*
 * Implements a circular icon button drawn by hand. The glyph comes from Icons::draw at glyphSize_,
 * with a press, hover or focus circle behind it and an optional count bubble in the error colour.
 * Every setter ends in update(), and setGlyphSize() also calls updateGeometry(), since sizeHint()
 * is the glyph plus 8 px of padding on each side. Theme changes trigger a repaint too.
 */
#include "ui/widgets/icon_button.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/ui_theme.h"

namespace {
constexpr int kPadding = 8;
constexpr int kBadgeHeight = 16;
constexpr int kBadgeTextSize = 11;
}  // namespace

IconButton::IconButton(IconGlyph glyph, const QString& toolTip, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph) {
  setToolTip(toolTip);
  setAccessibleName(toolTip);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  UiTheme::onChanged(this, [this] { update(); });
}

void IconButton::setGlyph(IconGlyph glyph) {
  glyph_ = glyph;
  update();
}

void IconButton::setIconColor(const QColor& color) {
  color_ = color;
  update();
}

void IconButton::setGlyphSize(int size) {
  glyphSize_ = size;
  updateGeometry();
  update();
}

void IconButton::setBadgeCount(int count) {
  // Negative counts are stored as 0, which hides the bubble.
  badgeCount_ = qMax(0, count);
  update();
}

QString IconButton::badgeLabel() const {
  return badgeCount_ > 999 ? QStringLiteral("999+") : QString::number(badgeCount_);
}

QFont IconButton::badgeFont() {
  QFont f = UiTheme::font(kBadgeTextSize, true);
  f.setFamily(QStringLiteral("DejaVu Sans"));  // compact digits; Amiri's line is too tall for a bubble
  return f;
}

QRectF IconButton::badgeRect() const {
  if (badgeCount_ <= 0) return {};
  // The bubble is the label width plus 8 px, but never narrower than it is tall.
  const qreal w = qMax(kBadgeHeight, QFontMetrics(badgeFont()).horizontalAdvance(badgeLabel()) + 8);
  // On the icon's upper end corner, as reading order expects.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const QPointF iconCorner(rtl ? (width() - glyphSize_) / 2.0 + 2 : (width() + glyphSize_) / 2.0 - 2,
                           (height() - glyphSize_) / 2.0 + 2);
  const qreal x = rtl ? iconCorner.x() - w + 4 : iconCorner.x() - 4;
  // A wide count ("999+") would reach past the button, where the window's
  // edge may cut it off: it slides back over the icon instead.
  return {qBound(0.0, x, qMax(0.0, width() - w)), qMax(0.0, iconCorner.y() - kBadgeHeight / 2.0 - 2), w,
          qreal(kBadgeHeight)};
}

QSize IconButton::sizeHint() const { return {glyphSize_ + kPadding * 2, glyphSize_ + kPadding * 2}; }

void IconButton::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int side = qMin(width(), height());
  const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  // Pressing wins over hover and focus, and the pressed circle drops the focus ring.
  if (isDown()) {
    p.setPen(Qt::NoPen);
    p.setBrush(c.pressOverlay);
    p.drawEllipse(circle);
  } else if (hovered_ || hasFocus()) {
    p.setPen(hasFocus() ? QPen(c.primary, 1.5) : Qt::NoPen);
    p.setBrush(c.hoverOverlay);
    p.drawEllipse(circle.adjusted(1, 1, -1, -1));
  }
  // A disabled button keeps its colour at 38% opacity.
  QColor fg = color_.isValid() ? color_ : c.text;
  if (!isEnabled()) fg = UiTheme::withAlpha(fg, 0.38);
  p.setPen(fg);
  Icons::draw(p, rect(), glyph_, glyphSize_);

  if (badgeCount_ <= 0) return;
  const QRectF bubble = badgeRect();
  p.setPen(Qt::NoPen);
  p.setBrush(c.error);
  p.drawRoundedRect(bubble, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
  p.setFont(badgeFont());
  p.setPen(c.onError);
  p.drawText(bubble, Qt::AlignCenter, badgeLabel());
}

void IconButton::enterEvent(QEnterEvent* event) {
  // paintEvent() reads hovered_ for the hover circle, so the flag is set here and a repaint is
  // requested.
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}
