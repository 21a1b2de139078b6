/*
 * Draws a custom rounded button. Chip paints its own fill, hover and press overlays, border, an
 * optional leading glyph and a ShapedLine label, and sizes itself from that label. The shaped
 * label is cached in mutable members and rebuilt only when the text or the theme font changes, so
 * sizeHint and paintEvent share one shaping. ChoiceChip makes the chip checkable: a checked chip
 * shows a tinted fill and the check glyph, and it can be set so a click never unchecks it.
 */
#include "ui/widgets/chip.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "ui/ui_theme.h"

namespace {
constexpr int kHeight = 34;
constexpr int kPadding = 14;
constexpr int kGlyphSize = 18;
constexpr int kGap = 6;
// Width is 2 × padding + label + (glyph + gap when a glyph shows): a 40 px label gives 68 px, or
// 92 px with a glyph, always 34 high.
constexpr qreal kRadius = 8;
}  // namespace

Chip::Chip(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The label font comes from UiTheme::font, so a theme change can alter the width as well as the
  // colours.
  UiTheme::onChanged(this, [this] { updateGeometry(); update(); });
}

void Chip::setGlyph(IconGlyph glyph) {
  glyph_ = glyph;
  hasGlyph_ = true;
  updateGeometry();
  update();
}

void Chip::setLabelStyle(qreal pixelSize, bool bold) {
  labelSize_ = pixelSize;
  labelBold_ = bold;
  updateGeometry();
  update();
}

QSize Chip::sizeHint() const {
  // A checked checkable chip draws the check glyph even without setGlyph, so its width must
  // include the glyph too.
  const bool showsGlyph = hasGlyph_ || (isCheckable() && isChecked());
  // qCeil keeps a fractional label width from being truncated and clipped.
  const int label = qCeil(shapedLabel().width());
  return {kPadding * 2 + label + (showsGlyph ? kGlyphSize + kGap : 0), kHeight};
}

const ShapedLine& Chip::shapedLabel() const {
  const QFont font = UiTheme::font(labelSize_, labelBold_);
  // Reshapes only when the text or the resolved font differs from the cached pair.
  if (labelText_ != text() || labelFont_ != font) {
    labelText_ = text();
    labelFont_ = font;
    label_ = ShapedLine(labelText_, labelFont_);
  }
  return label_;
}

void Chip::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1 px stroke on pixel centres, inside the widget's edge.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(r, kRadius, kRadius);
  const bool selected = isCheckable() && isChecked();
  p.fillPath(path, selected ? UiTheme::withAlpha(c.primary, c.dark ? 0.28 : 0.16) : c.surface);
  if (isDown()) p.fillPath(path, c.pressOverlay);
  else if (hovered_) p.fillPath(path, c.hoverOverlay);
  // A selected chip has no visible border; focus widens it to 1.8 px in the primary colour.
  p.setPen(QPen(selected ? Qt::transparent : (hasFocus() ? c.primary : c.lines), hasFocus() ? 1.8 : 1.0));
  p.drawPath(path);

  // Content laid out from the start side: [glyph] label.
  QRect content = rect().adjusted(kPadding, 0, -kPadding, 0);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const bool showsGlyph = hasGlyph_ || selected;
  if (showsGlyph) {
    // In right-to-left the glyph sits at the right end; the +1 is needed because QRect::right() is
    // left + width − 1.
    const int x = rtl ? content.right() - kGlyphSize + 1 : content.left();
    p.setPen(c.primary);
    Icons::draw(p, QRect(x, (height() - kGlyphSize) / 2, kGlyphSize, kGlyphSize), selected ? IconGlyph::check : glyph_,
                kGlyphSize);
    // The label area loses glyph + gap on the glyph's side only.
    content = rtl ? content.adjusted(0, 0, -(kGlyphSize + kGap), 0) : content.adjusted(kGlyphSize + kGap, 0, 0, 0);
  }
  p.setPen(isEnabled() ? c.text : UiTheme::withAlpha(c.text, 0.38));
  const ShapedLine& label = shapedLabel();
  label.draw(p, QPointF(content.left() + (content.width() - label.width()) / 2, (height() - label.height()) / 2));
}

void Chip::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void Chip::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

ChoiceChip::ChoiceChip(const QString& text, QWidget* parent) : Chip(text, parent) {
  setCheckable(true);
  // Checking shows or hides the check glyph, which changes the width given by sizeHint.
  connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
}

void ChoiceChip::setStaysSelectedOnClick(bool stays) { staysSelected_ = stays; }

void ChoiceChip::nextCheckState() {
  // With staysSelected set, clicking a checked chip leaves it checked; the click itself still
  // happens.
  if (staysSelected_ && isChecked()) return;
  Chip::nextCheckState();
}

ActionChip::ActionChip(const QString& text, QWidget* parent) : Chip(text, parent) {}

void Chip::keyPressEvent(QKeyEvent* event) {
  // Enter presses it too, as it does a dialog's buttons; Space is the button's own.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    event->accept();
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}
