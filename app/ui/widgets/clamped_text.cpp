/*
 * Lays out a right-to-left paragraph with QTextLayout at a given width, keeping at most maxLines
 * lines and eliding the last. linesAt is the single routine behind painting, heightForWidth,
 * sizeHint, shownLines and isElided, and it redoes the layout on each call without caching. The
 * height is the line count times the pitch. Until setStyle runs, the font is default and the line
 * height 1.0.
 */
#include "ui/widgets/clamped_text.h"

#include <QPainter>
#include <QTextLayout>

ClampedText::ClampedText(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent), text_(text), maxLines_(maxLines) {
  setLayoutDirection(Qt::RightToLeft);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ClampedText::setStyle(const QFont& font, double lineHeight, const QColor& color) {
  font_ = font;
  lineHeight_ = lineHeight;
  color_ = color;
  updateGeometry();
  update();
}

// For example, a 1.65 factor on a 15 px font gives qRound(24.75) = 25 px per line.
int ClampedText::pitch() const { return qRound(lineHeight_ * QFontInfo(font_).pixelSize()); }

QStringList ClampedText::linesAt(int width, bool* elided) const {
  if (elided) *elided = false;
  QStringList lines;
  // Empty text or a non-positive width yields no lines, so heightForWidth returns 0.
  if (text_.isEmpty() || width <= 0) return lines;
  QTextLayout layout(text_, font_);
  QTextOption option(Qt::AlignRight | Qt::AlignAbsolute);
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // With maxLines_ 2, the second line (index 1) is where the rest of the text is gathered.
    if (lines.size() == maxLines_ - 1) {
      // The last allowed line takes the rest of the text, cut to fit.
      const QString rest = text_.mid(line.textStart()).simplified();
      const QString shown = QFontMetrics(font_).elidedText(rest, Qt::ElideRight, width);
      // Reports elision only when the ellipsis actually cut something.
      if (elided) *elided = shown != rest;
      lines.append(shown);
      break;
    }
    // trimmed drops the spaces left at wrap points so right alignment is exact.
    lines.append(text_.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

QStringList ClampedText::shownLines() const { return linesAt(width()); }

bool ClampedText::isElided() const {
  bool elided = false;
  linesAt(width(), &elided);
  return elided;
}

int ClampedText::heightForWidth(int width) const { return int(linesAt(width).size()) * pitch(); }

// Before the widget has a width, the height is estimated at 600 px.
QSize ClampedText::sizeHint() const { return {200, heightForWidth(width() > 0 ? width() : 600)}; }

// The real height comes from heightForWidth; the minimum only keeps a usable 50 px width.
QSize ClampedText::minimumSizeHint() const { return {50, 0}; }

void ClampedText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font_);
  p.setPen(color_);
  const int linePitch = pitch();
  const QStringList lines = linesAt(width());
  for (int i = 0; i < lines.size(); ++i) {
    // Each line is drawn in its own pitch-tall band, vertically centred there and right-aligned
    // regardless of direction.
    p.drawText(QRect(0, i * linePitch, width(), linePitch), Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute,
               lines[i]);
  }
}
