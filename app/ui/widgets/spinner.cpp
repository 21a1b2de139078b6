/*
 * Draws an indeterminate spinner: a faint full ring plus a 100-degree arc in the primary colour.
 * The arc's position follows a looping 0–360 animation lasting 1.2 s per turn, each value change
 * repaints, and the animation runs only while the widget is shown.
 */
#include "ui/widgets/spinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui/ui_theme.h"

Spinner::Spinner(int diameter, QWidget* parent) : QWidget(parent) {
  setFixedSize(diameter, diameter);
  rotation_ = new QVariantAnimation(this);
  rotation_->setStartValue(0.0);
  rotation_->setEndValue(360.0);
  rotation_->setDuration(1200);
  rotation_->setLoopCount(-1);
  connect(rotation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Spinner::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal stroke = width() / 10.0;
  const QRectF r = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
  p.setPen(QPen(UiTheme::withAlpha(c.primary, 0.15), stroke));
  p.drawEllipse(r);
  p.setPen(QPen(c.primary, stroke, Qt::SolidLine, Qt::RoundCap));
  const qreal angle = rotation_->currentValue().toReal();
  // QPainter angles are in sixteenths of a degree, counter-clockwise from three o'clock, so a
  // negative span sweeps clockwise; angle 0 starts at twelve o'clock.
  p.drawArc(r, int((90 - angle) * 16), int(-100 * 16));
}

void Spinner::showEvent(QShowEvent* event) {
  rotation_->start();
  QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event) {
  rotation_->stop();
  QWidget::hideEvent(event);
}
