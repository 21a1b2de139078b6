#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;
class QTextLayout;
class QTextLine;

// Lays out layout's text as one right-to-left line starting at the layout's
// left edge, keeping its glyphs to be read after.
QTextLine layOutAsOneLine(QTextLayout& layout);

// One line of right-to-left text shaped once into glyphs. Drawing it needs no
// shaping, under any painter scale, so a tree keeps its texts across zooms
// and a chip its label across size queries and paints.
// An SVG file gets the words as text instead, so that they stay searchable.
class ShapedLine {
 public:
  ShapedLine() = default;
  // The text on one line, as it reads without wrapping.
  ShapedLine(const QString& text, const QFont& font);
  // A line of layoutText already laid out (positioned at the origin) by a QTextLayout.
  ShapedLine(const QTextLine& line, const QString& layoutText, const QFont& font);

  bool isEmpty() const { return runs_.isEmpty(); }
  const QString& text() const { return text_; }
  qreal width() const { return width_; }  // the advance: where the pen ends
  qreal height() const { return height_; }  // the line's: ascent and descent
  // Draws the text with the top-left corner of its ink box at topLeft.
  void draw(QPainter& painter, QPointF topLeft) const;

 private:
  QString text_;
  QFont font_;
  qreal ascent_ = 0;
  QList<QGlyphRun> runs_;
  qreal width_ = 0;
  qreal height_ = 0;
  qreal shift_ = 0;  // from the layout's origin to the text's left edge
};
