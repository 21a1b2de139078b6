#include "ui/widgets/icons.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QThread>

QString Icons::fontFamily() { return QStringLiteral("Material Design Icons"); }

QString Icons::text(IconGlyph glyph) { return QString(QChar(char16_t(glyph))); }

QFont Icons::font(int size) {
  QFont f(fontFamily());
  f.setPixelSize(size);
  f.setStyleStrategy(QFont::NoFontMerging);  // a missing glyph must not become a letter
  return f;
}

namespace {

// The icon font at one size. Every size after the first is cloned from the
// first one's font engine: the font system's configuration is read for one
// size only, and each glyph is found once, not shaped at every paint.
class IconFace {
 public:
  // Null off the application's thread, where its fonts may not be used.
  static IconFace* at(int size) {
    if (!qGuiApp || QThread::currentThread() != qGuiApp->thread()) return nullptr;
    if (!faces) {
      faces = new QHash<int, QHash<int, IconFace>>;
      // Its fonts go with the application, not after it.
      qAddPostRoutine([] {
        delete faces;
        faces = nullptr;
      });
    }
    // As a painter would draw it: with the application font's hinting.
    const QFont font = Icons::font(size).resolve(QGuiApplication::font());
    QHash<int, IconFace>& sameHinting = (*faces)[font.hintingPreference()];
    auto it = sameHinting.find(size);
    if (it == sameHinting.end()) {
      QRawFont raw;
      if (sameHinting.isEmpty()) {
        raw = QRawFont::fromFont(font);
      } else {
        raw = sameHinting.begin()->font_;
        raw.setPixelSize(size);
      }
      it = sameHinting.insert(size, IconFace(raw));
    }
    return &it.value();
  }

  void draw(QPainter& painter, const QRectF& box, IconGlyph glyph) {
    const Glyph& g = glyphFor(glyph);
    const qreal height = font_.ascent() + font_.descent();
    const QPointF baseline(box.x() + (box.width() - g.advance) / 2, box.y() + (box.height() - height) / 2 + font_.ascent());
    const bool clipped = g.advance > box.width() || height > box.height();
    if (clipped) {
      painter.save();
      painter.setClipRect(box, Qt::IntersectClip);
    }
    painter.drawGlyphRun(baseline, g.run);
    if (clipped) painter.restore();
  }

 private:
  struct Glyph {
    QGlyphRun run;
    qreal advance = 0;
  };

  explicit IconFace(const QRawFont& font) : font_(font) {}

  const Glyph& glyphFor(IconGlyph glyph) {
    auto it = glyphs_.find(glyph);
    if (it != glyphs_.end()) return it.value();
    Glyph g;
    const QList<quint32> indexes = font_.glyphIndexesForString(Icons::text(glyph));
    if (!indexes.isEmpty()) {
      g.advance = font_.advancesForGlyphIndexes(indexes).value(0).x();
      g.run.setRawFont(font_);
      g.run.setGlyphIndexes(indexes);
      g.run.setPositions(QList<QPointF>(indexes.size()));
    }
    return glyphs_.insert(glyph, g).value();
  }

  // By hinting preference, then by pixel size.
  static inline QHash<int, QHash<int, IconFace>>* faces = nullptr;
  QRawFont font_;
  QHash<IconGlyph, Glyph> glyphs_;
};

}  // namespace

void Icons::draw(QPainter& painter, const QRectF& box, IconGlyph glyph, int size) {
  // An SVG file keeps the glyph as a character of the named font.
  const bool svg = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::SVG;
  IconFace* face = svg ? nullptr : IconFace::at(size);
  if (!face) {
    painter.save();
    painter.setFont(font(size));
    painter.drawText(box, Qt::AlignCenter, text(glyph));
    painter.restore();
    return;
  }
  face->draw(painter, box, glyph);
}

QPixmap Icons::pixmap(IconGlyph glyph, const QColor& color, int size) {
  const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(color);
  draw(p, QRectF(0, 0, size, size), glyph, size);
  return pm;
}

QIcon Icons::icon(IconGlyph glyph, const QColor& color, int size) {
  QIcon icon;
  icon.addPixmap(pixmap(glyph, color, size), QIcon::Normal);
  QColor disabled = color;
  disabled.setAlphaF(color.alphaF() * 0.38f);
  icon.addPixmap(pixmap(glyph, disabled, size), QIcon::Disabled);
  return icon;
}
