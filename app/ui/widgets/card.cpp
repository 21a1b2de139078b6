/*
 * A rounded panel that paints its own fill, hover and press overlays and outline, and when
 * clickable behaves as a button: a left press and release inside it emits clicked(), as do Return,
 * Enter and Space from the keyboard. The fill is the theme surface unless setFillColor gives a
 * valid colour.
 */
#include "ui/widgets/card.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/ui_theme.h"

Card::Card(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_Hover);
  UiTheme::onChanged(this, [this] { update(); });
}

void Card::setClickable(bool clickable) {
  clickable_ = clickable;
  setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // Tab focus only: a focused card then always means keyboard navigation.
  setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
  update();
}

void Card::setFillColor(const QColor& color) {
  fill_ = color;
  update();
}

void Card::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(r, kRadius, kRadius);
  // The default, invalid QColor falls back to the theme surface.
  p.fillPath(path, fill_.isValid() ? fill_ : c.surface);
  // Overlays show only on a clickable card; a press outranks hover.
  if (clickable_ && (pressed_ || hovered_)) p.fillPath(path, pressed_ ? c.pressOverlay : c.hoverOverlay);
  const bool focusRing = clickable_ && hasFocus();
  p.setPen(QPen(focusRing ? c.primary : c.lines, focusRing ? 1.8 : 1.0));
  p.drawPath(path);
}

void Card::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void Card::leaveEvent(QEvent* event) {
  hovered_ = false;
  // Leaving clears the press, so pressing, dragging out and releasing back inside emits nothing.
  pressed_ = false;
  update();
  QWidget::leaveEvent(event);
}

void Card::mousePressEvent(QMouseEvent* event) {
  // Non-clickable cards and other buttons pass the event to the base class.
  if (!clickable_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  update();
  event->accept();
}

void Card::mouseReleaseEvent(QMouseEvent* event) {
  if (!clickable_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const bool wasPressed = pressed_;
  pressed_ = false;
  update();
  event->accept();
  // Clicks only when the press began on this card and the release lands inside it.
  if (wasPressed && rect().contains(event->position().toPoint())) emit clicked();
}

void Card::keyPressEvent(QKeyEvent* event) {
  const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                        event->key() == Qt::Key_Space;
  if (clickable_ && activate && !event->isAutoRepeat()) {
    event->accept();
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}
