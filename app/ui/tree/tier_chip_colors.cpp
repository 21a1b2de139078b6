/*
 * Picks the text and fill colours of a tier chip. On light themes the tier colour is used as
 * given. In the dark theme of() lightens it toward white in 5 % steps, composites the 13 % fill
 * over the surface, and keeps the first step whose text-to-chip contrast reaches 4.5, by relative
 * luminance. The fill is the chosen text colour at 13 % alpha.
 */
#include "ui/tree/tier_chip_colors.h"

#include <algorithm>
#include <cmath>

#include "ui/ui_theme.h"

namespace {

constexpr qreal kFillOpacity = 0.13;
constexpr qreal kReadableContrast = 4.5;
constexpr int kLiftSteps = 20;  // lighter in steps of 5 %

qreal channelLuminance(qreal value) {
  // Turns a gamma-encoded channel in 0..1 into linear light before the channels are weighted.
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

qreal luminance(const QColor& c) {
  return 0.2126 * channelLuminance(c.redF()) + 0.7152 * channelLuminance(c.greenF()) +
         0.0722 * channelLuminance(c.blueF());
}

qreal contrast(const QColor& a, const QColor& b) {
  const auto [dim, bright] = std::minmax({luminance(a), luminance(b)});  // by value: no references to temporaries
  return (bright + 0.05) / (dim + 0.05);
}

// The same hue and saturation, lighter by `amount` of the way to white.
QColor lightened(const QColor& color, qreal amount) {
  if (amount <= 0) return color;
  const qreal lightness = color.lightnessF();
  // Lightness 0.3 with amount 0.5 becomes 0.3 + 0.7 * 0.5 = 0.65.
  return QColor::fromHslF(color.hslHueF(), color.hslSaturationF(), lightness + (1 - lightness) * amount).toRgb();
}

QColor mixed(const QColor& from, const QColor& to, qreal amount) {
  return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                          from.greenF() + (to.greenF() - from.greenF()) * amount,
                          from.blueF() + (to.blueF() - from.blueF()) * amount);
}

}  // namespace

TierChipColors TierChipColors::of(const QColor& tierColor, const QColor& surface, bool dark) {
  QColor text = tierColor;
  if (dark) {
    for (int step = 0; step <= kLiftSteps; ++step) {
      text = lightened(tierColor, qreal(step) / kLiftSteps);
      const QColor chip = mixed(surface, text, kFillOpacity);  // the fill as it shows on the surface
      // If no step reaches 4.5, the loop ends at step 20, where the text has lightness 1.
      if (contrast(text, chip) >= kReadableContrast) break;
    }
  }
  return {text, UiTheme::withAlpha(text, kFillOpacity)};
}
