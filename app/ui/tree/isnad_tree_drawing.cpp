/*
 * Turns a laid-out tree into paint-ready pieces once, then paints any of them on request. The
 * constructor takes centres and canvas size from IsnadTreeLayout, builds each edge's cubic path,
 * bounds and optional caption box, and each card's rect, tier colour, two-line shaped label and
 * tier chip text. ShapedTexts makes sure that repeated tier names and captions are shaped only
 * once. Painting is split into edges, card faces and card labels, so a caller can keep pictures of
 * faces keyed by faceKey() and draw labels over them. paintPicture puts all the parts under the
 * legend band for a saved file.
 */
#include "ui/tree/isnad_tree_drawing.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "ui/tree/isnad_tree_legend.h"
#include "ui/tree/tier_chip_colors.h"
#include "ui/widgets/icons.h"

using namespace IsnadTreeGeometry;

namespace {

constexpr qreal kCardRadius = 12;
constexpr qreal kLabelPixelSize = 14.5;
constexpr qreal kLabelLineHeight = 19;
constexpr qreal kTierPixelSize = 11;
constexpr qreal kChipHeight = 17;
constexpr qreal kChipPaddingX = 8;
constexpr int kOpenIconSize = 12;
constexpr qreal kCardPaddingX = 10;
// The gap between the last label line and the chip row, counted by contentTop in the content
// height.
constexpr qreal kLabelToChip = 4;

// The label broken into at most two lines of `width`; the rest of the text
// goes into the second line, cut with an ellipsis. Shaped once: a label that
// needs no ellipsis keeps the glyphs of its one layout.
QList<ShapedLine> twoLines(const QString& text, const QFont& font, qreal width) {
  QTextLayout layout(text, font);
  QTextOption option;
  // Right to left, and a word wider than the line may break anywhere, so even one long word stays
  // within width.
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QList<ShapedLine> lines;
  layout.beginLayout();
  // Stops after two lines. Each line sits at the origin because the drawing point is given later
  // to ShapedLine::draw.
  for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 2; line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    // True when this line reaches the end of the text.
    const bool last = line.textStart() + line.textLength() >= text.size();
    // On the second line with text still left over, that line's glyphs are dropped. The remainder
    // from its start, trimmed, is elided to width as a new ShapedLine. A label needing three lines
    // therefore shows line one, then line two ending in an ellipsis.
    if (lines.size() == 1 && !last) {
      const QString rest = text.mid(line.textStart()).trimmed();
      lines << ShapedLine(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width), font);
      break;
    }
    // Otherwise the line keeps the glyphs already shaped by this layout.
    lines << ShapedLine(line, text, font);
  }
  layout.endLayout();
  return lines;
}

// Shapes each distinct text once: a tree repeats the same few tier names and captions.
class ShapedTexts {
 public:
  explicit ShapedTexts(QFont font) : font_(std::move(font)) {}
  const ShapedLine& of(const QString& text) {
    auto found = lines_.find(text);
    // A miss shapes the text and stores it. Callers copy the returned line at once.
    if (found == lines_.end()) found = lines_.insert(text, ShapedLine(text, font_));
    return *found;
  }

 private:
  QFont font_;
  QHash<QString, ShapedLine> lines_;
};

QFont labelFont() { return UiTheme::font(kLabelPixelSize, true); }
QFont tierFont() { return UiTheme::font(kTierPixelSize, true); }
QFont captionFont() { return UiTheme::font(kCaptionPixelSize); }

// The shaped tier text plus kChipPaddingX on both sides.
qreal chipWidth(const IsnadTreeDrawing::Card& card) { return card.tierLabel.width() + 2 * kChipPaddingX; }

// A translucent colour as it shows over an opaque one, mixed as the painter
// mixes it, so that one opaque fill gives the same pixels as the two layers.
QColor overSurface(const QColor& layer, const QColor& surface) {
  // A single pixel of the surface gets the layer painted over it with the painter's default
  // blending. Reading it back gives the opaque mix.
  QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
  pixel.fill(surface);
  QPainter(&pixel).fillRect(0, 0, 1, 1, layer);
  return pixel.pixelColor(0, 0);
}

// These two tiers get a 2.0 frame instead of 1.4 in paintCardFace.
bool isHeavy(const QString& tier) { return tier == QLatin1String("prophet") || tier == QLatin1String("compiler"); }

}  // namespace

IsnadTreePalette IsnadTreePalette::fromColors(const UiTheme::Colors& c) {
  IsnadTreePalette p;
  // Raised surface at 45 % alpha, flattened over the surface into one opaque colour, so canvas
  // fills need no second layer.
  p.canvas = overSurface(UiTheme::withAlpha(c.raisedSurface, 0.45), c.surface);
  p.surface = c.surface;
  p.text = c.text;
  p.lines = c.lines;
  p.labelBackground = c.surface;
  p.labelText = UiTheme::withAlpha(c.text, 0.80);
  p.focus = c.primary;
  p.hoverOverlay = c.hoverOverlay;
  p.pressOverlay = c.pressOverlay;
  p.shadow = c.dark ? QColor(0, 0, 0, 90) : QColor(60, 40, 10, 34);
  p.dark = c.dark;
  return p;
}

IsnadTreeDrawing::IsnadTreeDrawing(const IsnadTree& tree) {
  const IsnadTreeLayout layout = IsnadTreeLayout::of(tree);
  canvasSize_ = layout.canvasSize;
  const qreal captionHeight = QFontMetricsF(captionFont()).height();
  // Centres the font's height in a label line: a font 15 high gives (19 − 15) / 2 = 2 above the
  // text. tierInset_ does the same inside the 17-high chip.
  labelInset_ = (kLabelLineHeight - QFontMetricsF(labelFont()).height()) / 2;
  tierInset_ = (kChipHeight - QFontMetricsF(tierFont()).height()) / 2;

  ShapedTexts captions(captionFont());
  edges_.reserve(tree.edges.size());
  for (const IsnadTreeEdge& source : tree.edges) {
    const auto from = layout.centres.constFind(source.fromId);
    const auto to = layout.centres.constFind(source.toId);
    // Such an edge is skipped, so edges_ can be shorter than tree.edges and its indexes do not
    // follow the tree's.
    if (from == layout.centres.cend() || to == layout.centres.cend()) continue;  // a dangling edge is left out
    Edge edge;
    edge.curve = IsnadEdgeCurve::between(*from, *to);
    edge.path.moveTo(edge.curve.start);
    edge.path.cubicTo(edge.curve.control1, edge.curve.control2, edge.curve.end);
    edge.bounds = edge.curve.bounds();
    if (!source.label.isEmpty()) {
      edge.caption = captions.of(source.label);
      // Caption text width plus horizontal padding, by caption line height plus vertical padding,
      // centred on the curve's caption centre.
      const QSizeF box(edge.caption.width() + kCaptionPaddingX, captionHeight + kCaptionPaddingY);
      edge.captionRect = QRectF(edge.curve.captionCentre - QPointF(box.width() / 2, box.height() / 2), box);
      // Bounds cover the caption too, so culling in paintEdges keeps an edge whose caption alone
      // reaches the exposed area.
      edge.bounds = edge.bounds.united(edge.captionRect);
    }
    edges_.append(std::move(edge));
  }

  const QFont label = labelFont();
  ShapedTexts tierNames(tierFont());
  cards_.reserve(tree.nodes.size());
  for (const IsnadTreeNode& node : tree.nodes) {
    Card card;
    card.node = node;
    // Edges of a repeated id start at its last node; each node still gets its own card.
    card.rect = IsnadTreeLayout::cardRect(IsnadTreeLayout::centreOf(node, canvasSize_));
    card.tappable = node.nid.has_value();
    card.tierColor = UiTheme::argb(gradeTierColor(node.tier));
    // Wraps within the card width less the padding on both sides.
    card.labelLines = twoLines(node.label, label, kCardWidth - 2 * kCardPaddingX);
    card.tierLabel = tierNames.of(gradeTierLabelAr(node.tier));
    cards_.append(std::move(card));
  }
}

int IsnadTreeDrawing::cardAt(QPointF point) const {
  // Searches from the last card, which is painted on top, so it wins where cards overlap.
  for (int i = int(cards_.size()) - 1; i >= 0; --i) {
    if (cards_[i].rect.contains(point)) return i;
  }
  return -1;
}

QSizeF IsnadTreeDrawing::pictureSize() const {
  // Same width as the canvas. Height is the legend band for that width plus the canvas height.
  return {canvasSize_.width(), IsnadTreeLegend::bandHeight(canvasSize_.width()) + canvasSize_.height()};
}

void IsnadTreeDrawing::paintPicture(QPainter& painter, const IsnadTreePalette& palette) const {
  IsnadTreeLegend::paintBand(painter, canvasSize_.width(), palette);
  painter.save();
  // Shifts the canvas below the band. save/restore leaves the caller's transform as it was.
  painter.translate(0, IsnadTreeLegend::bandHeight(canvasSize_.width()));
  const QRectF whole(QPointF(0, 0), canvasSize_);
  painter.fillRect(whole, palette.canvas);
  paintEdges(painter, whole, palette);
  for (const Card& card : cards_) {
    // Default state and no open mark: a saved picture shows no hover, press, focus or open icon.
    paintCardFace(painter, card, palette, {}, false);
    paintCardLabel(painter, card, palette);
  }
  painter.restore();
}

void IsnadTreeDrawing::paintEdges(QPainter& painter, const QRectF& exposed, const IsnadTreePalette& palette) const {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const Edge& edge : edges_) {
    // Only edges whose bounds meet the exposed rect are drawn.
    if (edge.bounds.intersects(exposed)) paintEdge(painter, edge, palette);
  }
}

void IsnadTreeDrawing::paintEdge(QPainter& painter, const Edge& edge, const IsnadTreePalette& palette) const {
  // A flat cap ends the stroke exactly at the curve's end, under the arrowhead, instead of running
  // past it.
  painter.setPen(QPen(palette.lines, kEdgeStroke, Qt::SolidLine, Qt::FlatCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(edge.path);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.lines);
  painter.drawPolygon(edge.curve.arrowhead);
  if (edge.caption.isEmpty()) return;
  painter.setBrush(palette.labelBackground);
  painter.drawRoundedRect(edge.captionRect, kCaptionRadius, kCaptionRadius);
  painter.setPen(palette.labelText);
  // Half the padding on each side places the text inside the caption box.
  edge.caption.draw(painter, edge.captionRect.topLeft() + QPointF(kCaptionPaddingX / 2, kCaptionPaddingY / 2));
}

QString IsnadTreeDrawing::faceKey(const Card& card, IsnadCardState state) {
  // Only what changes a face goes into the key: tier (and so its colour), label line count (which
  // moves the chip) and the flags. The label text itself is drawn separately by paintCardLabel.
  // Each flag is 0 or 1, so they run together without separators: a two-line tappable hovered
  // "prophet" card gives "prophet|2|1100".
  return QStringLiteral("%1|%2|%3%4%5%6")
      .arg(card.node.tier)
      .arg(card.labelLines.size())
      .arg(int(card.tappable))
      .arg(int(state.hovered))
      .arg(int(state.pressed))
      .arg(int(state.focused));
}

namespace {

// Where the column of label lines and the chip row starts, centred in the card.
qreal contentTop(const IsnadTreeDrawing::Card& card) {
  // Two label lines give 2 × 19 + 4 + 17 = 59, placed so the same space is left above and below
  // within the rect.
  const qreal contentHeight = card.labelLines.size() * kLabelLineHeight + kLabelToChip + kChipHeight;
  return card.rect.top() + (card.rect.height() - contentHeight) / 2;
}

}  // namespace

void IsnadTreeDrawing::paintCardFace(QPainter& painter, const Card& card, const IsnadTreePalette& palette,
                                     IsnadCardState state, bool openMark) const {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const QRectF& r = card.rect;
  // A card that opens a narrator stands higher: a deeper, softer shadow.
  painter.setPen(Qt::NoPen);
  // Tappable cards get four layers, others two. Each layer gets the shadow alpha divided by the
  // layer count, so the stack adds up to about the palette's shadow. Drawing from the widest (i =
  // layers) to the narrowest puts the tighter layers on top. At i = 4 a layer is shifted 3.2 down
  // and widened 2.4 on each side.
  const int layers = card.tappable ? 4 : 2;
  for (int i = layers; i >= 1; --i) {
    QColor shade = palette.shadow;
    shade.setAlphaF(shade.alphaF() / layers);
    painter.setBrush(shade);
    painter.drawRoundedRect(r.translated(0, i * 0.8).adjusted(-i * 0.6, -i * 0.2, i * 0.6, i * 0.6),
                            kCardRadius + i, kCardRadius + i);
  }
  const qreal border = isHeavy(card.node.tier) ? 2.0 : 1.4;
  // Inset by half the border so the stroke stays inside the card rect.
  const QRectF inner = r.adjusted(border / 2, border / 2, -border / 2, -border / 2);
  painter.setBrush(palette.surface);
  painter.setPen(QPen(card.tierColor, border));
  painter.drawRoundedRect(inner, kCardRadius, kCardRadius);
  // Overlays only on tappable cards. Pressed takes priority over hovered.
  if (card.tappable && (state.hovered || state.pressed)) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(state.pressed ? palette.pressOverlay : palette.hoverOverlay);
    painter.drawRoundedRect(inner, kCardRadius, kCardRadius);
  }
  if (state.focused) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.focus, 2));
    // The focus ring is 2 wide and sits 4 outside the rect.
    painter.drawRoundedRect(r.adjusted(-4, -4, 4, 4), kCardRadius + 4, kCardRadius + 4);
  }

  // The chip row starts below the label lines and the gap.
  const qreal y = contentTop(card) + card.labelLines.size() * kLabelLineHeight + kLabelToChip;
  const qreal chip = chipWidth(card);
  const bool marked = card.tappable && openMark;
  const qreal icon = marked ? kOpenIconSize + 4 : 0;
  // The row is the chip plus, when marked, a 12-wide icon and 4 of spacing, centred on the card. A
  // 60-wide chip gives a 76-wide row starting 38 left of centre, with the chip starting 16 further
  // right.
  const qreal rowLeft = r.center().x() - (chip + icon) / 2;
  // Right to left: the chip first (on the right), the open mark after it.
  const QRectF chipRect(rowLeft + icon, y, chip, kChipHeight);
  const TierChipColors chipColors = TierChipColors::of(card.tierColor, palette.surface, palette.dark);
  painter.setPen(Qt::NoPen);
  painter.setBrush(chipColors.fill);
  painter.drawRoundedRect(chipRect, kChipHeight / 2, kChipHeight / 2);
  painter.setPen(chipColors.text);
  card.tierLabel.draw(painter, QPointF(chipRect.left() + kChipPaddingX, chipRect.top() + tierInset_));
  if (marked) {
    painter.setPen(UiTheme::withAlpha(palette.text, 0.6));
    Icons::draw(painter, QRectF(rowLeft, y, kOpenIconSize, kChipHeight), IconGlyph::openInNew, kOpenIconSize);
  }
}

void IsnadTreeDrawing::paintCardLabel(QPainter& painter, const Card& card, const IsnadTreePalette& palette) const {
  painter.setPen(palette.text);
  // Each line is centred on the card horizontally and placed 19 below the previous one.
  qreal y = contentTop(card) + labelInset_;
  for (const ShapedLine& line : card.labelLines) {
    line.draw(painter, QPointF(card.rect.center().x() - line.width() / 2, y));
    y += kLabelLineHeight;
  }
}
