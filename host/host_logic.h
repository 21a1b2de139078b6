#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The host's decisions, kept free of platform calls so that every platform
// can test them.

inline constexpr const char* kVelmoraVersionLine = "Velmora 1.0.0+1";

// The window's place and size before DPI scaling, in logical pixels.
inline constexpr QRect kInitialWindowRect{10, 10, 1280, 720};

// Title bar from the system's "AppsUseLightTheme" value: 0 asks for a dark
// title bar, any other value a light one; an unreadable value (nullopt)
// leaves the title bar as it is (nullopt).
std::optional<bool> titleBarDarkFor(std::optional<uint32_t> appsUseLightTheme);

// A logical rectangle on a monitor of the given DPI, in physical pixels:
// each value times dpi/96, truncated.
QRect scaleForDpi(const QRect& logical, int dpi);

// An argument as UTF-8: unchanged when it is valid UTF-8, else empty.
std::string utf8ArgumentOrEmpty(std::string_view bytes);
// A UTF-16 argument converted to UTF-8; invalid UTF-16 gives the empty text.
std::string utf8FromUtf16OrEmpty(std::u16string_view text);

// The program's arguments without the program path, each made valid UTF-8.
std::vector<std::string> appArguments(int argc, const char* const* argv);

// Where the app library and its packaged assets lie, seen from the program's
// folder. A bundle keeps both in data/ beside the program; an installed
// program finds them under its prefix (lib/velmora, share/velmora), so the
// same binary works from any prefix.
struct AppLayout {
  QString library;    // for QLibrary: the name without "lib" and suffix
  QString assetsDir;  // db/, catalog/, fonts/
};
AppLayout appLayout(const QString& programDir, bool bundled);
// The layout of the program in programDir: bundled when data/ lies beside it.
AppLayout findAppLayout(const QString& programDir);

bool wantsVersion(const std::vector<std::string>& args);
// "--screenshots DIR" with a non-empty DIR: the window is never shown on screen.
bool wantsScreenshots(const std::vector<std::string>& args);
