/*
 * Checks the isnad tree's layout numbers and the interactive view built on them. IsnadTreeLayout,
 * IsnadEdgeCurve and IsnadTreeDrawing are tested as plain values: canvas size, card positions,
 * edge curves and captions. The fixture then shows an IsnadTreeView of a two-node tree in a 900 by
 * 700 window and drives its canvas with buttons, the wheel, drags and keys. Scale and offset are
 * compared with expected numbers, and grabbed window images with full repaints. Theme tests switch
 * themes through UiTheme and restore the warm-paper theme at the end, so later tests start from
 * it.
 */
#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "tree_fixture.h"
#include "ui/tree/isnad_tree_canvas.h"
#include "ui/tree/isnad_tree_drawing.h"
#include "ui/tree/isnad_tree_view.h"
#include "ui/tree/tier_chip_colors.h"
#include "ui/widgets/icon_button.h"

namespace {

// The canvas never falls below 680 by 540: two nodes per level and no nodes at all both give that
// size. A level of five widens it to 1235, and a depth of five deepens it to 792.
TEST(IsnadTreeLayoutTest, CanvasSizeFollowsTheWidestLevelAndTheDepth) {
  struct Case {
    const char* what;
    QList<qint64> levels;  // one node per entry, on that level
    qint64 maxDepth;
    QSizeF size;
  };
  const Case cases[] = {
      {"two per level at most", {0, 1, 1, 2}, 2, {680, 540}},
      {"a level of five", {0, 1, 1, 1, 1, 1}, 2, {1235, 540}},
      {"depth five", {0, 1}, 5, {680, 792}},
      {"no nodes", {}, 0, {680, 540}},
  };
  for (const Case& c : cases) {
    QList<IsnadTreeNode> nodes;
    // Each node's id is the list size at the time it is added, so ids run "0", "1" and so on
    // without repeats.
    for (qint64 level : c.levels) nodes.append(treeNode(QString::number(nodes.size()), 0.5, 0.5, level));
    EXPECT_EQ(IsnadTreeLayout::canvasSizeOf(treeOf(1, nodes, {}, c.maxDepth)), c.size) << c.what;
  }
}

TEST(IsnadTreeLayoutTest, CardsSitAtTheirFractionsInsideTheInsets) {
  // The card at fractions (0,0) sits at (26,29). The card at (1,1) is 178 by 74 and ends at
  // (654,511), so an inset of 26 across and 29 down is kept on each side of the 680 by 540 canvas.
  const IsnadTree tree = treeOf(1, {treeNode("a", 0, 0), treeNode("b", 1, 1, 1), treeNode("a", 0.5, 0.5)});
  const IsnadTreeDrawing drawing(tree);
  ASSERT_EQ(drawing.cards().size(), 3);
  EXPECT_EQ(drawing.cards()[0].rect.topLeft(), QPointF(26, 29));
  EXPECT_EQ(drawing.cards()[1].rect.topLeft(), QPointF(476, 437));
  EXPECT_EQ(drawing.cards()[1].rect.size(), QSizeF(178, 74));
  // A repeated id: each node keeps its card, edges use the last one's centre.
  EXPECT_EQ(IsnadTreeLayout::of(tree).centres.value("a"), QPointF(340, 270));
}

TEST(IsnadTreeLayoutTest, AnEdgeRunsFromTheLowerEdgeOfOneCardToTheUpperEdgeOfTheNext) {
  // From (100,100) to (300,300), the start drops 37, half a 74-high card, to y 137. The arrow tip
  // stops 37 above the target at y 263, and the line ends 4 earlier, at 259. Both control points
  // sit at the middle height 200 above their ends, the arrowhead is 9 wide and 7 deep, and the
  // caption centre is the midpoint.
  const IsnadEdgeCurve curve = IsnadEdgeCurve::between(QPointF(100, 100), QPointF(300, 300));
  EXPECT_EQ(curve.start, QPointF(100, 137));
  EXPECT_EQ(curve.control1, QPointF(100, 200));
  EXPECT_EQ(curve.control2, QPointF(300, 200));
  EXPECT_EQ(curve.end, QPointF(300, 259));
  EXPECT_EQ(curve.arrowhead, QPolygonF({QPointF(300, 263), QPointF(295.5, 256), QPointF(304.5, 256)}));
  EXPECT_EQ(curve.captionCentre, QPointF(200, 200));
}

TEST(IsnadTreeLayoutTest, EdgesToMissingNodesAreLeftOutAndCaptionsOnlyWhereLabelled) {
  const IsnadTree tree = treeOf(1, {treeNode("a", 0.5, 0), treeNode("b", 0.5, 1, 1)},
                                {{"a", "b", ""}, {"a", "ghost", "عن"}, {"ghost", "b", ""}, {"b", "a", "حدثنا"}});
  const IsnadTreeDrawing drawing(tree);
  ASSERT_EQ(drawing.edges().size(), 2);
  EXPECT_TRUE(drawing.edges()[0].caption.text().isEmpty());
  EXPECT_TRUE(drawing.edges()[0].captionRect.isNull());
  EXPECT_EQ(drawing.edges()[1].caption.text(), "حدثنا");
}

class IsnadTreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    // 900 is wider than the two-node canvas of 680, so the tree opens centred.
    view.resize(900, 700);
    view.setTree(twoNodeTree(1));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::setActiveWindow(&view);
  }

  IsnadTreeCanvas* canvas() const { return view.canvas(); }
  // What the window shows now: its backing store after pending updates, not a fresh render.
  QImage shown() {
    QApplication::sendPostedEvents();
    return view.screen()->grabWindow(view.winId()).toImage();
  }
  // Marking the whole canvas dirty makes the next grab a full repaint, the reference against which
  // the incremental paints are compared.
  QImage repaintedInFull() {
    canvas()->update();
    return shown();
  }
  QPoint onScreen(QPointF canvasPoint) const { return canvas()->mapFromCanvas(canvasPoint).toPoint(); }
  QPointF cardCentre(int index) const { return canvas()->drawing()->cards()[index].rect.center(); }

  IsnadTreeView view;
};

TEST_F(IsnadTreeViewTest, ZoomButtonsStepTheScaleWithinItsBounds) {
  // Each zoom-in multiplies the scale by 1.18, giving 1, then 1.18, then 1.3924.
  QTest::mouseClick(view.zoomInButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 1.18);
  QTest::mouseClick(view.zoomInButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 1.3924);

  view._resetZoom();
  // From 2.2, one step would give 2.596, which is held at the maximum of 2.5.
  view._zoomBy(2.2);
  QTest::mouseClick(view.zoomInButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 2.5);
  QTest::mouseClick(view.zoomInButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 2.5);

  view._resetZoom();
  // From 0.4, a zoom-out by 0.85 would give 0.34, which is held at the minimum of 0.35.
  view._zoomBy(0.4);
  QTest::mouseClick(view.zoomOutButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 0.35);
  QTest::mouseClick(view.resetButton(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 1);
  EXPECT_EQ(canvas()->offset(), canvas()->homeOffset());
}

TEST_F(IsnadTreeViewTest, ButtonZoomKeepsTheViewportCornerAndWheelZoomKeepsThePointUnderThePointer) {
  // Button zooms hold the canvas point under the viewport's top-left corner, checked after a zoom
  // in and again after a zoom out.
  view._zoomBy(2);
  canvas()->panBy(QPointF(-300, -100));
  const QPointF corner = canvas()->mapToCanvas(QPointF(0, 0));
  view._zoomBy(IsnadTreeView::kZoomInFactor);
  EXPECT_NEAR(canvas()->mapToCanvas(QPointF(0, 0)).x(), corner.x(), 1e-9);
  EXPECT_NEAR(canvas()->mapToCanvas(QPointF(0, 0)).y(), corner.y(), 1e-9);
  view._zoomBy(IsnadTreeView::kZoomOutFactor);
  EXPECT_NEAR(canvas()->mapToCanvas(QPointF(0, 0)).x(), corner.x(), 1e-9);

  view._resetZoom();
  const QPointF pointer(300, 200);
  const QPointF under = canvas()->mapToCanvas(pointer);
  const double scale = canvas()->scale();
  // A wheel notch of 120 multiplies the scale by exp(kWheelPixelsPerNotch / 200) and holds the
  // canvas point under the pointer.
  QWheelEvent wheel(pointer, canvas()->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas(), &wheel);
  EXPECT_NEAR(canvas()->scale(), scale * std::exp(IsnadTreeCanvas::kWheelPixelsPerNotch / 200), 1e-9);
  EXPECT_NEAR(canvas()->mapToCanvas(pointer).x(), under.x(), 1e-9);
  EXPECT_NEAR(canvas()->mapToCanvas(pointer).y(), under.y(), 1e-9);
}

TEST_F(IsnadTreeViewTest, PanningStopsWithAtMost140OfEmptySpacePastAnEdge) {
  view._zoomBy(2);  // a canvas larger than the viewport
  // Panning far right and down clamps the offset at 140 scaled by 2, that is 280. Panning far the
  // other way stops where the canvas's far edge plus 140, times 2, meets the widget's far edge.
  canvas()->panBy(QPointF(5000, 5000));
  EXPECT_EQ(canvas()->offset(), QPointF(280, 280));  // the margin, scaled
  canvas()->panBy(QPointF(-10000, -10000));
  const QSizeF canvasSize = canvas()->drawing()->canvasSize();
  EXPECT_DOUBLE_EQ(canvas()->offset().x(), canvas()->width() - (canvasSize.width() + 140) * 2);
  EXPECT_DOUBLE_EQ(canvas()->offset().y(), canvas()->height() - (canvasSize.height() + 140) * 2);
}

TEST_F(IsnadTreeViewTest, APannedOrRethemedViewShowsWhatAFullRepaintShows) {
  // Whole-pixel moves shift what is shown and paint only the uncovered strips;
  // card faces are pictures kept per scale and theme.
  view._zoomBy(1.5);
  shown();
  // The steps include whole and fractional pixels, and each panned image must equal a full
  // repaint.
  for (const QPointF step : {QPointF(-15, 0), QPointF(-15, -7), QPointF(0, 12), QPointF(-2.5, 0.25)}) {
    canvas()->panBy(step);
    const QImage panned = shown();
    EXPECT_EQ(panned, repaintedInFull()) << step.x() << "," << step.y();
  }
  // After a switch to the dark theme, a fresh view set to the same scale and offset supplies the
  // reference image.
  UiTheme::apply(AppThemes::forMode(AppThemeMode::dark));
  const QImage dark = shown();
  IsnadTreeView fresh;
  fresh.resize(view.size());
  fresh.setTree(twoNodeTree(1));
  fresh.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
  fresh.canvas()->zoomBy(canvas()->scale());
  fresh.canvas()->panBy(canvas()->offset() - fresh.canvas()->offset());
  ASSERT_EQ(fresh.canvas()->offset(), canvas()->offset());
  QApplication::sendPostedEvents();
  EXPECT_EQ(dark, fresh.screen()->grabWindow(fresh.winId()).toImage());
  useWarmPaperTheme();
}

TEST_F(IsnadTreeViewTest, AReleasedDragGlidesOnByWholePixelsAndStops) {
  view._zoomBy(2);  // room to glide
  const QPoint start(400, 300);
  QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(canvas(), start + QPoint(-10, 0));
  QTest::mouseMove(canvas(), start + QPoint(-30, 0));
  QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, start + QPoint(-30, 0));
  // The release starts a glide that must end within 5 seconds. It must stop further left than the
  // drag's 30 pixels, at a whole-pixel offset and with no vertical drift.
  ASSERT_TRUE(canvas()->isGliding());
  QTRY_VERIFY_WITH_TIMEOUT(!canvas()->isGliding(), 5000);
  EXPECT_LT(canvas()->offset().x(), -30);  // it went on in the drag's direction
  EXPECT_EQ(canvas()->offset().x(), std::round(canvas()->offset().x()));
  EXPECT_EQ(canvas()->offset().y(), 0);
}

TEST_F(IsnadTreeViewTest, AnotherHadithResetsTheViewAndTheSameHadithKeepsIt) {
  view._zoomBy(1.5);
  canvas()->panBy(QPointF(-40, -40));
  const QPointF offset = canvas()->offset();
  view.setTree(twoNodeTree(1));  // rebuilt, same hadith (a theme change, a reload)
  EXPECT_DOUBLE_EQ(canvas()->scale(), 1.5);
  EXPECT_EQ(canvas()->offset(), offset);
  // A tree of another hadith restores scale 1 and the home offset.
  view.setTree(twoNodeTree(2));
  EXPECT_DOUBLE_EQ(canvas()->scale(), 1);
  EXPECT_EQ(canvas()->offset(), canvas()->homeOffset());
}

TEST_F(IsnadTreeViewTest, OnlyNarratorCardsOpenOnClick) {
  QSignalSpy tapped(&view, &IsnadTreeView::narratorTapped);
  // Card 1 has no narrator and emits nothing; card 0's tap carries narrator id 7.
  QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, onScreen(cardCentre(1)));  // no narrator
  EXPECT_EQ(tapped.count(), 0);
  QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, onScreen(cardCentre(0)));
  ASSERT_EQ(tapped.count(), 1);
  EXPECT_EQ(tapped[0][0].toLongLong(), 7);
  // A drag that starts on a card pans instead of opening it.
  const QPoint start = onScreen(cardCentre(0));
  QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(canvas(), start + QPoint(-30, -30));
  QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, start + QPoint(-30, -30));
  EXPECT_EQ(tapped.count(), 1);
}

TEST_F(IsnadTreeViewTest, KeyboardZoomsPansAndOpensCards) {
  QSignalSpy tapped(&view, &IsnadTreeView::narratorTapped);
  canvas()->setFocus(Qt::TabFocusReason);  // as Tab does: the first narrator card takes focus
  EXPECT_EQ(canvas()->focusedCard(), 0);
  QTest::keyClick(canvas(), Qt::Key_Return);
  ASSERT_EQ(tapped.count(), 1);
  EXPECT_EQ(tapped[0][0].toLongLong(), 7);

  // Plus and Minus step by the same 1.18 and 0.85 as the buttons. Right moves the offset left, and
  // 0 resets both scale and offset.
  QTest::keyClick(canvas(), Qt::Key_Plus);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 1.18);
  const double before = canvas()->offset().x();
  QTest::keyClick(canvas(), Qt::Key_Right);  // shows more of the right: the canvas moves left
  EXPECT_LT(canvas()->offset().x(), before);
  QTest::keyClick(canvas(), Qt::Key_Minus);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 1.18 * 0.85);
  QTest::keyClick(canvas(), Qt::Key_0);
  EXPECT_DOUBLE_EQ(canvas()->scale(), 1);
  EXPECT_EQ(canvas()->offset(), canvas()->homeOffset());
}

TEST(IsnadTreeHomeTest, ATreeOpensCentredWhenNarrowAndWithItsRootInViewWhenWide) {
  useWarmPaperTheme();
  // A level of five (a canvas 1235 wide) under one root, placed by x.
  const auto wide = [](double rootX) {
    QList<IsnadTreeNode> nodes{treeNode("root", rootX, 0, 0, 1)};
    // Five children at x fractions 0, 0.25, 0.5, 0.75 and 1 make the canvas 1235 wide, wider than
    // the 800 view.
    for (int i = 0; i < 5; ++i) nodes.append(treeNode(QString::number(i), i / 4.0, 1, 1));
    return treeOf(1, nodes);
  };
  struct Case {
    const char* what;
    IsnadTree tree;
    int viewWidth;
    double rootCentreX;  // where the root card's centre shows; negative: only "in view"
  };
  // In the 1000 view the 680 canvas is centred, putting the root's centre at 500. In the 800 view
  // a middle root is centred at 400, while a root at either end only has to be fully in view.
  const Case cases[] = {
      {"narrow tree, wide view: centred", twoNodeTree(1), 1000, 500},
      {"root in the middle of a wide tree", wide(0.5), 800, 400},
      {"root at the right end", wide(1), 800, -1},
      {"root at the left end", wide(0), 800, -1},
  };
  for (const Case& c : cases) {
    IsnadTreeView view;
    view.resize(c.viewWidth, 600);
    view.setTree(c.tree);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    IsnadTreeCanvas* canvas = view.canvas();
    ASSERT_EQ(canvas->width(), c.viewWidth) << c.what;
    EXPECT_DOUBLE_EQ(canvas->scale(), 1) << c.what;
    EXPECT_EQ(canvas->offset().y(), 0) << c.what;
    const QRectF root = canvas->drawing()->cards()[0].rect.translated(canvas->offset());
    // In every case the root card must lie fully inside the view, at scale 1 and with the offset's
    // y at 0.
    EXPECT_GE(root.left(), 0) << c.what;
    EXPECT_LE(root.right(), c.viewWidth) << c.what;
    if (c.rootCentreX >= 0) {
      EXPECT_NEAR(root.center().x(), c.rootCentreX, 0.5) << c.what;
    }
    // The canvas covers the view wherever it is wider.
    const double canvasWidth = canvas->drawing()->canvasSize().width();
    if (canvasWidth > c.viewWidth) {
      EXPECT_LE(canvas->offset().x(), 0) << c.what;
      EXPECT_GE(canvas->offset().x() + canvasWidth, c.viewWidth) << c.what;
    }
  }
}

TEST_F(IsnadTreeViewTest, AnUntouchedTreeStaysCentredWhenTheViewIsResized) {
  // Untouched, the 680 canvas is centred at offset x (900 − 680) / 2 = 110, and after widening to
  // 1100 at 210. After a pan, a resize keeps the offset.
  EXPECT_EQ(canvas()->offset(), QPointF((900 - 680) / 2, 0));
  view.resize(1100, 700);
  QApplication::sendPostedEvents();
  EXPECT_EQ(canvas()->offset(), QPointF((1100 - 680) / 2, 0));
  canvas()->panBy(QPointF(-20, 0));
  const QPointF moved = canvas()->offset();
  view.resize(1000, 700);
  QApplication::sendPostedEvents();
  EXPECT_EQ(canvas()->offset(), moved);  // the reader's place is kept
}

TEST_F(IsnadTreeViewTest, LegendDotsTakeTheColourOfTheTierChipsInEveryTheme) {
  for (AppThemeMode mode : {AppThemeMode::warmPaper, AppThemeMode::light, AppThemeMode::dark}) {
    UiTheme::apply(AppThemes::forMode(mode));
    // The legend has six direct child items, one per tier, in the order of the list below.
    const auto items = view.legend()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(items.size(), 6);
    const QStringList tiers = {"prophet", "sahabi", "thiqah", "saduq", "weak", "compiler"};
    for (int i = 0; i < items.size(); ++i) {
      const QImage picture = items[i]->grab().toImage();
      // Right to left, the 10-pixel dot ends at the item's right edge.
      const QColor dot = picture.pixelColor(picture.width() - 5 * picture.devicePixelRatio(), picture.height() / 2);
      // The expected colour is the text colour that TierChipColors derives for the tier's grade
      // colour on the current surface and dark setting.
      const QColor chip =
          TierChipColors::of(UiTheme::argb(gradeTierColor(tiers[i])), UiTheme::colors().surface, UiTheme::colors().dark)
              .text;
      EXPECT_EQ(dot.rgb(), chip.rgb()) << tiers[i].toStdString() << " in theme " << int(mode);
    }
  }
  useWarmPaperTheme();
}

TEST_F(IsnadTreeViewTest, LegendNamesTheTiersInOrderAndEmptyTreesStillDraw) {
  QStringList legend;
  for (QWidget* item : view.legend()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The test reads each item's accessibleName as the legend's text, in child order.
    legend.append(item->accessibleName());
  }
  EXPECT_EQ(legend, QStringList({"النبي ﷺ", "صحابي", "ثقة", "صدوق", "ضعيف", "المصنف"}));
  // An empty tree of depth 0 still gets the 680 by 540 canvas and a non-null grab.
  view.setTree(treeOf(3, {}, {}, 0));
  EXPECT_EQ(canvas()->drawing()->canvasSize(), QSizeF(680, 540));
  EXPECT_FALSE(canvas()->grab().isNull());
}

}  // namespace
