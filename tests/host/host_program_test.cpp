/*
 * Runs the built program as a separate process from the bundle folder and checks what it prints
 * and writes. It covers the version line, a one-line failure when the app library cannot be found,
 * and the screenshot tour's image files. Every run gets a fresh temporary home folder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/program_run.h"

// Runs the built program from the bundle (VELMORA_BUNDLE_DIR, set by ctest).

namespace {

QString bundleDir() { return qEnvironmentVariable("VELMORA_BUNDLE_DIR"); }

class HostProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing bundle skips rather than fails, so a build without the bundle still passes.
    if (bundleDir().isEmpty() || !QFile::exists(bundleDir() + "/Velmora")) GTEST_SKIP() << "no built bundle";
    ASSERT_TRUE(home.isValid());
  }
  QTemporaryDir home;
};

}  // namespace

TEST_F(HostProgramTest, VersionPrintsTheVersionLine) {
  const ProgramRun run = runProgram(bundleDir() + "/Velmora", {"--version"}, home.path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Velmora 1.0.0+1\n");
}

TEST_F(HostProgramTest, WithoutItsAppLibraryItEndsWithCodeOneAndOneLine) {
  QTemporaryDir lonely;
  const QString copy = lonely.filePath("Velmora");
  // A copy of only the executable has no data folder beside it, so it cannot find its library.
  ASSERT_TRUE(QFile::copy(bundleDir() + "/Velmora", copy));
  QFile(copy).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
  const ProgramRun run = runProgram(copy, {}, home.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.startsWith("Velmora: ")) << run.err.toStdString();
}

TEST_F(HostProgramTest, ScreenshotTourWritesEveryPageInEveryThemeAndSize) {
  if (!QFile::exists(bundleDir() + "/data/assets/db/orvane.sqlite")) GTEST_SKIP() << "no bundled database";
  const QString out = home.filePath("shots");
  const ProgramRun run = runProgram(bundleDir() + "/Velmora", {"--screenshots", out}, home.path());
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  for (const char* page : {"search", "books", "sanad", "dictionary", "catalog", "bookmarks", "startup-error"}) {
    for (const char* theme : {"warmPaper", "light", "dark"}) {
      for (const char* size : {"1280x720", "800x600"}) {
        // Files are named page-theme-size.png, so seven pages, three themes and two sizes give 42
        // expected files.
        const QString file = QStringLiteral("%1/%2-%3-%4.png").arg(out, page, theme, size);
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
      }
    }
  }
  // Nothing of the user's was written by the tour beyond the working copy.
  EXPECT_FALSE(QFile::exists(home.filePath("data/Velmora/Velmora/preferences.json")));
}
