/*
 * Checks the pure helpers the host relies on around start-up: the title-bar theme read from an
 * optional stored number, DPI scaling of the first window rectangle, strict UTF-8 and UTF-16
 * argument conversion, argument filtering, the screenshot switch, and where the app library and
 * assets are looked for. Each test runs a table of inputs through one helper. The last test
 * instead builds real folders in a temporary directory, so the on-disk probe is exercised.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host_logic.h"

TEST(HostLogicTest, TitleBarFollowsAppsUseLightTheme) {
  const struct {
    std::optional<uint32_t> value;
    std::optional<bool> dark;
  } cases[] = {{0u, true}, {1u, false}, {2u, false}, {0xFFFFFFFFu, false}, {std::nullopt, std::nullopt}};
  // Only zero asks for a dark bar, and every other value up to the largest 32-bit one gives light.
  // An absent value yields no preference at all rather than a default.
  for (const auto& c : cases) EXPECT_EQ(titleBarDarkFor(c.value), c.dark);
}

TEST(HostLogicTest, WindowRectScalesWithTheMonitorDpi) {
  const struct {
    int dpi;
    QRect physical;
  } cases[] = {{96, {10, 10, 1280, 720}}, {144, {15, 15, 1920, 1080}}, {120, {12, 12, 1600, 900}},
               {110, {11, 11, 1466, 825}}};  // 1280 × 110/96 = 1466.67, truncated
  // Corner and size are both scaled by dpi/96 and truncated: at 144 the offset 10 becomes 15, and
  // at 110 the height 720 × 110/96 comes out at exactly 825.
  for (const auto& c : cases) EXPECT_EQ(scaleForDpi(kInitialWindowRect, c.dpi), c.physical) << c.dpi;
}

TEST(HostLogicTest, InvalidUtf8ArgumentBecomesEmpty) {
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"--screenshots", "--screenshots"},
      {"\xD8\xB5\xD9\x84\xD8\xA7\xD8\xA9", "\xD8\xB5\xD9\x84\xD8\xA7\xD8\xA9"},  // صلاة
      {"\xFF", ""},
      {"abc\xD8", ""},           // cut in the middle of a character
      {"\xC0\xAF", ""},          // overlong form of "/"
      {"\xED\xA0\x80", ""},      // an encoded surrogate
      {"", ""},
  };
  // Any invalid sequence empties the whole argument rather than dropping only the bad bytes, so a
  // half-decoded value never gets through.
  for (const auto& c : cases) EXPECT_EQ(utf8ArgumentOrEmpty(c.bytes), c.expected);
}

TEST(HostLogicTest, InvalidUtf16ArgumentBecomesEmpty) {
  const struct {
    std::u16string text;
    std::string expected;
  } cases[] = {
      {u"صلاة", "\xD8\xB5\xD9\x84\xD8\xA7\xD8\xA9"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair
      {std::u16string(1, char16_t(0xD83D)), ""},
      {std::u16string(1, char16_t(0xDE00)) + u"a", ""},
      {u"a" + std::u16string(1, char16_t(0xD83D)) + u"b", ""},
  };
  // A proper surrogate pair becomes one four-byte character, while one lone surrogate anywhere,
  // even between valid letters, empties the result.
  for (const auto& c : cases) EXPECT_EQ(utf8FromUtf16OrEmpty(c.text), c.expected);
}

TEST(HostLogicTest, AppArgumentsDropTheProgramPath) {
  const char* argv[] = {"/opt/Velmora", "--screenshots", "\xFF", "out"};
  // The invalid argument is kept as an empty string, so the positions of the arguments after it do
  // not shift.
  EXPECT_EQ(appArguments(4, argv), (std::vector<std::string>{"--screenshots", "", "out"}));
}

TEST(HostLogicTest, OnlyAScreenshotsFlagWithAFolderKeepsTheWindowOffScreen) {
  using Args = std::vector<std::string>;
  const struct {
    Args args;
    bool offScreen;
  } cases[] = {{{"--screenshots", "out"}, true},
               {{"--other", "--screenshots", "out"}, true},
               {{"--screenshots"}, false},
               {{"--screenshots", ""}, false},  // a folder name that was not valid text
               {{}, false}};
  // The flag may sit anywhere, but it needs a non-empty folder after it; an empty one, which is
  // what bad text becomes, keeps the window on screen.
  for (const auto& c : cases) EXPECT_EQ(wantsScreenshots(c.args), c.offScreen) << c.args.size();
}

TEST(HostLogicTest, LibraryAndAssetsLieInTheBundleOrUnderTheInstallPrefix) {
  const struct {
    const char* programDir;
    bool bundled;
    const char* library;
    const char* assets;
  } cases[] = {
      {"/home/u/velmora/build/bundle", true, "/home/u/velmora/build/bundle/data/app",
       "/home/u/velmora/build/bundle/data/assets"},
      {"/usr/bin", false, "/usr/lib/velmora/app", "/usr/share/velmora/assets"},
      {"/opt/my apps/bin", false, "/opt/my apps/lib/velmora/app", "/opt/my apps/share/velmora/assets"},
  };
  for (const auto& c : cases) {
    const AppLayout layout = appLayout(QString::fromUtf8(c.programDir), c.bundled);
    EXPECT_EQ(layout.library, QString::fromUtf8(c.library)) << c.programDir;
    EXPECT_EQ(layout.assetsDir, QString::fromUtf8(c.assets)) << c.programDir;
  }
}

TEST(HostLogicTest, AProgramWithADataFolderBesideItIsABundle) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString bin = dir.filePath("bin");
  ASSERT_TRUE(QDir().mkpath(bin));
  // With no data folder beside bin, the layout falls back to the prefix above it, which here is
  // the temporary folder.
  EXPECT_EQ(findAppLayout(bin).library, dir.filePath("lib/velmora/app"));
  ASSERT_TRUE(QDir().mkpath(bin + "/data"));
  EXPECT_EQ(findAppLayout(bin).library, bin + "/data/app");
}
