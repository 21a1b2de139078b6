/*
 * Turns an AppThemeMode into a full AppTheme. forMode picks one of three fixed sets of seven role
 * colours and hands it to build, which derives the remaining colours from the brightness alone.
 * themeModeNameAr picks the Arabic name by the same integer tests, so a mode's name and its
 * colours always agree.
 */
#include "core/theme.h"

namespace {

struct ThemeColours {
  uint32_t text;
  uint32_t lines;
  uint32_t primary;
  uint32_t background;
  uint32_t accent;
  uint32_t surface;
  uint32_t raisedSurface;
};

// The one builder behind all three themes: they differ only in brightness and
// the seven role colours; everything else follows from the brightness.
AppTheme build(AppThemeMode mode, bool dark, const ThemeColours& colours) {
  AppTheme theme;
  theme.mode = mode;
  theme.dark = dark;
  theme.text = colours.text;
  theme.lines = colours.lines;
  theme.primary = colours.primary;
  theme.background = colours.background;
  theme.accent = colours.accent;
  theme.surface = colours.surface;
  theme.raisedSurface = colours.raisedSurface;
  theme.onPrimary = dark ? 0xFF0A241C : 0xFFFFFFFF;
  theme.onAccent = 0xFFFFFFFF;
  theme.error = dark ? 0xFFF87171 : 0xFFB91C1C;
  theme.onError = 0xFFFFFFFF;
  return theme;
}

}  // namespace

AppTheme AppThemes::forMode(AppThemeMode mode) {
  const int index = static_cast<int>(mode);
  // Any value above 1 falls to the dark theme and any value below 1 to warm paper, so a mode cast
  // from 7 still yields a complete dark theme and one cast from -1 a warm-paper theme.
  if (index > 1) {
    return build(AppThemeMode::dark, true,
                 {0xFFF2EFE9, 0xFF343B46, 0xFF4DB696, 0xFF121417, 0xFFD4AC5B, 0xFF1C2026, 0xFF252A32});
  }
  if (index == 1) {
    return build(AppThemeMode::light, false,
                 {0xFF111827, 0xFFD9DEE7, 0xFF1B5E4A, 0xFFF7F8FA, 0xFFB68D40, 0xFFFFFFFF, 0xFFEDEFF3});
  }
  return build(AppThemeMode::warmPaper, false,
               {0xFF1F1A14, 0xFFDFD5C5, 0xFF1B5E4A, 0xFFFAF6EE, 0xFFB68D40, 0xFFFFFDF8, 0xFFF3ECE0});
}

QString themeModeNameAr(AppThemeMode mode) {
  const int index = static_cast<int>(mode);
  if (index > 1) return QStringLiteral("داكن");
  if (index == 1) return QStringLiteral("فاتح");
  return QStringLiteral("ورقي");
}
