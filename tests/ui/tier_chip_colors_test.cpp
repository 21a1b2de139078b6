/*
 * Checks TierChipColors for every grade tier in the three themes. On the light themes the chip
 * keeps the tier colour as its text over that colour at 13% alpha. On the dark theme the text must
 * reach a contrast of at least 4.5 against the fill as composited on the surface, while keeping
 * its hue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/theme.h"
#include "data/models.h"
#include "ui/tree/tier_chip_colors.h"
#include "ui/ui_theme.h"

namespace {

double luminance(const QColor& c) {
  // This is the WCAG relative luminance of linearised sRGB channels: white gives 1, black 0, so
  // their contrast (1 + 0.05) / (0 + 0.05) is 21.
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The text against its chip as it shows on the surface.
double chipContrast(const TierChipColors& chip, const QColor& surface) {
  const double a = chip.fill.alphaF();
  // The translucent fill is blended over the surface by its alpha, since the text is read against
  // the mixed colour; at alpha 0.13 the result keeps 87% of the surface.
  const QColor shown = QColor::fromRgbF(surface.redF() * (1 - a) + chip.fill.redF() * a,
                                        surface.greenF() * (1 - a) + chip.fill.greenF() * a,
                                        surface.blueF() * (1 - a) + chip.fill.blueF() * a);
  const auto [dim, bright] = std::minmax({luminance(chip.text), luminance(shown)});
  return (bright + 0.05) / (dim + 0.05);
}

const char* const kTiers[] = {"prophet", "compiler", "sahabi", "thiqah", "saduq", "weak", ""};

TEST(TierChipColorsTest, LightThemesUseTheTierColourAndTheDarkThemeLiftsItUntilItReads) {
  for (AppThemeMode mode : {AppThemeMode::warmPaper, AppThemeMode::light}) {
    const UiTheme::Colors theme = UiTheme::colorsFor(AppThemes::forMode(mode));
    for (const char* tier : kTiers) {
      const QColor color = UiTheme::argb(gradeTierColor(tier));
      const TierChipColors chip = TierChipColors::of(color, theme.surface, theme.dark);
      EXPECT_EQ(chip.text, color) << tier;
      EXPECT_EQ(chip.fill, UiTheme::withAlpha(color, 0.13)) << tier;
    }
  }
  const UiTheme::Colors dark = UiTheme::colorsFor(AppThemes::forMode(AppThemeMode::dark));
  for (const char* tier : kTiers) {
    const QColor color = UiTheme::argb(gradeTierColor(tier));
    const TierChipColors chip = TierChipColors::of(color, dark.surface, dark.dark);
    EXPECT_GE(chipContrast(chip, dark.surface), 4.5) << tier;
    // Hue is a fraction from 0 to 1 here, so 0.02 allows about seven degrees.
    EXPECT_NEAR(chip.text.hslHueF(), color.hslHueF(), 0.02) << tier << ": the same hue, lighter";
  }
  // A colour that already reads on the dark surface stays as it is.
  const QColor pale(0xF2, 0xEF, 0xE9);
  // true is passed directly as the dark flag, the same way dark.dark is passed above.
  EXPECT_EQ(TierChipColors::of(pale, dark.surface, true).text, pale);
}

}  // namespace
