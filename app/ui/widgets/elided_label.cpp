/*
 * Draws one line of text that is cut with an ellipsis at the current width. shownText does the
 * cutting inside the contents margins, and paintEvent draws the result on the start side of the
 * layout direction. The size hint asks for the full text width, while the minimum width is only
 * the margins, so a layout may squeeze it down completely.
 */
#include "ui/widgets/elided_label.h"

#include <QPainter>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The accessible name is the whole text, even when the drawn text is cut.
  setAccessibleName(text);
}

void ElidedLabel::setText(const QString& text) {
  text_ = text;
  setAccessibleName(text);
  updateGeometry();
  update();
}

QString ElidedLabel::shownText() const {
  const QMargins m = contentsMargins();
  // Recomputed on every call, so the cut follows each resize.
  return fontMetrics().elidedText(text_, Qt::ElideRight, width() - m.left() - m.right());
}

QSize ElidedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(text_) + m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  return {m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  // The side is picked from the layout direction so the text starts at the reading edge.
  const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
  painter.drawText(contentsRect(), Qt::AlignVCenter | side | Qt::TextSingleLine, shownText());
}
