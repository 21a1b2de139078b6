/*
 * Draws card faces on first request and caches them by IsnadTreeDrawing::faceKey. useDeviceScale
 * drops the whole cache when the scale or the pixel ratio changes. face paints a missing face into
 * a transparent pixmap covering the card plus kFaceReach on every side.
 */
#include "ui/tree/isnad_card_faces.h"

#include <QPainter>
#include <cmath>

void IsnadCardFaces::useDeviceScale(qreal deviceScale, qreal pixelRatio) {
  if (deviceScale == deviceScale_ && pixelRatio == pixelRatio_) return;
  faces_.clear();
  deviceScale_ = deviceScale;
  pixelRatio_ = pixelRatio;
}

const QPixmap& IsnadCardFaces::face(const IsnadTreeDrawing& drawing, const IsnadTreeDrawing::Card& card,
                                    IsnadCardState state, const IsnadTreePalette& palette) {
  const QString key = IsnadTreeDrawing::faceKey(card, state);
  auto found = faces_.find(key);
  if (found != faces_.end()) return *found;

  constexpr qreal reach = IsnadTreeDrawing::kFaceReach;
  const QRectF area = card.rect.adjusted(-reach, -reach, reach, reach);
  // Size in device pixels, rounded up: a 100 × 40 area at device scale 2 gives a 200 × 80 pixmap.
  QPixmap picture(int(std::ceil(area.width() * deviceScale_)), int(std::ceil(area.height() * deviceScale_)));
  picture.setDevicePixelRatio(pixelRatio_);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    // The painter works in logical pixels after setDevicePixelRatio, so dividing gives canvas
    // units: device scale 3 at ratio 2 paints at 1.5.
    const qreal scale = deviceScale_ / pixelRatio_;
    painter.scale(scale, scale);
    painter.translate(-area.topLeft());
    drawing.paintCardFace(painter, card, palette, state);
  }
  return *faces_.insert(key, picture);
}
