#include "ui/tree/isnad_tree_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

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
constexpr qreal kLabelToChip = 4;

QTextOption rightToLeft() {
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  return option;
}

QStaticText staticText(const QString& text, const QFont& font) {
  QStaticText prepared(text);
  prepared.setTextFormat(Qt::PlainText);
  prepared.setTextOption(rightToLeft());
  prepared.setPerformanceHint(QStaticText::AggressiveCaching);
  prepared.prepare(QTransform(), font);
  return prepared;
}

// The label broken into at most two lines of `width`; the rest of the text
// goes into the second line, cut with an ellipsis.
QStringList twoLines(const QString& text, const QFont& font, qreal width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == 1) {
      lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

QFont labelFont() { return UiTheme::font(kLabelPixelSize, true); }
QFont tierFont() { return UiTheme::font(kTierPixelSize, true); }
QFont captionFont() { return UiTheme::font(kCaptionPixelSize); }

qreal chipWidth(const IsnadTreeDrawing::Card& card) { return card.tierWidth + 2 * kChipPaddingX; }

}  // namespace

IsnadTreePalette IsnadTreePalette::fromColors(const UiTheme::Colors& c) {
  IsnadTreePalette p;
  p.canvas = UiTheme::withAlpha(c.raisedSurface, 0.45);
  p.surface = c.surface;
  p.text = c.text;
  p.lines = c.lines;
  p.labelBackground = c.surface;
  p.labelText = UiTheme::withAlpha(c.text, 0.80);
  p.focus = c.primary;
  p.hoverOverlay = c.hoverOverlay;
  p.pressOverlay = c.pressOverlay;
  p.shadow = c.dark ? QColor(0, 0, 0, 90) : QColor(60, 40, 10, 34);
  return p;
}

IsnadTreeDrawing::IsnadTreeDrawing(const IsnadTree& tree) {
  const IsnadTreeLayout layout = IsnadTreeLayout::of(tree);
  canvasSize_ = layout.canvasSize;

  const QFont caption = captionFont();
  const QFontMetricsF captionMetrics(caption);
  edges_.reserve(tree.edges.size());
  for (const IsnadTreeEdge& source : tree.edges) {
    const auto from = layout.centres.constFind(source.fromId);
    const auto to = layout.centres.constFind(source.toId);
    if (from == layout.centres.cend() || to == layout.centres.cend()) continue;  // a dangling edge is left out
    Edge edge;
    edge.curve = IsnadEdgeCurve::between(*from, *to);
    edge.path.moveTo(edge.curve.start);
    edge.path.cubicTo(edge.curve.control1, edge.curve.control2, edge.curve.end);
    edge.bounds = edge.curve.bounds();
    if (!source.label.isEmpty()) {
      edge.caption = staticText(source.label, caption);
      const QSizeF text(captionMetrics.horizontalAdvance(source.label), captionMetrics.height());
      const QSizeF box(text.width() + kCaptionPaddingX, text.height() + kCaptionPaddingY);
      edge.captionRect = QRectF(edge.curve.captionCentre - QPointF(box.width() / 2, box.height() / 2), box);
      edge.bounds = edge.bounds.united(edge.captionRect);
    }
    edges_.append(std::move(edge));
  }

  const QFont label = labelFont();
  const QFontMetricsF labelMetrics(label);
  const QFont tier = tierFont();
  const QFontMetricsF tierMetrics(tier);
  cards_.reserve(tree.nodes.size());
  for (const IsnadTreeNode& node : tree.nodes) {
    Card card;
    card.node = node;
    // Edges of a repeated id start at its last node; each node still gets its own card.
    card.rect = IsnadTreeLayout::cardRect(IsnadTreeLayout::centreOf(node, canvasSize_));
    card.tappable = node.nid.has_value();
    card.tierColor = UiTheme::argb(gradeTierColor(node.tier));
    for (const QString& line : twoLines(node.label, label, kCardWidth - 2 * kCardPaddingX)) {
      card.labelLines.append(staticText(line, label));
      card.labelWidths.append(labelMetrics.horizontalAdvance(line));
    }
    const QString tierText = gradeTierLabelAr(node.tier);
    card.tierLabel = staticText(tierText, tier);
    card.tierWidth = tierMetrics.horizontalAdvance(tierText);
    cards_.append(std::move(card));
  }
}

int IsnadTreeDrawing::cardAt(QPointF point) const {
  for (int i = int(cards_.size()) - 1; i >= 0; --i) {
    if (cards_[i].rect.contains(point)) return i;
  }
  return -1;
}

void IsnadTreeDrawing::paint(QPainter& painter, const QRectF& exposed, const IsnadTreePalette& palette,
                             const IsnadCardStates& states) const {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const Edge& edge : edges_) {
    if (edge.bounds.intersects(exposed)) paintEdge(painter, edge, palette);
  }
  const QRectF reach = exposed.adjusted(-8, -8, 8, 8);  // shadows and the focus ring reach past a card
  for (int i = 0; i < cards_.size(); ++i) {
    if (!cards_[i].rect.intersects(reach)) continue;
    paintCard(painter, cards_[i], palette, states.hovered == i, states.pressed == i, states.focused == i);
  }
}

void IsnadTreeDrawing::paintCanvas(QPainter& painter, const IsnadTreePalette& palette) const {
  const QRectF whole(QPointF(0, 0), canvasSize_);
  painter.fillRect(whole, palette.surface);
  painter.fillRect(whole, palette.canvas);
  paint(painter, whole, palette);
}

void IsnadTreeDrawing::paintEdge(QPainter& painter, const Edge& edge, const IsnadTreePalette& palette) const {
  painter.setPen(QPen(palette.lines, kEdgeStroke, Qt::SolidLine, Qt::FlatCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(edge.path);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.lines);
  painter.drawPolygon(edge.curve.arrowhead);
  if (edge.caption.text().isEmpty()) return;
  painter.setBrush(palette.labelBackground);
  painter.drawRoundedRect(edge.captionRect, kCaptionRadius, kCaptionRadius);
  painter.setPen(palette.labelText);
  painter.setFont(captionFont());
  painter.drawStaticText(edge.captionRect.topLeft() + QPointF(kCaptionPaddingX / 2, kCaptionPaddingY / 2),
                         edge.caption);
}

void IsnadTreeDrawing::paintCard(QPainter& painter, const Card& card, const IsnadTreePalette& palette, bool hovered,
                                 bool pressed, bool focused) const {
  const QRectF& r = card.rect;
  // A card that opens a narrator stands higher: a deeper, softer shadow.
  painter.setPen(Qt::NoPen);
  const int layers = card.tappable ? 4 : 2;
  for (int i = layers; i >= 1; --i) {
    QColor shade = palette.shadow;
    shade.setAlphaF(shade.alphaF() / layers);
    painter.setBrush(shade);
    painter.drawRoundedRect(r.translated(0, i * 0.8).adjusted(-i * 0.6, -i * 0.2, i * 0.6, i * 0.6),
                            kCardRadius + i, kCardRadius + i);
  }
  const bool heavy = card.node.tier == QLatin1String("prophet") || card.node.tier == QLatin1String("compiler");
  const qreal border = heavy ? 2.0 : 1.4;
  const QRectF inner = r.adjusted(border / 2, border / 2, -border / 2, -border / 2);
  painter.setBrush(palette.surface);
  painter.setPen(QPen(card.tierColor, border));
  painter.drawRoundedRect(inner, kCardRadius, kCardRadius);
  if (card.tappable && (hovered || pressed)) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? palette.pressOverlay : palette.hoverOverlay);
    painter.drawRoundedRect(inner, kCardRadius, kCardRadius);
  }
  if (focused) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.focus, 2));
    painter.drawRoundedRect(r.adjusted(-4, -4, 4, 4), kCardRadius + 4, kCardRadius + 4);
  }

  // The column of label lines and the chip row, centred in the card.
  const qreal contentHeight = card.labelLines.size() * kLabelLineHeight + kLabelToChip + kChipHeight;
  qreal y = r.top() + (r.height() - contentHeight) / 2;
  painter.setFont(labelFont());
  painter.setPen(palette.text);
  const qreal lineInset = (kLabelLineHeight - QFontMetricsF(labelFont()).height()) / 2;
  for (int i = 0; i < card.labelLines.size(); ++i) {
    const qreal x = r.center().x() - card.labelWidths[i] / 2;
    painter.drawStaticText(QPointF(x, y + lineInset), card.labelLines[i]);
    y += kLabelLineHeight;
  }
  y += kLabelToChip;

  const qreal chip = chipWidth(card);
  const qreal icon = card.tappable ? kOpenIconSize + 4 : 0;
  const qreal rowLeft = r.center().x() - (chip + icon) / 2;
  // Right to left: the chip first (on the right), the open mark after it.
  const QRectF chipRect(rowLeft + icon, y, chip, kChipHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(UiTheme::withAlpha(card.tierColor, 0.13));
  painter.drawRoundedRect(chipRect, kChipHeight / 2, kChipHeight / 2);
  painter.setPen(card.tierColor);
  painter.setFont(tierFont());
  const qreal tierTop = chipRect.top() + (kChipHeight - QFontMetricsF(tierFont()).height()) / 2;
  painter.drawStaticText(QPointF(chipRect.left() + kChipPaddingX, tierTop), card.tierLabel);
  if (card.tappable) {
    painter.setFont(Icons::font(kOpenIconSize));
    painter.setPen(UiTheme::withAlpha(palette.text, 0.6));
    painter.drawText(QRectF(rowLeft, y, kOpenIconSize, kChipHeight), Qt::AlignCenter, Icons::text(IconGlyph::openInNew));
  }
}
