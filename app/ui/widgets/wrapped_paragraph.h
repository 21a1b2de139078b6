#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// A right-to-left paragraph shaped once and wrapped at any width without
// shaping it again. QTextLayout shapes its whole text anew for every width it
// is laid out at, and a label's size hints ask for five or more widths.
//
// The text is shaped as one line; each word, with the spaces after it, keeps
// its glyphs and where they sit on that line. Wrapping at a width only groups
// words into lines; drawing moves each line's glyphs into place. That holds
// while no line can break inside a run of left-to-right words (the line would
// reorder the run), so such texts, texts that begin left to right, and texts
// with explicit direction controls or breaks of their own do not wrap here:
// wraps() is false and they are left to QTextLayout.
class WrappedParagraph {
 public:
  WrappedParagraph() = default;
  // Shapes the text when it can wrap here.
  WrappedParagraph(const QString& text, const QFont& font);

  bool wraps() const { return wraps_; }
  const QString& text() const { return text_; }
  const QFont& font() const { return font_; }

  // The lines' ink-free box when wrapped at width: the widest line's advance
  // and the lines' heights with the font's leading between them.
  QSizeF boundingSize(qreal width) const;
  // Draws the text wrapped at rect's width, each line aligned horizontally
  // and the block vertically within rect as alignment says.
  void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment) const;

 private:
  struct Word {
    qreal left = 0;   // extent of its letters on the unwrapped line,
    qreal right = 0;  // without the spaces after them
    qreal overhang = 0;  // of its last letter's ink past its advance
    QList<QGlyphRun> runs;  // its letters, placed as on the unwrapped line
  };
  struct Line {
    int first = 0;  // words first..last
    int last = 0;
    qreal left = 0;
    qreal right = 0;
    qreal overhang = 0;  // measured but not drawn: the paragraph's last ink
    qreal advance() const { return right - left; }
  };

  QList<Line> wrap(qreal width) const;
  qreal blockHeight(qsizetype lineCount) const;

  QString text_;
  QFont font_;
  QList<Word> words_;
  bool wraps_ = false;
  qreal lineHeight_ = 0;  // ascent and descent
  qreal leading_ = 0;
};
