#pragma once

#include <QProxyStyle>

// Fusion with the app's own scroll bars and tooltips: thin scroll bars (10 px,
// a rounded handle inset by 2 px, no arrow buttons, no track) and tooltips as
// rounded tiles in the theme's inverted colours. Drawn in code rather than by
// an application style sheet, which would give every widget a style-sheet
// proxy and restyle each subtree again whenever it is put into a parent.
class AppStyle : public QProxyStyle {
  Q_OBJECT

 public:
  static constexpr int kScrollBarExtent = 10;
  static constexpr int kScrollBarMargin = 2;
  static constexpr int kSliderMinLength = 32;

  AppStyle();

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget = nullptr) const override;
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};
