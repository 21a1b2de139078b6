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

namespace {

bool breaksTheParagraph(char32_t c) {
  switch (QChar::direction(c)) {
    case QChar::DirL:  // a left-to-right word is reordered across a line break
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
    case QChar::DirB:  // line feeds and tabs
    case QChar::DirS:
      return true;
    default:
      return c == QChar::LineSeparator;
  }
}

bool isRightToLeftLetter(char32_t c) {
  const QChar::Direction d = QChar::direction(c);
  return d == QChar::DirR || d == QChar::DirAL;
}

// Where the leftmost glyph that advances the pen begins, and how far its ink
// reaches past its advance on the right. Marks, which advance nothing, sit
// over letters and are left out.
struct LeftEnd {
  qreal pen = std::numeric_limits<qreal>::max();
  qreal overhang = 0;
};
LeftEnd leftEnd(const QList<QGlyphRun>& runs) {
  LeftEnd end;
  for (const QGlyphRun& run : runs) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QRawFont font = run.rawFont();
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < glyphs.size() && i < advances.size(); ++i) {
      if (advances[i].x() <= 0 || positions[i].x() >= end.pen) continue;
      end.pen = positions[i].x();
      end.overhang = std::max<qreal>(0, font.boundingRect(glyphs[i]).right() - advances[i].x());
    }
  }
  return end;
}

}  // namespace

bool WrappedParagraph::canWrap(const QString& text) {
  bool rightToLeft = false;
  for (const char32_t c : QStringView(text).toUcs4()) {
    if (breaksTheParagraph(c)) return false;
    rightToLeft = rightToLeft || isRightToLeftLetter(c);
  }
  return rightToLeft;
}

WrappedParagraph::WrappedParagraph(const QString& text, const QFont& font) : text_(text), font_(font) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);  // the glyphs are read after endLayout()
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return;
  lineHeight_ = line.ascent() + line.descent();
  leading_ = QFontMetricsF(font).leading();

  // Words follow each other leftwards along the line, so a word ends on the
  // right where the word before it, with its spaces, begins on the left.
  qreal before = line.naturalTextRect().left() + line.horizontalAdvance();
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype start = 0;
  for (qsizetype end = breaks.toNextBoundary(); end > 0; end = breaks.toNextBoundary()) {
    qsizetype letters = end;
    while (letters > start && text.at(letters - 1).isSpace()) --letters;
    if (letters > start) {
      Word word;
      word.runs = line.glyphRuns(int(start), int(letters - start));
      const LeftEnd end = leftEnd(word.runs);
      word.left = end.pen;
      word.overhang = end.overhang;
      word.right = before;
      words_.append(std::move(word));
    }
    before = std::min(before, leftEnd(line.glyphRuns(int(start), int(end - start))).pen);
    start = end;
  }
}

// Like QTextLayout, a word fits when the ink of its last letter does, and a
// paragraph's last line is as wide as that ink reaches.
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
