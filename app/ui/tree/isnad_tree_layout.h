#pragma once

#include <QHash>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "data/models.h"

// Where everything of an isnad tree sits on its canvas, in logical pixels.
// The document already holds the layout as fractions; this only scales it to
// a canvas whose size follows from the tree's shape.
namespace IsnadTreeGeometry {
constexpr double kColumnPitch = 215;  // width per node of the widest level
constexpr double kWidthMargin = 160;
constexpr double kMinWidth = 680;
constexpr double kRowPitch = 132;     // height per level, and the vertical inset
constexpr double kMinHeight = 540;
constexpr double kInsetX = 230;       // 115 on each side
constexpr double kInsetY = 132;       // 66 on each side
constexpr double kCardWidth = 178;
constexpr double kCardHeight = 74;
constexpr double kEdgeStroke = 1.7;
constexpr double kCurveGap = 4;       // the curve stops short of the card; the arrowhead covers it
constexpr double kArrowHalfWidth = 4.5;
constexpr double kArrowHeight = 7;
constexpr double kCaptionPaddingX = 10;  // in total, around the caption text
constexpr double kCaptionPaddingY = 2;
constexpr double kCaptionRadius = 6;
constexpr double kCaptionPixelSize = 11.5;
}  // namespace IsnadTreeGeometry

struct IsnadTreeLayout {
  QSizeF canvasSize;
  QHash<QString, QPointF> centres;  // node id → card centre; a repeated id keeps the last node

  static IsnadTreeLayout of(const IsnadTree& tree);
  static QSizeF canvasSizeOf(const IsnadTree& tree);
  static QPointF centreOf(const IsnadTreeNode& node, QSizeF canvasSize);
  static QRectF cardRect(QPointF centre);
};

// One edge: a cubic curve from the middle of the lower edge of the start card
// to just above the end card, an arrowhead touching the end card, and the
// caption's centre between them.
struct IsnadEdgeCurve {
  QPointF start, control1, control2, end;
  QPolygonF arrowhead;
  QPointF captionCentre;

  static IsnadEdgeCurve between(QPointF fromCentre, QPointF toCentre);
  QRectF bounds() const;  // of the curve and the arrowhead
};
