/*
 * Checks the colours, dark flag, font family and Arabic name that AppThemes::forMode and
 * themeModeNameAr give for each theme mode, and that an out-of-range mode falls back to the dark
 * theme. Also checks that AppPaths::standard puts assets under the given program directory and
 * data in an absolute per-user directory built from the organization and application names.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "core/app_paths.h"
#include "core/theme.h"

namespace {

TEST(AppThemesTest, KeyColoursOfEachMode) {
  const struct {
    AppThemeMode mode;
    bool dark;
    uint32_t text, lines, primary, background, accent, surface, raised, onPrimary, error;
    const char* nameAr;
  } cases[] = {
      {AppThemeMode::warmPaper, false, 0xFF1F1A14, 0xFFDFD5C5, 0xFF1B5E4A, 0xFFFAF6EE, 0xFFB68D40, 0xFFFFFDF8,
       0xFFF3ECE0, 0xFFFFFFFF, 0xFFB91C1C, "ورقي"},
      {AppThemeMode::light, false, 0xFF111827, 0xFFD9DEE7, 0xFF1B5E4A, 0xFFF7F8FA, 0xFFB68D40, 0xFFFFFFFF,
       0xFFEDEFF3, 0xFFFFFFFF, 0xFFB91C1C, "فاتح"},
      {AppThemeMode::dark, true, 0xFFF2EFE9, 0xFF343B46, 0xFF4DB696, 0xFF121417, 0xFFD4AC5B, 0xFF1C2026,
       0xFF252A32, 0xFF0A241C, 0xFFF87171, "داكن"},
  };
  // onAccent is the same value in every mode, so it is compared with one constant rather than a
  // column of the table.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const AppTheme theme = AppThemes::forMode(c.mode);
    EXPECT_EQ(theme.mode, c.mode);
    EXPECT_EQ(theme.dark, c.dark);
    EXPECT_EQ(theme.text, c.text);
    EXPECT_EQ(theme.lines, c.lines);
    EXPECT_EQ(theme.primary, c.primary);
    EXPECT_EQ(theme.background, c.background);
    EXPECT_EQ(theme.accent, c.accent);
    EXPECT_EQ(theme.surface, c.surface);
    EXPECT_EQ(theme.raisedSurface, c.raised);
    EXPECT_EQ(theme.onPrimary, c.onPrimary);
    EXPECT_EQ(theme.onAccent, 0xFFFFFFFFu);
    EXPECT_EQ(theme.error, c.error);
    EXPECT_EQ(theme.fontFamily, QStringLiteral("Amiri"));
    EXPECT_EQ(themeModeNameAr(c.mode), QString::fromUtf8(c.nameAr));
  }
}

TEST(AppThemesTest, ModesBeyondTheLastAreDark) {
  // 5 lies beyond the three modes listed above; forMode and themeModeNameAr both fall back to the
  // dark values for it.
  const auto beyond = static_cast<AppThemeMode>(5);
  EXPECT_TRUE(AppThemes::forMode(beyond).dark);
  EXPECT_EQ(AppThemes::forMode(beyond).background, 0xFF121417u);
  EXPECT_EQ(themeModeNameAr(beyond), QStringLiteral("داكن"));
}

TEST(AppPathsTest, AssetsBesideTheProgramAndAPerUserDataDirectory) {
  // The names the host sets; this program's own are put back afterwards.
  const QString programName = QCoreApplication::applicationName();
  QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
  QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
  const AppPaths paths = AppPaths::standard("/opt/velmora");
  // appDataDir was computed from the names at the time of the call, so resetting them here leaves
  // paths unchanged.
  QCoreApplication::setOrganizationName(QString());
  QCoreApplication::setApplicationName(programName);

  EXPECT_EQ(paths.assetsDir, QStringLiteral("/opt/velmora/data/assets"));
  EXPECT_TRUE(QDir::isAbsolutePath(paths.appDataDir));
  // The data directory ends with the organization name followed by the application name.
  EXPECT_TRUE(paths.appDataDir.endsWith(QStringLiteral("/Velmora/Velmora"))) << paths.appDataDir.toStdString();
}

}  // namespace
