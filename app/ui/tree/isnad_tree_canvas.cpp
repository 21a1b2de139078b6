/*
 * Shows an IsnadTreeDrawing that can be panned and zoomed; a widget point equals offset_ + canvas
 * point × scale_. Drags pan through panBy, which clamps each axis. A fast release starts a
 * timer-driven glide that decays exponentially. The wheel and pinch gestures zoom around a point,
 * and Tab walks focus through the tappable cards. Cards are painted from faces cached in
 * IsnadCardFaces, with their labels drawn on top. states_ holds hover, press and focus card
 * indices, with -1 for none. A tap, or Enter on a focused card, emits narratorTapped with the
 * card's narrator id. atHome_ keeps the home offset in step with resizes and new drawings until
 * the user moves the view.
 */
#include "ui/tree/isnad_tree_canvas.h"

#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kDragThreshold = 4;       // a press that moves less is a tap
constexpr double kGlideTimeConstant = 0.325;  // seconds for the glide to lose 63 % of its speed
constexpr double kGlideStopSpeed = 15;      // pixels per second
constexpr int kGlideIntervalMs = 16;
constexpr double kRevealMargin = 24;        // space kept around a card that gets focus

// The allowed range of one offset coordinate: the viewport may show at most
// `margin` of empty space past either end of the canvas. Where the whole
// canvas and its margins fit in the viewport they may sit anywhere inside it.
// The current value always stays allowed, so the view never jumps.
double clampAxis(double proposed, double current, double canvasLength, double viewportLength, double scale,
                 double margin) {
  // Example: canvas 1000, viewport 400, scale 1, margin 50. startAtStart is 50 and endAtEnd is 400
  // − 1050 = −650, so the offset may range over [−650, 50]. With a 200-wide canvas, endAtEnd is
  // 150 and the range is [50, 150].
  const double startAtStart = margin * scale;                             // margin's start at the viewport's start
  const double endAtEnd = viewportLength - (canvasLength + margin) * scale;  // margin's end at the viewport's end
  // Including current in the bounds means that after a zoom leaves the offset outside the range,
  // panning is never forced to snap back.
  const double low = std::min({startAtStart, endAtEnd, current});
  const double high = std::max({startAtStart, endAtEnd, current});
  return std::clamp(proposed, low, high);
}

}  // namespace

IsnadTreeCanvas::IsnadTreeCanvas(QWidget* parent) : QWidget(parent) {
  // StrongFocus lets Tab and clicks give the canvas focus, and mouse tracking gives hover without
  // a button held. The opaque attribute matches paintEvent, which fills every exposed rect.
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_AcceptTouchEvents, false);
  glide_ = new QTimer(this);
  glide_->setInterval(kGlideIntervalMs);
  glide_->setTimerType(Qt::PreciseTimer);
  connect(glide_, &QTimer::timeout, this, &IsnadTreeCanvas::glideStep);
  // Cached faces hold palette colours, so a theme change must drop them.
  UiTheme::onChanged(this, [this] {
    faces_.clear();
    update();
  });
}

IsnadTreeCanvas::~IsnadTreeCanvas() = default;

void IsnadTreeCanvas::setDrawing(std::shared_ptr<const IsnadTreeDrawing> drawing) {
  drawing_ = std::move(drawing);
  // A new drawing is re-centred only while the view is still at home.
  if (atHome_) offset_ = homeOffset();
  // The old indices refer to the previous drawing's cards, so every state is cleared.
  states_ = {};
  // -1 marks that the canvas holds focus while no card is focused.
  if (hasFocus() && drawing_) states_.focused = -1;
  update();
}

double IsnadTreeCanvas::clampScale(double scale) const { return std::clamp(scale, kMinScale, kMaxScale); }

void IsnadTreeCanvas::zoomBy(double factor) { zoomAt(factor, QPointF(0, 0)); }

void IsnadTreeCanvas::zoomAt(double factor, QPointF point) {
  const double target = clampScale(scale_ * factor);
  // At the scale limits nothing changes and no viewChanged is emitted.
  if (target == scale_) return;
  // Keeps the canvas point under `point` fixed. With offset 0 and point 100, zooming from scale 1
  // to 2 gives offset −100, so canvas point 100 still lands at widget 100.
  offset_ = point - (point - offset_) * (target / scale_);
  scale_ = target;
  atHome_ = false;
  update();
  emit viewChanged();
}

void IsnadTreeCanvas::resetView() {
  stopGlide();
  scale_ = 1;
  offset_ = homeOffset();
  atHome_ = true;
  update();
  emit viewChanged();
}

QPointF IsnadTreeCanvas::homeOffset() const {
  if (!drawing_) return {};
  const double canvasWidth = drawing_->canvasSize().width();
  const double viewWidth = width();
  // A canvas narrower than the view is centred horizontally, on a whole pixel.
  if (canvasWidth <= viewWidth) return {std::round((viewWidth - canvasWidth) / 2), 0};
  // The root is the card on the first level; without one, the reading side (the right).
  const IsnadTreeDrawing::Card* root = nullptr;
  for (const IsnadTreeDrawing::Card& card : drawing_->cards()) {
    // The strict < keeps the first card of the lowest level.
    if (!root || card.node.level < root->node.level) root = &card;
  }
  const double wanted = root ? viewWidth / 2 - root->rect.center().x() : viewWidth - canvasWidth;
  // Clamped so no empty space shows past either edge. For view 400, canvas 1000 and root centre
  // 900, wanted is −700 and is clamped to −600, which shows the canvas's right end.
  return {std::round(std::clamp(wanted, viewWidth - canvasWidth, 0.0)), 0};
}

void IsnadTreeCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (atHome_) offset_ = homeOffset();
}

void IsnadTreeCanvas::panBy(QPointF delta) {
  if (!drawing_) return;
  const QSizeF canvas = drawing_->canvasSize();
  const QPointF proposed = offset_ + delta;
  const QPointF clamped(
      clampAxis(proposed.x(), offset_.x(), canvas.width(), width(), scale_, kBoundaryMargin),
      clampAxis(proposed.y(), offset_.y(), canvas.height(), height(), scale_, kBoundaryMargin));
  // Without movement, atHome_ stays as it was and no signal is emitted.
  if (clamped == offset_) return;
  atHome_ = false;
  moveView(clamped);
  emit viewChanged();
}

void IsnadTreeCanvas::moveView(QPointF offset) {
  // The movement in device pixels: 2 logical pixels at ratio 1.5 is 3 device pixels. It still
  // takes the update path, because the ratio itself is not whole.
  const QPointF moved = (offset - offset_) * devicePixelRatioF();
  offset_ = offset;
  // A move by whole device pixels shifts what is drawn and paints only the uncovered strips;
  // the picture comes out the same as a full repaint, since everything keeps its pixel phase.
  const bool whole = moved.x() == std::round(moved.x()) && moved.y() == std::round(moved.y()) &&
                     devicePixelRatioF() == std::round(devicePixelRatioF());
  // A shift as large as the widget leaves nothing on screen to reuse, so the whole widget is
  // repainted instead.
  if (whole && std::abs(moved.x()) < width() && std::abs(moved.y()) < height()) {
    const QPointF logical = moved / devicePixelRatioF();
    scroll(int(logical.x()), int(logical.y()));
  } else {
    update();
  }
}

bool IsnadTreeCanvas::isGliding() const { return glide_->isActive(); }

void IsnadTreeCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const IsnadTreePalette palette = IsnadTreePalette::fromColors(UiTheme::colors());
  painter.fillRect(event->rect(), palette.canvas);
  if (!drawing_) return;
  painter.translate(offset_);
  painter.scale(scale_, scale_);
  // The dirty rect mapped back into canvas coordinates, so the edges and cards outside it are
  // skipped.
  const QRectF exposed = painter.worldTransform().inverted().mapRect(QRectF(event->rect()));
  drawing_->paintEdges(painter, exposed, palette);
  paintCards(painter, exposed, palette);
}

void IsnadTreeCanvas::paintCards(QPainter& painter, const QRectF& exposed, const IsnadTreePalette& palette) {
  const qreal ratio = devicePixelRatioF();
  // Zooming changes the device scale, which drops the cached faces.
  faces_.useDeviceScale(scale_ * ratio, ratio);
  constexpr qreal reach = IsnadTreeDrawing::kFaceReach;
  // Grown by the face reach, so a card whose face spills into the exposed area is still painted.
  const QRectF reached = exposed.adjusted(-reach, -reach, reach, reach);
  const auto& cards = drawing_->cards();
  for (int i = 0; i < cards.size(); ++i) {
    const IsnadTreeDrawing::Card& card = cards[i];
    if (!card.rect.intersects(reached)) continue;
    const IsnadCardState state{states_.hovered == i, states_.pressed == i, states_.focused == i};
    const QPixmap& face = faces_.face(*drawing_, card, state, palette);
    // The face goes on whole device pixels, copied rather than resampled; its name moves with it.
    const QPointF exact = mapFromCanvas(card.rect.topLeft() - QPointF(reach, reach));
    // Rounded to the device grid: at ratio 2, x = 10.3 becomes round(20.6) / 2 = 10.5.
    const QPointF snapped(std::round(exact.x() * ratio) / ratio, std::round(exact.y() * ratio) / ratio);
    // The pixmap is drawn in widget pixels without scaling, so the canvas transform is removed
    // first.
    painter.resetTransform();
    painter.drawPixmap(snapped, face);
    // The label's origin is shifted by the same snap as the face, so the label stays where it
    // belongs on the face.
    const QPointF origin = offset_ + snapped - exact;
    painter.setTransform(QTransform(scale_, 0, 0, scale_, origin.x(), origin.y()));
    drawing_->paintCardLabel(painter, card, palette);
  }
}

int IsnadTreeCanvas::tappableCardAt(QPointF point) const {
  if (!drawing_) return -1;
  const int index = drawing_->cardAt(mapToCanvas(point));
  // A card that is not tappable counts as no card, so it gets no hand cursor and no press.
  return index >= 0 && drawing_->cards()[index].tappable ? index : -1;
}

void IsnadTreeCanvas::setHovered(int index) {
  if (states_.hovered == index) return;
  states_.hovered = index;
  setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void IsnadTreeCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  stopGlide();
  buttonDown_ = true;
  dragging_ = false;
  pressPoint_ = lastPoint_ = event->position();
  velocity_ = QPointF();
  moveClock_.start();
  // Remembered so that a release over the same card opens it.
  states_.pressed = tappableCardAt(event->position());
  update();
}

void IsnadTreeCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!buttonDown_) {
    setHovered(tappableCardAt(event->position()));
    return;
  }
  const QPointF point = event->position();
  // Moves under 4 pixels (Manhattan distance) are ignored until a drag begins. Once it begins, the
  // press is cleared so the release does not open a card.
  if (!dragging_ && (point - pressPoint_).manhattanLength() < kDragThreshold) return;
  if (!dragging_) {
    dragging_ = true;
    states_.pressed = -1;
    setCursor(Qt::ClosedHandCursor);
  }
  const QPointF delta = point - lastPoint_;
  // At least 1 ms, so a zero interval cannot divide by zero. A 10-pixel move in 20 ms is 500 px/s,
  // which adds 350 to 0.3 of the old velocity.
  const double seconds = std::max(moveClock_.restart(), qint64(1)) / 1000.0;
  // Smoothed, so the glide follows the last movements rather than the last event.
  velocity_ = velocity_ * 0.3 + (delta / seconds) * 0.7;
  lastPoint_ = point;
  panBy(delta);
}

void IsnadTreeCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !buttonDown_) return QWidget::mouseReleaseEvent(event);
  buttonDown_ = false;
  const int pressed = states_.pressed;
  states_.pressed = -1;
  setCursor(Qt::ArrowCursor);
  if (dragging_) {
    dragging_ = false;
    // A drag that stopped before the release does not glide.
    if (moveClock_.elapsed() < 80 && std::hypot(velocity_.x(), velocity_.y()) > kGlideStopSpeed) {
      glideClock_.start();
      glide_->start();
    }
  } else if (pressed >= 0 && pressed == tappableCardAt(event->position())) {
    openCard(pressed);
  }
  // Restores the hover state and cursor for whatever now lies under the pointer.
  setHovered(tappableCardAt(event->position()));
  update();
}

void IsnadTreeCanvas::leaveEvent(QEvent* event) {
  setHovered(-1);
  QWidget::leaveEvent(event);
}

void IsnadTreeCanvas::glideStep() {
  const double seconds = std::max(glideClock_.restart(), qint64(1)) / 1000.0;
  // Whole pixels at a time, the rest carried over: whole-pixel moves only repaint the uncovered strips.
  const QPointF step = velocity_ * seconds + glideCarry_;
  const QPointF whole(std::round(step.x()), std::round(step.y()));
  glideCarry_ = step - whole;
  const QPointF before = offset_;
  panBy(whole);
  // One 16 ms tick multiplies the speed by about exp(−0.016 / 0.325) ≈ 0.952.
  velocity_ *= std::exp(-seconds / kGlideTimeConstant);
  // A non-zero step that left the offset unchanged means panBy clamped it away completely.
  const bool blocked = !whole.isNull() && offset_ == before;  // at the boundary
  if (blocked || std::hypot(velocity_.x(), velocity_.y()) < kGlideStopSpeed) stopGlide();
}

void IsnadTreeCanvas::stopGlide() {
  glide_->stop();
  velocity_ = QPointF();
  glideCarry_ = QPointF();
}

void IsnadTreeCanvas::wheelEvent(QWheelEvent* event) {
  stopGlide();
  // A scroll phase or a pixel delta marks a touchpad; with Ctrl held, a touchpad zooms instead of
  // panning.
  const bool touchpad = event->phase() != Qt::NoScrollPhase || !event->pixelDelta().isNull();
  if (touchpad && !(event->modifiers() & Qt::ControlModifier)) {
    panBy(QPointF(event->pixelDelta()));  // two fingers pan, as on a page
  } else {
    const QPoint angle = event->angleDelta();
    // 120 angle units make one wheel notch; the vertical axis is used first, else the horizontal.
    const double notches = (angle.y() != 0 ? angle.y() : angle.x()) / 120.0;
    const double scrolled = -notches * kWheelPixelsPerNotch;  // wheel towards the user scrolls down
    // The factor is exp(notches × kWheelPixelsPerNotch / kWheelZoomPixels): rolling the wheel away
    // from the user gives a factor above 1, which zooms in around the pointer.
    zoomAt(std::exp(-scrolled / kWheelZoomPixels), event->position());
  }
  event->accept();
}

bool IsnadTreeCanvas::event(QEvent* event) {
  if (event->type() == QEvent::NativeGesture) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      // The gesture value is a relative change in scale, so 1 + value multiplies the current
      // scale.
      zoomAt(1 + gesture->value(), mapFromGlobal(gesture->globalPosition()));
      return true;
    }
  }
  return QWidget::event(event);
}

void IsnadTreeCanvas::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (states_.focused >= 0) {
        openCard(states_.focused);
        return;
      }
      break;
    default:
      break;
  }
  // Ignored events pass on to the parent widget.
  event->ignore();  // zoom and pan keys belong to the view around the canvas
}

void IsnadTreeCanvas::openCard(int index) {
  if (!drawing_ || index < 0 || index >= drawing_->cards().size()) return;
  const auto& node = drawing_->cards()[index].node;
  // Cards without a narrator id emit nothing.
  if (node.nid) emit narratorTapped(*node.nid);
}

int IsnadTreeCanvas::nextTappable(int from, bool forward) const {
  if (!drawing_) return -1;
  const auto& cards = drawing_->cards();
  // The search starts next to `from`, so −1 forward begins at card 0 and cards.size() backward
  // begins at the last card.
  for (int i = forward ? from + 1 : from - 1; i >= 0 && i < cards.size(); i += forward ? 1 : -1) {
    if (cards[i].tappable) return i;
  }
  return -1;
}

void IsnadTreeCanvas::focusCard(int index) {
  // An index of −1 clears the focus ring but still repaints.
  states_.focused = index;
  if (index >= 0) {
    // Bring the card into view, keeping the scale.
    const QRectF card = drawing_->cards()[index].rect.adjusted(-kRevealMargin, -kRevealMargin, kRevealMargin,
                                                                kRevealMargin);
    const QRectF onScreen(mapFromCanvas(card.topLeft()), mapFromCanvas(card.bottomRight()));
    QPointF shift;
    if (onScreen.left() < 0) shift.setX(-onScreen.left());
    else if (onScreen.right() > width()) shift.setX(std::max(width() - onScreen.right(), -onScreen.left()));
    if (onScreen.top() < 0) shift.setY(-onScreen.top());
    else if (onScreen.bottom() > height()) shift.setY(std::max(height() - onScreen.bottom(), -onScreen.top()));
    if (!shift.isNull()) {
      // The offset moves here without clamping or scrolling; the full repaint below draws the new
      // position.
      offset_ += shift;
      atHome_ = false;
      emit viewChanged();
    }
  }
  update();
}

void IsnadTreeCanvas::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Tab focuses the first tappable card and Backtab the last; focus from a click focuses no card.
  if (event->reason() == Qt::TabFocusReason) focusCard(nextTappable(-1, true));
  else if (event->reason() == Qt::BacktabFocusReason && drawing_) focusCard(nextTappable(int(drawing_->cards().size()), false));
}

void IsnadTreeCanvas::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  states_.focused = -1;
  update();
}

bool IsnadTreeCanvas::focusNextPrevChild(bool next) {
  // Tab moves between cards while one is focused; after the last card, Qt's normal focus chain
  // takes focus out of the canvas.
  if (hasFocus() && states_.focused >= 0) {
    const int following = nextTappable(states_.focused, next);
    if (following >= 0) {
      focusCard(following);
      return true;
    }
  }
  return QWidget::focusNextPrevChild(next);
}
