/*
 * Paints the kit's stadium buttons by hand on QAbstractButton. sizeHint() measures the bold label
 * plus the optional glyph. paintEvent() draws the fill, the hover or press overlay, the outline or
 * focus ring, then centres glyph and label together as one block. Hover is tracked through enter
 * and leave events, colours and font are read from UiTheme at each paint, and a theme change
 * redoes geometry and paint.
 */
#include "ui/widgets/button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/ui_theme.h"

namespace {
constexpr int kHeight = 40;
constexpr int kPadding = 24;
constexpr int kPaddingWithGlyph = 18;
constexpr int kGlyphSize = 18;
constexpr int kGap = 8;
constexpr int kLabelSize = 15;
}  // namespace

KitButton::KitButton(Variant variant, const QString& text, QWidget* parent)
    : QAbstractButton(parent), variant_(variant) {
  setText(text);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Fixed on both axes, so layouts keep the button at its size hint.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  UiTheme::onChanged(this, [this] { updateGeometry(); update(); });
}

void KitButton::setGlyph(IconGlyph glyph) {
  glyph_ = glyph;
  hasGlyph_ = true;
  // A glyph widens the size hint, so the layout must ask again.
  updateGeometry();
  update();
}

QSize KitButton::sizeHint() const {
  const QFontMetrics fm(UiTheme::font(kLabelSize, true));
  const int padding = hasGlyph_ ? kPaddingWithGlyph : kPadding;
  // A 60-wide label with a glyph gives 18 * 2 + 60 + 18 + 8 = 122 by 40.
  return {padding * 2 + fm.horizontalAdvance(text()) + (hasGlyph_ ? kGlyphSize + kGap : 0), kHeight};
}

void KitButton::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts a one-pixel outline on pixel centres so it is drawn sharp.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // A radius of half the height makes both ends full semicircles.
  const qreal radius = r.height() / 2;
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  const bool filled = variant_ == Variant::filled;
  QColor fg = filled ? c.onPrimary : c.primary;
  if (!isEnabled()) fg = UiTheme::withAlpha(c.text, 0.38);

  if (filled) p.fillPath(path, isEnabled() ? c.primary : UiTheme::withAlpha(c.text, 0.12));
  const QColor overlay = filled ? UiTheme::withAlpha(c.onPrimary, isDown() ? 0.16 : 0.08)
                                : UiTheme::withAlpha(c.primary, isDown() ? 0.14 : 0.07);
  // Disabled buttons show no hover or press overlay.
  if (isEnabled() && (isDown() || hovered_)) p.fillPath(path, overlay);
  // An outlined button always has an outline; a filled one only while focused, as the focus ring.
  if (!filled || hasFocus()) {
    p.setPen(QPen(hasFocus() ? (filled ? c.text : c.primary) : c.lines, hasFocus() ? 1.8 : 1.0));
    p.drawPath(path);
  }

  const QFont font = UiTheme::font(kLabelSize, true);
  const int labelWidth = QFontMetrics(font).horizontalAdvance(text());
  const int contentWidth = labelWidth + (hasGlyph_ ? kGlyphSize + kGap : 0);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // With width 122 and content 86, the block starts at x = 18.
  int x = (width() - contentWidth) / 2;  // content start on the left edge
  QRect labelRect(x, 0, labelWidth, height());
  if (hasGlyph_) {
    // The icon leads: on the right in right-to-left.
    const int glyphX = rtl ? x + contentWidth - kGlyphSize : x;
    // Right to left, the label takes the block's left part and the glyph its right end at x +
    // contentWidth - 18.
    labelRect.moveLeft(rtl ? x : x + kGlyphSize + kGap);
    p.setPen(fg);
    Icons::draw(p, QRect(glyphX, (height() - kGlyphSize) / 2, kGlyphSize, kGlyphSize), glyph_, kGlyphSize);
  }
  p.setFont(font);
  p.setPen(fg);
  p.drawText(labelRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void KitButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void KitButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void KitButton::keyPressEvent(QKeyEvent* event) {
  // Enter presses it too, as it does a dialog's buttons; Space is the button's own.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    event->accept();
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}
