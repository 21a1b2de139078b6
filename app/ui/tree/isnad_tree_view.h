#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "data/models.h"

class IconButton;
class IsnadTreeCanvas;
class IsnadTreeDrawing;

// One isnad tree as a zoomable, pannable diagram: the tier legend and the
// zoom buttons above, the canvas below. Keys: + and − zoom, 0 resets, the
// arrows pan, Tab walks the narrator cards and Enter opens one.
// Showing another hadith's tree returns to scale 1 at the top-left; a new
// tree of the same hadith keeps the view.
class IsnadTreeView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kZoomInFactor = 1.18;
  static constexpr double kZoomOutFactor = 0.85;
  static constexpr double kArrowPanStep = 48;

  explicit IsnadTreeView(QWidget* parent = nullptr);
  ~IsnadTreeView() override;

  void setTree(const IsnadTree& tree);
  const std::optional<IsnadTree>& tree() const { return tree_; }

  void _zoomBy(double factor);
  void _resetZoom();

  IsnadTreeCanvas* canvas() const { return canvas_; }
  IconButton* zoomInButton() const { return zoomIn_; }
  IconButton* zoomOutButton() const { return zoomOut_; }
  IconButton* resetButton() const { return reset_; }
  QWidget* legend() const { return legend_; }

 signals:
  void narratorTapped(qint64 narratorId);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildLegend();

  std::optional<IsnadTree> tree_;
  QWidget* legend_;
  IconButton* zoomOut_;
  IconButton* reset_;
  IconButton* zoomIn_;
  IsnadTreeCanvas* canvas_;
};
