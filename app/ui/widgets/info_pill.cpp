/*
 * Implements a rounded label whose size hint is the text width plus 10 px of padding on each side,
 * with 20 px more when a glyph is set. Each setter that can change the measured size calls
 * updateGeometry() as well as update(), while setColors() only repaints. Theme changes do both,
 * since fonts come from the theme.
 */
#include "ui/widgets/info_pill.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/ui_theme.h"

namespace {
constexpr int kGlyphSize = 15;
constexpr int kPadH = 10;
constexpr int kPadV = 4;
constexpr int kGap = 5;
}  // namespace

InfoPill::InfoPill(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  UiTheme::onChanged(this, [this] { updateGeometry(); update(); });
}

void InfoPill::setText(const QString& text) {
  text_ = text;
  updateGeometry();
  update();
}

void InfoPill::setGlyph(IconGlyph glyph) {
  glyph_ = glyph;
  hasGlyph_ = true;
  updateGeometry();
  update();
}

void InfoPill::setColors(const QColor& fill, const QColor& foreground, const QColor& border) {
  fill_ = fill;
  foreground_ = foreground;
  border_ = border;
  update();
}

void InfoPill::setBold(bool bold) {
  bold_ = bold;
  updateGeometry();
  update();
}

void InfoPill::setTextSize(qreal pixelSize) {
  textSize_ = pixelSize;
  updateGeometry();
  update();
}

void InfoPill::setElidable(bool elidable) {
  elidable_ = elidable;
  // Maximum lets a layout shrink the pill below its size hint, down to minimumSizeHint().
  setSizePolicy(elidable ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Fixed);
  updateGeometry();
}

QSize InfoPill::minimumSizeHint() const {
  const QSize full = sizeHint();
  // An elidable pill may shrink to its padding plus three times its height. A 26 px tall pill
  // keeps at least 98 px, or its full width if that is less.
  return elidable_ ? QSize(qMin(full.width(), kPadH * 2 + 3 * full.height()), full.height()) : full;
}

QSize InfoPill::sizeHint() const {
  const QFontMetrics fm(UiTheme::font(textSize_, bold_));
  const int width = kPadH * 2 + fm.horizontalAdvance(text_) + (hasGlyph_ ? kGlyphSize + kGap : 0);
  // The glyph's 15 px sets a floor on the height, so a small text size still leaves room for the
  // icon.
  return {width, qMax(fm.height(), kGlyphSize) + kPadV * 2};
}

void InfoPill::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = r.height() / 2;
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  p.fillPath(path, fill_.isValid() ? fill_ : c.primaryTint);
  if (border_.isValid()) {
    p.setPen(QPen(border_, 1));
    p.drawPath(path);
  }
  QRect content = rect().adjusted(kPadH, 0, -kPadH, 0);
  const QColor fg = foreground_.isValid() ? foreground_ : c.text;
  if (hasGlyph_) {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The glyph sits at the start edge: the right end of the content in right-to-left, the left
    // end otherwise. The text box then gives up the glyph's width and the gap.
    const int x = rtl ? content.right() - kGlyphSize + 1 : content.left();
    // Without an override, the glyph takes the primary colour while the text takes the theme text
    // colour.
    p.setPen(foreground_.isValid() ? foreground_ : c.primary);
    Icons::draw(p, QRect(x, (height() - kGlyphSize) / 2, kGlyphSize, kGlyphSize), glyph_, kGlyphSize);
    content = rtl ? content.adjusted(0, 0, -(kGlyphSize + kGap), 0) : content.adjusted(kGlyphSize + kGap, 0, 0, 0);
  }
  p.setFont(UiTheme::font(textSize_, bold_));
  p.setPen(fg);
  // Only a pill allowed to shrink is ever cut: elidedText measures Arabic a
  // little wider than horizontalAdvance, so it would cut pills that fit.
  const QFontMetrics fm = p.fontMetrics();
  const bool fits = fm.horizontalAdvance(text_) <= content.width();
  const QString shown = !elidable_ || fits ? text_ : fm.elidedText(text_, Qt::ElideRight, content.width());
  p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, shown);
}
