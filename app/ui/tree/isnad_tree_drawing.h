#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>

#include "data/models.h"
#include "ui/tree/isnad_tree_layout.h"
#include "ui/widgets/shaped_line.h"
#include "ui/ui_theme.h"

class QPainter;

// The colours a tree is drawn in, taken from a theme, so that the screen and
// a saved picture draw the same tree the same way.
struct IsnadTreePalette {
  QColor canvas;           // the diagram area behind the cards, opaque
  QColor surface;          // card fill
  QColor text;             // card labels
  QColor lines;            // edges and arrowheads
  QColor labelBackground;  // behind edge captions
  QColor labelText;        // edge captions: the text colour at 80 %
  QColor focus;            // ring around the card that has keyboard focus
  QColor hoverOverlay, pressOverlay;
  QColor shadow;
  bool dark = false;

  static IsnadTreePalette fromColors(const UiTheme::Colors& colors);
};

// What the pointer and the keyboard are doing to the cards (indexes into cards(), −1 for none).
struct IsnadCardStates {
  int hovered = -1;
  int pressed = -1;
  int focused = -1;
};

// What one card is doing, as its picture shows it.
struct IsnadCardState {
  bool hovered = false;
  bool pressed = false;
  bool focused = false;
};

// One tree laid out and with every text shaped once, ready to paint any part
// of its canvas, on screen or into a file. Building it is the whole cost of a
// new tree; painting only draws.
class IsnadTreeDrawing {
 public:
  struct Card {
    IsnadTreeNode node;
    QRectF rect;
    bool tappable = false;  // the node names a narrator
    QColor tierColor;
    QList<ShapedLine> labelLines;  // at most two, the second cut with an ellipsis
    ShapedLine tierLabel;
  };
  struct Edge {
    IsnadEdgeCurve curve;
    QPainterPath path;
    ShapedLine caption;  // empty: no caption
    QRectF captionRect;   // the rounded background
    QRectF bounds;
  };

  IsnadTreeDrawing() = default;
  explicit IsnadTreeDrawing(const IsnadTree& tree);

  QSizeF canvasSize() const { return canvasSize_; }
  const QList<Card>& cards() const { return cards_; }
  const QList<Edge>& edges() const { return edges_; }
  // The topmost card under a canvas point, or −1.
  int cardAt(QPointF canvasPoint) const;

  // A saved picture: the tier legend in a band above the whole canvas. On
  // paper nothing opens, so the cards carry no open mark.
  QSizeF pictureSize() const;
  void paintPicture(QPainter& painter, const IsnadTreePalette& palette) const;

  // The parts of paint(), for a painter that keeps pictures of card faces.
  void paintEdges(QPainter& painter, const QRectF& exposed, const IsnadTreePalette& palette) const;
  // Everything of a card but its name: shadow, frame, tier chip and, for a
  // card that opens a narrator, the open mark unless left out.
  // Cards with the same faceKey() and state have the same face.
  void paintCardFace(QPainter& painter, const Card& card, const IsnadTreePalette& palette,
                     IsnadCardState state, bool openMark = true) const;
  void paintCardLabel(QPainter& painter, const Card& card, const IsnadTreePalette& palette) const;
  static QString faceKey(const Card& card, IsnadCardState state);
  // How far shadows and the focus ring reach past a card's rect.
  static constexpr qreal kFaceReach = 8;

 private:
  void paintEdge(QPainter& painter, const Edge& edge, const IsnadTreePalette& palette) const;

  QSizeF canvasSize_;
  qreal labelInset_ = 0;  // from a label line's top to its text's top
  qreal tierInset_ = 0;   // from the chip's top to its text's top
  QList<Card> cards_;
  QList<Edge> edges_;
};
