/*
 * Scales a tree's fractional node positions onto a canvas in logical pixels and shapes each edge
 * as a cubic curve with an arrowhead. of() sizes the canvas first, from the widest level and the
 * depth, then places each node's card centre in that canvas through centreOf(). cardRect() and
 * IsnadEdgeCurve::between() build on those centres, and bounds() gives the area an edge paints.
 */
#include "ui/tree/isnad_tree_layout.h"

#include <QMap>
#include <algorithm>

using namespace IsnadTreeGeometry;

QSizeF IsnadTreeLayout::canvasSizeOf(const IsnadTree& tree) {
  QMap<qint64, int> perLevel;
  int widest = 2;  // a tree of one or two nodes per level is as wide as one of two
  // Counts the nodes of each level as it goes; levels 0, 1, 1, 1 give a widest level of 3, so the
  // width is max(680, 3 * 215 + 160 = 805) = 805.
  for (const IsnadTreeNode& node : tree.nodes) widest = std::max(widest, ++perLevel[node.level]);
  const double width = std::max(kMinWidth, widest * kColumnPitch + kWidthMargin);
  // A max_depth of 2 gives 3 rows of 132 = 396, below the 540 minimum, so the height is 540.
  const double height = std::max(kMinHeight, (double(tree.max_depth) + 1) * kRowPitch);
  return {width, height};
}

IsnadTreeLayout IsnadTreeLayout::of(const IsnadTree& tree) {
  IsnadTreeLayout layout;
  layout.canvasSize = canvasSizeOf(tree);
  layout.centres.reserve(tree.nodes.size());
  for (const IsnadTreeNode& node : tree.nodes) layout.centres.insert(node.id, centreOf(node, layout.canvasSize));
  return layout;
}

// An x of 0 lands 115 from the left edge and 1 lands 115 from the right; on an 805-wide canvas x =
// 0.5 gives 0.5 * 575 + 115 = 402.5.
QPointF IsnadTreeLayout::centreOf(const IsnadTreeNode& node, QSizeF canvas) {
  // Fractions of the span between the insets, left to right and top to bottom.
  return {node.x * (canvas.width() - kInsetX) + kInsetX / 2, node.y * (canvas.height() - kInsetY) + kInsetY / 2};
}

QRectF IsnadTreeLayout::cardRect(QPointF centre) {
  return {centre.x() - kCardWidth / 2, centre.y() - kCardHeight / 2, kCardWidth, kCardHeight};
}

IsnadEdgeCurve IsnadEdgeCurve::between(QPointF from, QPointF to) {
  const double half = kCardHeight / 2;
  const double top = to.y() - half;
  // Halfway between the start card's lower edge and the end card's upper edge; both control points
  // sit at this height, so the curve leaves and enters its cards vertically.
  const double mid = (from.y() + half + top) / 2;
  IsnadEdgeCurve curve;
  curve.start = QPointF(from.x(), from.y() + half);
  curve.control1 = QPointF(from.x(), mid);
  curve.control2 = QPointF(to.x(), mid);
  curve.end = QPointF(to.x(), top - kCurveGap);
  curve.arrowhead << QPointF(to.x(), top) << QPointF(to.x() - kArrowHalfWidth, top - kArrowHeight)
                  << QPointF(to.x() + kArrowHalfWidth, top - kArrowHeight);
  curve.captionCentre = QPointF((from.x() + to.x()) / 2, mid);
  return curve;
}

QRectF IsnadEdgeCurve::bounds() const {
  // A cubic Bézier stays inside the hull of its four points.
  QPolygonF hull;
  hull << start << control1 << control2 << end;
  // Widened by the stroke width so the edges of the drawn line stay inside the rectangle.
  return hull.boundingRect().united(arrowhead.boundingRect()).adjusted(-kEdgeStroke, -kEdgeStroke, kEdgeStroke,
                                                                       kEdgeStroke);
}
