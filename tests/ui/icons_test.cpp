#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "ui/ui_theme.h"
#include "ui/widgets/icons.h"

namespace {

QImage canvas() {
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

struct IconCase {
  int size;
  QRectF box;
};

// Exactly the box, larger, at fractional positions, and smaller than the glyph (clipped).
const IconCase kCases[] = {
    {18, {0, 0, 18, 18}}, {24, {3, 5, 40, 40}}, {22, {0.5, 0.25, 31, 29}}, {28, {2, 2, 24, 24}}, {15, {10, 3, 12, 15}},
};

const IconGlyph kGlyphs[] = {IconGlyph::search, IconGlyph::bookOpen, IconGlyph::sun, IconGlyph::back};

}  // namespace

// Icons are drawn from glyphs found once per size; they must look exactly as
// the glyph drawn as centred text did, whether or not the application's font
// hints its outlines.
TEST(IconsTest, AGlyphLooksExactlyAsTheSameGlyphDrawnAsCentredText) {
  const QFont original = QApplication::font();
  for (const QFont& appFont : {original, UiTheme::font(16)}) {
    QApplication::setFont(appFont);
    for (const IconCase& c : kCases) {
      for (IconGlyph glyph : kGlyphs) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " glyph " << std::hex << int(glyph) << " hinting "
                                        << appFont.hintingPreference());
        QImage asText = canvas();
        {
          QPainter p(&asText);
          p.setPen(QColor(30, 60, 90));
          p.setFont(Icons::font(c.size));
          p.drawText(c.box, Qt::AlignCenter, Icons::text(glyph));
        }
        QImage asIcon = canvas();
        {
          QPainter p(&asIcon);
          p.setPen(QColor(30, 60, 90));
          Icons::draw(p, c.box, glyph, c.size);
        }
        EXPECT_NE(asText, canvas());
        EXPECT_EQ(asIcon, asText);
      }
    }
  }
  QApplication::setFont(original);
}
