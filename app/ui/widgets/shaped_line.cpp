#include "ui/widgets/shaped_line.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

QTextLine layOutAsOneLine(QTextLayout& layout) {
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout.setTextOption(option);
  // Kept past endLayout(): the glyph runs are read from it after, and a
  // layout that dropped its glyphs would shape the text again for them.
  layout.setCacheEnabled(true);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  return line;
}

ShapedLine::ShapedLine(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  const QTextLine line = layOutAsOneLine(layout);
  if (line.isValid()) *this = ShapedLine(line, text, font);
}

ShapedLine::ShapedLine(const QTextLine& line, const QString& layoutText, const QFont& font) {
  text_ = layoutText.mid(line.textStart(), line.textLength()).trimmed();
  font_ = font;
  ascent_ = line.ascent();
  height_ = line.height();
  runs_ = line.glyphRuns();
  width_ = line.horizontalAdvance();  // the ink of a final letter may reach past it; the pen stops here
  shift_ = -line.naturalTextRect().left();
}

void ShapedLine::draw(QPainter& painter, QPointF topLeft) const {
  if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::SVG) {
    painter.setFont(font_);
    painter.drawText(topLeft + QPointF(0, ascent_), text_);
    return;
  }
  for (const QGlyphRun& run : runs_) painter.drawGlyphRun(topLeft + QPointF(shift_, 0), run);
}
