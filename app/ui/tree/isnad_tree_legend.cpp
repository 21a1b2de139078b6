/*
 * Measures and paints the tier legend, where each tier in tiers() order becomes a dot in its chip
 * text colour followed by its label. itemSize() sizes one entry from the legend font, and
 * bandItems() flows those sizes from the right into wrapped lines. bandHeight() and paintBand()
 * each recompute that flow for the same width, so the band's height and its painted entries agree.
 * paintItem() serves both the band and the view's own legend widgets.
 */
#include "ui/tree/isnad_tree_legend.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVector>

#include "data/models.h"
#include "ui/tree/isnad_tree_drawing.h"
#include "ui/tree/tier_chip_colors.h"
#include "ui/ui_theme.h"

namespace {

constexpr qreal kDot = 10;
constexpr qreal kGap = 6;
constexpr qreal kTextSize = 13;
constexpr qreal kItemSpacing = 14;
constexpr qreal kLineSpacing = 4;
constexpr qreal kBandPaddingX = 16;
constexpr qreal kBandPaddingY = 10;

QFont legendFont() { return UiTheme::font(kTextSize); }

// Each entry's rectangle in a band `width` wide, flowing from the right.
QVector<QRectF> bandItems(qreal width) {
  QVector<QRectF> rects;
  const qreal right = width - kBandPaddingX;
  qreal x = right;
  qreal y = kBandPaddingY;
  qreal lineHeight = 0;
  for (const QString& tier : IsnadTreeLegend::tiers()) {
    const QSizeF size = IsnadTreeLegend::itemSize(tier);
    // Wraps only when the line already holds an entry (x < right), so an entry wider than the band
    // still sits alone on its line; otherwise it wraps once its left edge would pass the left
    // padding.
    if (x < right && x - size.width() < kBandPaddingX) {
      x = right;
      y += lineHeight + kLineSpacing;
      lineHeight = 0;
    }
    rects.append(QRectF(QPointF(x - size.width(), y), size));
    // The next entry's right edge, left of this one by the item spacing.
    x -= size.width() + kItemSpacing;
    lineHeight = std::max(lineHeight, size.height());
  }
  return rects;
}

}  // namespace

namespace IsnadTreeLegend {

const QStringList& tiers() {
  static const QStringList list = {"prophet", "sahabi", "thiqah", "saduq", "weak", "compiler"};
  return list;
}

QColor dotColor(const QString& tier, const IsnadTreePalette& palette) {
  // The dot takes the text colour TierChipColors picks for this tier on the palette's surface,
  // with the palette's dark flag.
  return TierChipColors::of(UiTheme::argb(gradeTierColor(tier)), palette.surface, palette.dark).text;
}

QSizeF itemSize(const QString& tier) {
  const QFontMetricsF metrics(legendFont());
  // The height is the taller of the dot and the font's line.
  return {kDot + kGap + metrics.horizontalAdvance(gradeTierLabelAr(tier)) + 2, std::max(kDot, metrics.height())};
}

void paintItem(QPainter& painter, const QRectF& rect, const QString& tier, const IsnadTreePalette& palette,
               bool rightToLeft) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const qreal dotX = rightToLeft ? rect.right() - kDot : rect.left();
  painter.setPen(Qt::NoPen);
  painter.setBrush(dotColor(tier, palette));
  painter.drawEllipse(QRectF(dotX, rect.center().y() - kDot / 2, kDot, kDot));
  painter.setPen(palette.text);
  painter.setFont(legendFont());
  const QRectF text = rightToLeft ? rect.adjusted(0, 0, -(kDot + kGap), 0) : rect.adjusted(kDot + kGap, 0, 0, 0);
  QTextOption option(Qt::AlignVCenter | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
  // The label is always laid out right to left; only its alignment inside the rectangle follows
  // rightToLeft.
  option.setTextDirection(Qt::RightToLeft);
  painter.drawText(text, gradeTierLabelAr(tier), option);
  painter.restore();
}

qreal bandHeight(qreal width) {
  const QVector<QRectF> items = bandItems(width);
  // The trailing 1 is the one-pixel rule paintBand draws along the bottom; no entries give height
  // 0.
  return items.isEmpty() ? 0 : items.last().bottom() + kBandPaddingY + 1;
}

void paintBand(QPainter& painter, qreal width, const IsnadTreePalette& palette) {
  const qreal height = bandHeight(width);
  painter.fillRect(QRectF(0, 0, width, height - 1), palette.surface);
  painter.fillRect(QRectF(0, height - 1, width, 1), palette.lines);
  const QVector<QRectF> items = bandItems(width);
  // bandItems appends one rectangle per tier in tiers() order, so index i of both lists names the
  // same tier.
  for (int i = 0; i < items.size(); ++i) paintItem(painter, items[i], tiers()[i], palette, true);
}

}  // namespace IsnadTreeLegend
