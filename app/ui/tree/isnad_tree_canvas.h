#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QWidget>
#include <memory>

#include "ui/tree/isnad_card_faces.h"
#include "ui/tree/isnad_tree_drawing.h"

class QTimer;

// The pan-and-zoom viewport of a tree. Canvas point p shows at viewport point
// p × scale + offset. A tree opens at scale 1 with the top of its canvas at
// the top of the view: centred when narrower than the view, otherwise with
// its root card in view (centred where the canvas allows), and it keeps that
// place while the view is resized until the reader moves or zooms it. Dragging pans (with a glide after release),
// the wheel and pinching zoom about the pointer, a touchpad scroll pans;
// panning stops once 140 of empty space shows past an edge of the canvas.
// Narrator cards are reached with Tab and opened with a click, Enter or Space.
class IsnadTreeCanvas : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kMinScale = 0.35;
  static constexpr double kMaxScale = 2.5;
  static constexpr double kBoundaryMargin = 140;
  static constexpr double kWheelPixelsPerNotch = 60;  // a wheel notch counts as this much scrolling
  static constexpr double kWheelZoomPixels = 200;     // scale factor e^(−scrolled / this)

  explicit IsnadTreeCanvas(QWidget* parent = nullptr);
  ~IsnadTreeCanvas() override;

  void setDrawing(std::shared_ptr<const IsnadTreeDrawing> drawing);
  const IsnadTreeDrawing* drawing() const { return drawing_.get(); }

  double scale() const { return scale_; }
  QPointF offset() const { return offset_; }
  // Multiplies the scale by factor (kept within the range) about the
  // viewport's top-left corner: the canvas point shown there stays.
  void zoomBy(double factor);
  // Multiplies the scale by factor about a viewport point, which keeps showing the same canvas point.
  void zoomAt(double factor, QPointF viewportPoint);
  // Scale 1 at the opening place described above.
  void resetView();
  QPointF homeOffset() const;
  // Moves the canvas by delta on screen, as far as the boundary allows.
  void panBy(QPointF delta);
  bool isGliding() const;

  int focusedCard() const { return states_.focused; }
  QPointF mapToCanvas(QPointF viewportPoint) const { return (viewportPoint - offset_) / scale_; }
  QPointF mapFromCanvas(QPointF canvasPoint) const { return canvasPoint * scale_ + offset_; }

 signals:
  void narratorTapped(qint64 narratorId);
  void viewChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  int tappableCardAt(QPointF viewportPoint) const;
  void focusCard(int index);
  int nextTappable(int from, bool forward) const;
  void openCard(int index);
  void setHovered(int index);
  void glideStep();
  void stopGlide();
  double clampScale(double scale) const;
  void moveView(QPointF offset);
  void paintCards(QPainter& painter, const QRectF& exposed, const IsnadTreePalette& palette);

  std::shared_ptr<const IsnadTreeDrawing> drawing_;
  double scale_ = 1;
  QPointF offset_;
  bool atHome_ = true;  // not moved since the last reset: follows the view's size
  IsnadCardStates states_;
  IsnadCardFaces faces_;

  // Dragging and the glide after it.
  bool dragging_ = false;
  bool buttonDown_ = false;
  QPointF pressPoint_;
  QPointF lastPoint_;
  QElapsedTimer moveClock_;
  QPointF velocity_;  // viewport pixels per second
  QTimer* glide_;
  QElapsedTimer glideClock_;
  QPointF glideCarry_;  // the part of a pixel the glide has yet to move
};
