#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QStaticText>
#include <QStringList>

#include "data/models.h"
#include "ui/tree/isnad_tree_layout.h"
#include "ui/ui_theme.h"

class QPainter;

// The colours a tree is drawn in, taken from a theme, so that the screen and
// a saved picture draw the same tree the same way.
struct IsnadTreePalette {
  QColor canvas;           // the diagram area behind the cards
  QColor surface;          // card fill
  QColor text;             // card labels
  QColor lines;            // edges and arrowheads
  QColor labelBackground;  // behind edge captions
  QColor labelText;        // edge captions: the text colour at 80 %
  QColor focus;            // ring around the card that has keyboard focus
  QColor hoverOverlay, pressOverlay;
  QColor shadow;

  static IsnadTreePalette fromColors(const UiTheme::Colors& colors);
};

// What the pointer and the keyboard are doing to the cards (indexes into cards(), −1 for none).
struct IsnadCardStates {
  int hovered = -1;
  int pressed = -1;
  int focused = -1;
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
    QList<QStaticText> labelLines;  // at most two, the second cut with an ellipsis
    QList<qreal> labelWidths;
    QStaticText tierLabel;
    qreal tierWidth = 0;
  };
  struct Edge {
    IsnadEdgeCurve curve;
    QPainterPath path;
    QStaticText caption;  // empty: no caption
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

  // Paints what falls inside `exposed` (canvas coordinates): edges in list
  // order, each finished before the next, then the cards in node order.
  void paint(QPainter& painter, const QRectF& exposed, const IsnadTreePalette& palette,
             const IsnadCardStates& states = {}) const;
  // The whole canvas on its background, as a saved picture shows it.
  void paintCanvas(QPainter& painter, const IsnadTreePalette& palette) const;

 private:
  void paintEdge(QPainter& painter, const Edge& edge, const IsnadTreePalette& palette) const;
  void paintCard(QPainter& painter, const Card& card, const IsnadTreePalette& palette, bool hovered, bool pressed,
                 bool focused) const;

  QSizeF canvasSize_;
  QList<Card> cards_;
  QList<Edge> edges_;
};
