/*
 * Decides on each call whether its own WrappedParagraph or QLabel measures and paints the text.
 * paragraph() hands out the cached paragraph only for plain, unselectable, unframed, unjustified
 * word-wrapped text that the paragraph can wrap. sizeHint, minimumSizeHint, heightForWidth and
 * paintEvent each ask it first and otherwise defer to QLabel. On QLabel's path, heights already
 * measured are kept per width until the text, font, margins or indent change.
 */
#include "ui/widgets/wrapping_label.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

const WrappedParagraph* WrappingLabel::paragraph() const {
  const QString current = text();
  const bool selectable = textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  const bool mnemonic = buddy() && current.contains(u'&');
  const bool justified = alignment() & Qt::AlignJustify;
  // Any of these features is handled only by QLabel's own layout, so the text goes to QLabel
  // whatever its direction.
  if (textFormat() != Qt::PlainText || selectable || mnemonic || justified || frameWidth() != 0 || !wordWrap()) {
    return nullptr;
  }
  // Shaping is the costly step, so it runs again only when the text or font differs from the
  // cached paragraph's.
  if (!paragraph_ || paragraph_->text() != current || paragraph_->font() != font()) paragraph_.emplace(current, font());
  // A text the paragraph cannot wrap stays cached too, so repeated calls don't reshape it but keep
  // returning null.
  return paragraph_->wraps() ? &*paragraph_ : nullptr;
}

// A right-to-left text's alignment as drawn: leading is right.
Qt::Alignment WrappingLabel::visualAlignment() const { return QStyle::visualAlignment(Qt::RightToLeft, alignment()); }

// The size QLabel gives its text at width; -1 asks for the size hint, which
// tries narrower widths while the text stays short.
QSize WrappingLabel::sizeForWidth(const WrappedParagraph& paragraph, int width) const {
  if (minimumWidth() > 0) width = std::max(width, minimumWidth());
  const QMargins contents = contentsMargins();
  int hextra = 2 * margin();
  int vextra = hextra;
  if (indent() > 0) {
    const Qt::Alignment align = visualAlignment();
    if (align & (Qt::AlignLeft | Qt::AlignRight)) hextra += indent();
    if (align & (Qt::AlignTop | Qt::AlignBottom)) vextra += indent();
  }
  const bool tryWidths = width < 0;
  const QFontMetrics metrics = fontMetrics();
  // For the size hint, start at 80 average characters, capped at the maximum width; with a 7-pixel
  // average that is 560.
  if (tryWidths) width = std::min(metrics.averageCharWidth() * 80, maximumSize().width());
  width -= hextra + contents.left() + contents.right();
  const auto box = [&paragraph](int w) {
    // Taking off margins and indent can leave a negative width, which is clamped to zero here.
    const QSizeF size = paragraph.boundingSize(std::max(w, 0));
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
  };
  QSize text = box(width);
  // The hint narrows while the text stays short: at 560, under four lines wider than 280 retries
  // at 280, then under two lines wider than 140 retries at 140.
  if (tryWidths && text.height() < 4 * metrics.lineSpacing() && text.width() > width / 2) text = box(width / 2);
  if (tryWidths && text.height() < 2 * metrics.lineSpacing() && text.width() > width / 4) text = box(width / 4);
  const QSize withMargins(text.width() + hextra + contents.left() + contents.right(),
                          text.height() + vextra + contents.top() + contents.bottom());
  return withMargins.expandedTo(minimumSize());
}

QSize WrappingLabel::sizeHint() const {
  const WrappedParagraph* shaped = paragraph();
  return shaped ? sizeForWidth(*shaped, -1) : QLabel::sizeHint();
}

QSize WrappingLabel::minimumSizeHint() const {
  const WrappedParagraph* shaped = paragraph();
  if (!shaped) return QLabel::minimumSizeHint();
  const QSize hint = sizeForWidth(*shaped, -1);
  const int oneLine = sizeForWidth(*shaped, QWIDGETSIZE_MAX).height();
  // At width 0 each word takes a line of its own, so the minimum width is the widest word's.
  return {sizeForWidth(*shaped, 0).width(), std::min(oneLine, hint.height())};
}

int WrappingLabel::heightForWidth(int width) const {
  const WrappedParagraph* shaped = paragraph();
  return shaped ? sizeForWidth(*shaped, width).height() : labelHeightForWidth(width);
}

int WrappingLabel::labelHeightForWidth(int width) const {
  const Shape now{text(), font(), contentsMargins(), margin(), indent()};
  if (!(now == shape_)) {
    shape_ = now;
    heights_.clear();
  }
  for (const auto& [measured, height] : heights_) {
    if (measured == width) return height;
  }
  const int height = QLabel::heightForWidth(width);
  // Drops the oldest width so at most four are remembered.
  if (heights_.size() == 4) heights_.remove(0);  // a few widths are live at a time
  heights_.append({width, height});
  return height;
}

void WrappingLabel::paintEvent(QPaintEvent* event) {
  const WrappedParagraph* shaped = paragraph();
  if (!shaped) return QLabel::paintEvent(event);
  const Qt::Alignment align = visualAlignment();
  // The area mirrors sizeForWidth: margin on every side, indent only on the sides the visual
  // alignment names.
  QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  if (indent() > 0) {
    if (align & Qt::AlignLeft) area.setLeft(area.left() + indent());
    if (align & Qt::AlignRight) area.setRight(area.right() - indent());
    if (align & Qt::AlignTop) area.setTop(area.top() + indent());
    if (align & Qt::AlignBottom) area.setBottom(area.bottom() - indent());
  }
  const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                     : isActiveWindow() ? QPalette::Active
                                                        : QPalette::Inactive;
  QPainter painter(this);
  painter.setPen(palette().color(group, foregroundRole()));
  shaped->draw(painter, area, align);
}
