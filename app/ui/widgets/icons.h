#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QPainter;

// Glyphs of the bundled Material Design Icons font, by what they show.
// Where the font has no outlined variant, both forms use the same glyph.
enum class IconGlyph : char16_t {
  search = 0xF349,
  close = 0xF156,
  back = 0xF054,          // arrow pointing to the end side of a right-to-left page
  forwardChevron = 0xF141,
  chevronDown = 0xF140,
  chevronUp = 0xF143,
  bookOpen = 0xF5DA,      // open book (filled)
  bookOpenOutline = 0xF0BE,
  bookSingle = 0xF0BA,
  treeDiagram = 0xF4AA,   // branching tree diagram
  fileTree = 0xF645,
  dictionary = 0xF61D,
  bookStack = 0xF332,     // stack of books
  bookMultiple = 0xF0BB,
  sun = 0xF5A8,
  moon = 0xF594,
  bookmark = 0xF0C0,
  bookmarkOutline = 0xF0C3,
  bookmarkCheck = 0xF0C1,
  copy = 0xF18F,
  errorOutline = 0xF5D6,
  info = 0xF2FD,
  eye = 0xF208,
  eyeOff = 0xF209,
  person = 0xF004,
  personOutline = 0xF013,
  people = 0xF00F,
  verified = 0xF565,
  seal = 0xF47A,
  filter = 0xF236,
  filterOutline = 0xF233,
  zoomIn = 0xF34B,
  zoomOut = 0xF34A,
  fitScreen = 0xF2F1,
  openInNew = 0xF3CC,
  check = 0xF12C,
  store = 0xF4DC,
  web = 0xF59F,
  plus = 0xF415,
  minus = 0xF374,
  history = 0xF2DA,
  translate = 0xF5CA,
  earth = 0xF1E7,
  currency = 0xF1B3,
  calendar = 0xF0F5,
  tag = 0xF4F9,
  save = 0xF193,
  table = 0xF4EB,
  personSearch = 0xF016,
  article = 0xF219,
};

// Draws glyphs of the icon font as pixmaps and icons in a given colour.
// Sizes are logical pixels; the result is sharp on high-DPI screens.
class Icons {
 public:
  static QString fontFamily();  // "Material Design Icons"
  static QPixmap pixmap(IconGlyph glyph, const QColor& color, int size = 24);
  static QIcon icon(IconGlyph glyph, const QColor& color, int size = 24);
  // The glyph as a one-character text, for painting with font(size).
  static QString text(IconGlyph glyph);
  static QFont font(int size);
  // Paints the glyph at `size` in the painter's pen colour, centred in box as
  // a text drawn there with AlignCenter would be, and clipped to it likewise.
  static void draw(QPainter& painter, const QRectF& box, IconGlyph glyph, int size);
};
