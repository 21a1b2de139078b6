/*
 * Builds the tree view: a header with a wrapping legend of LegendItem widgets and three zoom
 * buttons, a one-pixel Divider, and the IsnadTreeCanvas filling the rest. Buttons and keys route
 * to the canvas's zoomBy, resetView and panBy. setTree hands the canvas a fresh shared drawing and
 * resets the view only when the hadith id changes. Legend items and the divider repaint on
 * UiTheme::changed, and narrator taps on the canvas are re-emitted as the view's own signal.
 */
#include "ui/tree/isnad_tree_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ui/tree/isnad_tree_canvas.h"
#include "ui/tree/isnad_tree_drawing.h"
#include "ui/tree/isnad_tree_legend.h"
#include "ui/ui_theme.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icon_button.h"

namespace {

// One entry of the tier legend, painted as a saved picture paints it.
class LegendItem : public QWidget {
 public:
  explicit LegendItem(const QString& tier, QWidget* parent = nullptr) : QWidget(parent), tier_(tier) {
    setAccessibleName(gradeTierLabelAr(tier));
    // The entry's size comes from the theme's font, so a theme change redoes geometry as well as
    // the paint.
    UiTheme::onChanged(this, [this] { updateGeometry(); update(); });
  }
  QSize sizeHint() const override {
    const QSizeF size = IsnadTreeLegend::itemSize(tier_);
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
  }
  // The minimum equals the hint so the flow layout never squeezes an entry and clips its label.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The palette is built from the live theme colours at each paint, so no stored copy can go
    // stale.
    IsnadTreeLegend::paintItem(painter, QRectF(rect()), tier_, IsnadTreePalette::fromColors(UiTheme::colors()),
                               layoutDirection() == Qt::RightToLeft);
  }

 private:
  QString tier_;
};

class Divider : public QWidget {
 public:
  explicit Divider(QWidget* parent = nullptr) : QWidget(parent) {
    setFixedHeight(1);
    UiTheme::onChanged(this, [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), UiTheme::colors().lines); }
};

}  // namespace

IsnadTreeView::IsnadTreeView(QWidget* parent) : QWidget(parent) {
  // In right-to-left order the first widget added to the header, the legend, sits at the right and
  // the buttons follow it leftwards.
  setLayoutDirection(Qt::RightToLeft);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(12, 6, 12, 6);
  header->setSpacing(4);
  legend_ = buildLegend();
  header->addWidget(legend_, 1);
  zoomOut_ = new IconButton(IconGlyph::zoomOut, QStringLiteral("تصغير"), this);
  zoomOut_->setObjectName(QStringLiteral("treeZoomOut"));
  connect(zoomOut_, &QAbstractButton::clicked, this, [this] { _zoomBy(kZoomOutFactor); });
  reset_ = new IconButton(IconGlyph::fitScreen, QStringLiteral("إعادة ضبط العرض"), this);
  reset_->setObjectName(QStringLiteral("treeReset"));
  connect(reset_, &QAbstractButton::clicked, this, &IsnadTreeView::_resetZoom);
  zoomIn_ = new IconButton(IconGlyph::zoomIn, QStringLiteral("تكبير"), this);
  zoomIn_->setObjectName(QStringLiteral("treeZoomIn"));
  connect(zoomIn_, &QAbstractButton::clicked, this, [this] { _zoomBy(kZoomInFactor); });
  // Top alignment keeps the buttons level with the legend's first line when the legend wraps onto
  // several lines.
  for (IconButton* button : {zoomOut_, reset_, zoomIn_}) header->addWidget(button, 0, Qt::AlignTop);
  column->addLayout(header);
  column->addWidget(new Divider(this));

  canvas_ = new IsnadTreeCanvas(this);
  canvas_->setObjectName(QStringLiteral("treeCanvas"));
  canvas_->setLayoutDirection(Qt::LeftToRight);  // the canvas's x runs left to right whatever the page
  connect(canvas_, &IsnadTreeCanvas::narratorTapped, this, &IsnadTreeView::narratorTapped);
  column->addWidget(canvas_, 1);
  // Focusing the view focuses the canvas; key events the canvas leaves ignored propagate up to
  // this widget's keyPressEvent.
  setFocusProxy(canvas_);
}

IsnadTreeView::~IsnadTreeView() = default;

QWidget* IsnadTreeView::buildLegend() {
  auto* legend = new QWidget(this);
  auto* flow = new FlowLayout(legend, 14, 4);
  flow->setContentsMargins(0, 6, 0, 6);
  for (const QString& tier : IsnadTreeLegend::tiers()) flow->addWidget(new LegendItem(tier, legend));
  return legend;
}

void IsnadTreeView::setTree(const IsnadTree& tree) {
  // No tree yet counts as another hadith, so the first tree shown always starts from a reset view.
  const bool anotherHadith = !tree_ || tree_->hadith_id != tree.hadith_id;
  tree_ = tree;
  // The drawing is built once from the tree and shared as const with the canvas.
  canvas_->setDrawing(std::make_shared<const IsnadTreeDrawing>(tree));
  // A new tree of the same hadith keeps the current zoom and pan.
  if (anotherHadith) canvas_->resetView();
}

void IsnadTreeView::_zoomBy(double factor) { canvas_->zoomBy(factor); }

void IsnadTreeView::_resetZoom() { canvas_->resetView(); }

void IsnadTreeView::keyPressEvent(QKeyEvent* event) {
  // An arrow key shows more of the canvas in its direction.
  switch (event->key()) {
    // Equal stands beside Minus on keyboards where + needs Shift, and Underscore is Minus with
    // Shift, so both pairs work with or without Shift.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return _zoomBy(kZoomInFactor);
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return _zoomBy(kZoomOutFactor);
    case Qt::Key_0:
      return _resetZoom();
    case Qt::Key_Left:
      // The pan offset has the opposite sign to the arrow: Left moves the content 48 to the right.
      return canvas_->panBy(QPointF(kArrowPanStep, 0));
    case Qt::Key_Right:
      return canvas_->panBy(QPointF(-kArrowPanStep, 0));
    case Qt::Key_Up:
      return canvas_->panBy(QPointF(0, kArrowPanStep));
    case Qt::Key_Down:
      return canvas_->panBy(QPointF(0, -kArrowPanStep));
    default:
      // Other keys go to the base class, which ignores them so they carry on to the parent.
      QWidget::keyPressEvent(event);
  }
}
