/*
 * Starts the whole application in a prepared start-up environment and waits up to ten seconds for
 * ready. It then clicks the theme button three times. Each step checks the stored mode, four
 * application palette roles and the font. It also checks colours actually painted by the top bar
 * and by the page behind the sections.
 */
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "orvane_app.h"
#include "startup_environment.h"
#include "ui/home_shell.h"
#include "ui/ui_theme.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/top_bar.h"

TEST(ShellThemeTest, TheThemeButtonRecoloursTheWholeAppAtOnce) {
  StartupEnvironment env;
  OrvaneApp app(env.paths());
  QSignalSpy ready(&app, &OrvaneApp::ready);
  app.resize(1280, 720);
  app.show();
  ASSERT_TRUE(ready.wait(10000));
  HomeShell* shell = app.homeShell();

  // Entries follow the button's cycle, so the first click must land on light.
  const struct {
    AppThemeMode mode;
    QRgb background, surface, primary, text;
  } expected[] = {
      {AppThemeMode::light, 0xFFF7F8FA, 0xFFFFFFFF, 0xFF1B5E4A, 0xFF111827},
      {AppThemeMode::dark, 0xFF121417, 0xFF1C2026, 0xFF4DB696, 0xFFF2EFE9},
      {AppThemeMode::warmPaper, 0xFFFAF6EE, 0xFFFFFDF8, 0xFF1B5E4A, 0xFF1F1A14},
  };
  for (const auto& theme : expected) {
    QTest::mouseClick(shell->themeButton(), Qt::LeftButton);
    SCOPED_TRACE(int(theme.mode));
    ASSERT_EQ(app.settings().themeMode(), theme.mode);
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Window), QColor(theme.background));
    EXPECT_EQ(palette.color(QPalette::Base), QColor(theme.surface));
    EXPECT_EQ(palette.color(QPalette::Highlight), QColor(theme.primary));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(theme.text));
    EXPECT_EQ(QApplication::font().family(), "Amiri");
    // Painted colours, not just the palette: the top bar and the page behind the sections.
    const QImage bar = shell->topBar()->grab().toImage();
    EXPECT_EQ(bar.pixelColor(bar.width() / 2, 8), QColor(theme.surface));
    const QImage page = shell->grab().toImage();
    // A third of the width across and 8 pixels above the bottom is taken to show the page
    // background rather than a section.
    EXPECT_EQ(page.pixelColor(page.width() / 3, page.height() - 8), QColor(theme.background));
  }
}
