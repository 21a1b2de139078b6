#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

class QPainter;
struct IsnadTreePalette;

// The tier legend of a tree: for each tier in order, a small dot and the
// tier's name. The dot takes the colour the cards' tier chips write in, so on
// every theme the legend matches the cards it explains. The view above the
// diagram and a saved picture draw it with the same code.
namespace IsnadTreeLegend {

const QStringList& tiers();
QColor dotColor(const QString& tier, const IsnadTreePalette& palette);

// One entry: dot, gap, name.
QSizeF itemSize(const QString& tier);
// Right to left the dot stands at the right end of `rect`, the name to its left.
void paintItem(QPainter& painter, const QRectF& rect, const QString& tier, const IsnadTreePalette& palette,
               bool rightToLeft);

// The legend as a band above a picture `width` wide: entries flow from the
// right and wrap; a rule in the line colour closes the band.
qreal bandHeight(qreal width);
void paintBand(QPainter& painter, qreal width, const IsnadTreePalette& palette);

}  // namespace IsnadTreeLegend
