#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

#include "ui/tree/isnad_tree_drawing.h"

// Pictures of card faces (everything of a card but its name) at one device
// scale, drawn on first use. Cards that differ only in their names share a
// face, so a tree of hundreds of cards needs a handful of pictures, and a new
// tree keeps them. Another scale or theme starts afresh.
class IsnadCardFaces {
 public:
  // Forgets every picture unless they were drawn at this many device pixels per canvas unit.
  void useDeviceScale(qreal deviceScale, qreal pixelRatio);
  void clear() { faces_.clear(); }

  // The face, whose top-left corner belongs at the card's rect grown by IsnadTreeDrawing::kFaceReach.
  const QPixmap& face(const IsnadTreeDrawing& drawing, const IsnadTreeDrawing::Card& card, IsnadCardState state,
                      const IsnadTreePalette& palette);

 private:
  QHash<QString, QPixmap> faces_;
  qreal deviceScale_ = 0;
  qreal pixelRatio_ = 1;
};
