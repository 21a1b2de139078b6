#include "ui/widgets/wrapped_paragraph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/widgets/shaped_line.h"

namespace {

// Explicit embeddings, isolates and breaks of their own are left to QTextLayout.
bool needsFullLayout(QChar::Direction direction) {
  switch (direction) {
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
    case QChar::DirB:  // line feeds
    case QChar::DirS:  // tabs
      return true;
    default:
      return false;
  }
}

QChar::Direction directionAt(const QString& text, qsizetype i) {
  const QChar c = text.at(i);
  if (c.isHighSurrogate() && i + 1 < text.size()) return QChar::direction(QChar::surrogateToUcs4(c, text.at(i + 1)));
  if (c.isLowSurrogate() && i > 0) return QChar::direction(QChar::surrogateToUcs4(text.at(i - 1), c));
  return c.direction();
}

// The direction a character sets for the text around it; spaces, punctuation,
// marks and European digits set none of their own.
enum class Reading { leftToRight, rightToLeft, none };
Reading readingOf(QChar::Direction direction) {
  switch (direction) {
    case QChar::DirL:
      return Reading::leftToRight;
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
      return Reading::rightToLeft;
    default:
      return Reading::none;
  }
}

// Whether the text just before position reads left to right: the nearest
// letter before it is a left-to-right one. Numbers read in the direction of
// the letters before them, so the search passes over them.
bool leftToRightBefore(const QString& text, qsizetype position) {
  for (qsizetype i = position - 1; i >= 0; --i) {
    const Reading reading = readingOf(directionAt(text, i));
    if (reading != Reading::none) return reading == Reading::leftToRight;
  }
  return false;
}

// Whether position lies inside a left-to-right run (its words and the spaces
// and numbers between them), which the line would reorder as a whole.
bool insideLeftToRight(const QString& text, qsizetype position) {
  if (!leftToRightBefore(text, position)) return false;
  for (qsizetype i = position; i < text.size(); ++i) {
    const QChar::Direction direction = directionAt(text, i);
    if (direction == QChar::DirEN) return true;  // after left-to-right letters, a number reads with them
    const Reading reading = readingOf(direction);
    if (reading != Reading::none) return reading == Reading::leftToRight;
  }
  return false;
}

bool readsRightToLeftThroughout(const QString& text) {
  if (!text.isRightToLeft()) return false;  // QLabel sets such a text left to right
  if (text.front().isSpace()) return false;  // leading spaces indent the first line
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (needsFullLayout(directionAt(text, i)) || text.at(i) == QChar::LineSeparator) return false;
  }
  return true;
}

// The ends of the text's words with the spaces after them, where lines may
// break; none when a break could fall inside a left-to-right run.
QList<qsizetype> wordEnds(const QString& text) {
  QList<qsizetype> ends;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
    if (end < text.size() && insideLeftToRight(text, end)) return {};
    ends.append(end);
  }
  return ends;
}

// Calls visit(font, glyph, position, advance) for each glyph that advances
// the pen. Marks, which advance nothing, sit over letters and are passed over.
template <typename Visit>
void forEachAdvancingGlyph(const QList<QGlyphRun>& runs, Visit visit) {
  for (const QGlyphRun& run : runs) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < glyphs.size() && i < advances.size(); ++i) {
      if (advances[i].x() > 0) visit(font, glyphs[i], positions[i], advances[i].x());
    }
  }
}

// Where the leftmost of these glyphs begins.
qreal leftPen(const QList<QGlyphRun>& runs) {
  qreal left = std::numeric_limits<qreal>::max();
  forEachAdvancingGlyph(runs, [&left](const QRawFont&, quint32, QPointF position, qreal) {
    left = std::min(left, position.x());
  });
  return left;
}

// How far the ink of these glyphs reaches past their advance on the right, in
// the whole pixels of the font engine's glyph metrics that QTextLayout uses.
qreal overhang(const QList<QGlyphRun>& runs) {
  qreal reach = 0;
  forEachAdvancingGlyph(runs, [&reach](const QRawFont& font, quint32 glyph, QPointF, qreal advance) {
    reach = std::max(reach, font.boundingRect(glyph).right() - std::round(advance));
  });
  return reach;
}

}  // namespace

WrappedParagraph::WrappedParagraph(const QString& text, const QFont& font) : text_(text), font_(font) {
  if (!readsRightToLeftThroughout(text)) return;
  const QList<qsizetype> ends = wordEnds(text);
  if (ends.isEmpty()) return;
  QTextLayout layout(text, font);
  const QTextLine line = layOutAsOneLine(layout);
  if (!line.isValid()) return;
  lineHeight_ = line.ascent() + line.descent();
  leading_ = QFontMetricsF(font).leading();

  // Words follow each other leftwards along the line, so a word ends on the
  // right where the word before it, with its spaces, begins on the left.
  qreal before = line.naturalTextRect().left() + line.horizontalAdvance();
  qsizetype start = 0;
  for (const qsizetype end : ends) {
    qsizetype letters = end;
    while (letters > start && text.at(letters - 1).isSpace()) --letters;
    if (letters > start) {
      Word word;
      word.runs = line.glyphRuns(int(start), int(letters - start));
      word.left = std::min(leftPen(word.runs), before);  // a word of marks alone advances nothing
      const qsizetype last = text.at(letters - 1).isLowSurrogate() ? letters - 2 : letters - 1;
      word.overhang = overhang(line.glyphRuns(int(last), int(letters - last)));
      word.right = before;
      before = word.left;
      words_.append(std::move(word));
    }
    if (end > letters) before = std::min(before, leftPen(line.glyphRuns(int(letters), int(end - letters))));
    start = end;
  }
  wraps_ = !words_.isEmpty();
}

// Like QTextLayout, a word fits when the ink of its last letter does, and the
// paragraph's last line measures as far as that ink reaches.
QList<WrappedParagraph::Line> WrappedParagraph::wrap(qreal width) const {
  QList<Line> lines;
  for (int i = 0; i < words_.size();) {
    Line line{i, i, words_[i].left, words_[i].right, 0};
    for (++i; i < words_.size(); ++i) {
      const qreal left = std::min(line.left, words_[i].left);
      const qreal right = std::max(line.right, words_[i].right);
      if (right - left + words_[i].overhang > width) break;
      line = Line{line.first, i, left, right, 0};
    }
    if (line.last == words_.size() - 1) line.overhang = words_.last().overhang;
    lines.append(line);
  }
  return lines;
}

// Lines start on whole pixels, the font's leading apart.
qreal WrappedParagraph::blockHeight(qsizetype lineCount) const {
  if (lineCount == 0) return 0;
  qreal top = 0;
  for (qsizetype i = 1; i < lineCount; ++i) top = std::ceil(top + lineHeight_ + leading_);
  return top + lineHeight_;
}

QSizeF WrappedParagraph::boundingSize(qreal width) const {
  const QList<Line> lines = wrap(width);
  qreal widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.advance() + line.overhang);
  return {widest, blockHeight(lines.size())};
}

void WrappedParagraph::draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment) const {
  const QList<Line> lines = wrap(rect.width());
  qreal top = rect.y();
  if (alignment & Qt::AlignBottom) {
    top += rect.height() - blockHeight(lines.size());
  } else if (alignment & Qt::AlignVCenter) {
    top += (rect.height() - blockHeight(lines.size())) / 2;
  }
  qreal lineTop = 0;
  for (const Line& line : lines) {
    qreal x = rect.x() - line.left;
    if (alignment & Qt::AlignRight) {
      x = rect.x() + rect.width() - line.right;
    } else if (alignment & Qt::AlignHCenter) {
      x = rect.x() + (rect.width() - line.advance()) / 2 - line.left;
    }
    for (int w = line.first; w <= line.last; ++w) {
      for (const QGlyphRun& run : words_[w].runs) painter.drawGlyphRun(QPointF(x, top + lineTop), run);
    }
    lineTop = std::ceil(lineTop + lineHeight_ + leading_);
  }
}
