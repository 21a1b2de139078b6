#pragma once

#include <QString>
#include <cstdint>

// The three colour themes. Colours are ARGB words so that this stays QtCore
// only; the widget layer turns them into a palette and style.
enum class AppThemeMode { warmPaper = 0, light = 1, dark = 2 };

struct AppTheme {
  AppThemeMode mode = AppThemeMode::warmPaper;
  bool dark = false;
  uint32_t text = 0;           // on-surface
  uint32_t lines = 0;          // outline variant: lines and borders
  uint32_t primary = 0;
  uint32_t background = 0;     // page background
  uint32_t accent = 0;         // secondary
  uint32_t surface = 0;        // cards, bars, fields
  uint32_t raisedSurface = 0;  // highest surface container
  uint32_t onPrimary = 0;
  uint32_t onAccent = 0;
  uint32_t error = 0;
  uint32_t onError = 0;
  QString fontFamily = QStringLiteral("Amiri");
};

namespace AppThemes {
AppTheme forMode(AppThemeMode mode);
}

// Arabic name of a mode as the theme button's tooltip shows it: "ورقي", "فاتح", "داكن".
QString themeModeNameAr(AppThemeMode mode);
