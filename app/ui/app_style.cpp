/*
 * A proxy over Fusion that takes over scroll bar geometry, hit testing and painting, and tooltip
 * panels. For scroll bars, subControlRect is the single source of geometry, and
 * hitTestComplexControl and drawComplexControl both call it, so a change there moves clicks and
 * painting together. For tooltips, drawPrimitive paints a rounded tile, and styleHint cuts the
 * tooltip window to that same rounded rectangle. Every other control, metric and hint is passed to
 * Fusion.
 */
#include "ui/app_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include "ui/ui_theme.h"

namespace {

// The handle's cross size is 10 − 2×2 = 6 px, so a radius of 3 rounds its ends into half circles.
constexpr qreal kHandleRadius = 3;
// Used both to paint the tile and to cut the window mask, so the two outlines match.
constexpr qreal kToolTipRadius = 4;

}  // namespace

// The proxy takes ownership of the Fusion style it is given.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_ScrollBarExtent:
      return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
      return kSliderMinLength;
    case PM_ToolTipLabelFrameWidth:
      return 5;  // the label adds 1: 6 px around the text
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const {
  // Options that are not slider options fall through to Fusion, as do all non-scroll-bar controls.
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);

  // The groove is inset by the margin on every side, so the handle never touches the bar's edges.
  const QRect groove = bar->rect.adjusted(kScrollBarMargin, kScrollBarMargin, -kScrollBarMargin, -kScrollBarMargin);
  const bool horizontal = bar->orientation == Qt::Horizontal;
  const int length = horizontal ? groove.width() : groove.height();
  // The range is computed in 64 bits, so maximum − minimum cannot overflow when the bounds are far
  // apart.
  const qint64 range = qint64(bar->maximum) - bar->minimum;
  int handle = length;
  // The handle's share of the groove is the page's share of the content. For length 200, range 300
  // and pageStep 100: 200×100/400 = 50 px. When the range is 0, the handle fills the groove.
  if (range > 0) handle = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
  // The lower bound is capped at the length, so qBound always gets min ≤ max. On a 20 px groove
  // the handle is exactly 20.
  handle = qBound(qMin(kSliderMinLength, length), handle, length);
  // Maps the position into 0..length−handle; upsideDown reverses the direction.
  const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                            bar->upsideDown);
  // Positions along the groove, from its start.
  const auto span = [&](int from, int size) {
    return horizontal ? QRect(groove.x() + from, groove.y(), size, groove.height())
                      : QRect(groove.x(), groove.y() + from, groove.width(), size);
  };
  QRect rect;
  switch (sub) {
    case SC_ScrollBarGroove:
      rect = groove;
      break;
    case SC_ScrollBarSlider:
      rect = span(start, handle);
      break;
    case SC_ScrollBarSubPage:
      rect = span(0, start);
      break;
    case SC_ScrollBarAddPage:
      rect = span(start + handle, length - start - handle);
      break;
    default:
      // Arrows and any other sub-control get an empty rectangle, so they are never hit or drawn.
      return QRect();  // no arrow buttons
  }
  // Mirrors the rectangle for a right-to-left bar.
  return visualRect(bar->direction, bar->rect, rect);
}

QStyle::SubControl AppStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                   const QPoint& point, const QWidget* widget) const {
  if (control != CC_ScrollBar) return QProxyStyle::hitTestComplexControl(control, option, point, widget);
  // The groove is not tested, so a point in the inset margin returns SC_None.
  for (SubControl sub : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
    if (subControlRect(control, option, sub, widget).contains(point)) return sub;
  }
  return SC_None;
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
  // No track: only the handle, in the lines colour, darker under the mouse.
  const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
  // A zero-length groove gives an empty handle, and nothing is drawn.
  if (handle.isEmpty()) return;
  // The handle counts as hovered only while it is the active sub-control and the mouse is over the
  // bar.
  const bool hovered = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
  const UiTheme::Colors& c = UiTheme::colors();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(hovered ? UiTheme::withAlpha(c.text, 0.45) : c.lines);
  painter->drawRoundedRect(QRectF(handle), kHandleRadius, kHandleRadius);
  painter->restore();
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element != PE_PanelTipLabel) return QProxyStyle::drawPrimitive(element, option, painter, widget);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  // The fill comes from the tooltip palette's base colour.
  painter->setBrush(option->palette.toolTipBase());
  painter->drawRoundedRect(QRectF(option->rect), kToolTipRadius, kToolTipRadius);
  painter->restore();
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
  // Needs an option for the rectangle; without one, the hint goes to Fusion.
  if (hint == SH_ToolTip_Mask && option) {
    // Rounded corners: the tooltip window itself is cut to the tile.
    if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData)) {
      QPainterPath tile;
      tile.addRoundedRect(QRectF(option->rect), kToolTipRadius, kToolTipRadius);
      // The rounded path is flattened to a polygon, because a region has no curves.
      mask->region = QRegion(tile.toFillPolygon().toPolygon());
    }
    // Returns 1 even when returnData is not a mask.
    return 1;
  }
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}
