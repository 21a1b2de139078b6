/*
 * Tests AppSettings loaded from a PreferencesStore that keeps preferences.json in a temporary
 * folder. It covers defaults and clamping on load, strict stored types, font, theme and bookmark
 * changes, and how writes reach the disk. The fixture writes raw JSON before loading, reads the
 * file back as ordered JSON and counts changed signals. Setters update memory and notify at once,
 * and the file is written later from the event loop or by flush. Some tests rerun this binary in a
 * child mode to quit or be killed mid-write, and SmallDisk provides a disk that can fill up or
 * turn read-only.
 */
#include "core/app_settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "settings/settings_child.h"
#include "support/write_failures.h"

namespace {

using Json = nlohmann::ordered_json;

class AppSettingsTest : public ::testing::Test {
 protected:
  QString prefsPath() const { return dir.filePath("preferences.json"); }

  // An ASSERT inside a void helper only returns from the helper; the calling test goes on and
  // loads whatever the file holds.
  void store(const std::string& json) {
    QFile file(prefsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json.data(), static_cast<qint64>(json.size()));
  }

  QByteArray fileBytes() const {
    QFile file(prefsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // A missing file reads as empty bytes and becomes an empty object, so a missing key compares as
  // null.
  Json stored() const {
    const QByteArray bytes = fileBytes();
    return bytes.isEmpty() ? Json::object() : Json::parse(bytes.begin(), bytes.end());
  }

  std::unique_ptr<AppSettings> load() {
    auto settings = AppSettings::load(PreferencesStore::open(dir.path()));
    // One counter serves every settings object loaded through the fixture.
    QObject::connect(settings.get(), &AppSettings::changed, [this] { ++notifications; });
    return settings;
  }

  QTemporaryDir dir;
  int notifications = 0;
};

TEST_F(AppSettingsTest, LoadAppliesDefaultsClampsAndSkipsBadBookmarks) {
  // The expected values give the load rules. Font size clamps to 16 through 34, and a whole number
  // like 27 is accepted. Theme 7 becomes dark and -1 becomes warmPaper. For bookmarks, the first
  // copy of each integer text is kept, including negatives, while "x", "" and "1.5" are skipped.
  // Null counts as absent.
  const struct {
    const char* stored;
    double fontSize;
    AppThemeMode mode;
    bool showSanad;
    QList<qint64> bookmarks;
  } cases[] = {
      {"{}", 22, AppThemeMode::warmPaper, false, {}},
      {R"({"orvane_font_size": 40.0})", 34, AppThemeMode::warmPaper, false, {}},
      {R"({"orvane_font_size": 10.0})", 16, AppThemeMode::warmPaper, false, {}},
      {R"({"orvane_font_size": 27})", 27, AppThemeMode::warmPaper, false, {}},
      {R"({"orvane_theme_mode": 7})", 22, AppThemeMode::dark, false, {}},
      {R"({"orvane_theme_mode": -1})", 22, AppThemeMode::warmPaper, false, {}},
      {R"({"orvane_theme_mode": 1, "orvane_show_sanad": true})", 22, AppThemeMode::light, true, {}},
      {R"({"orvane_bookmarks": ["12", "x", "", "12", "5", "-3", "1.5"]})", 22, AppThemeMode::warmPaper, false,
       {12, 5, -3}},
      {R"({"orvane_font_size": null, "orvane_bookmarks": null})", 22, AppThemeMode::warmPaper, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store(c.stored);
    const auto settings = load();
    EXPECT_EQ(settings->fontSize(), c.fontSize);
    EXPECT_EQ(settings->themeMode(), c.mode);
    EXPECT_EQ(settings->showSanadInResults(), c.showSanad);
    EXPECT_EQ(settings->bookmarkedHadithIds(), c.bookmarks);
    // Loading never writes back what it clamped or skipped.
    EXPECT_EQ(fileBytes().toStdString(), c.stored);
  }
}

TEST_F(AppSettingsTest, NoFileLoadsDefaultsAndCreatesNothing) {
  const auto settings = load();
  EXPECT_EQ(settings->fontSize(), 22);
  EXPECT_EQ(settings->themeMode(), AppThemeMode::warmPaper);
  EXPECT_TRUE(settings->bookmarkedHadithIds().isEmpty());
  // Loading alone must not create the file.
  EXPECT_FALSE(QFile::exists(prefsPath()));
}

TEST_F(AppSettingsTest, WrongStoredTypeFailsLoadNamingTheKey) {
  // Types are strict: a string font size, a float theme index, a number for the flag, numbers
  // inside the bookmark array or a bare string each make load throw PreferencesError.
  const struct {
    const char* stored;
    const char* key;
  } cases[] = {
      {R"({"orvane_font_size": "22"})", "orvane_font_size"},
      {R"({"orvane_theme_mode": 1.0})", "orvane_theme_mode"},
      {R"({"orvane_show_sanad": 1})", "orvane_show_sanad"},
      {R"({"orvane_bookmarks": [12, 5]})", "orvane_bookmarks"},
      {R"({"orvane_bookmarks": "12"})", "orvane_bookmarks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store(c.stored);
    try {
      load();
      ADD_FAILURE() << "load() accepted a wrong type";
    } catch (const PreferencesError& error) {
      // The message must name the offending key.
      EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos) << error.what();
    }
  }
}

TEST_F(AppSettingsTest, FontStepsStopAtTheLimitsWithoutNotifyingOrWriting) {
  auto settings = load();
  // From 22, six steps of 2 reach the cap of 34, and each step notifies once.
  for (int i = 0; i < 6; ++i) settings->increaseFont();
  EXPECT_EQ(settings->fontSize(), 34);
  EXPECT_EQ(notifications, 6);
  settings->flush();
  EXPECT_EQ(stored()["orvane_font_size"], Json(34.0));

  // With the file gone, steps at or past the cap, including setFontSize(99) clamped to 34, change
  // nothing: no signal fires and the file stays absent.
  QFile::remove(prefsPath());
  settings->increaseFont();
  settings->setFontSize(99);
  settings->flush();
  EXPECT_EQ(notifications, 6);
  EXPECT_FALSE(QFile::exists(prefsPath()));

  // Nine steps down from 34 reach exactly 16, since 34 - 18 = 16, so all nine notify and the total
  // becomes 15.
  for (int i = 0; i < 9; ++i) settings->decreaseFont();
  EXPECT_EQ(settings->fontSize(), 16);
  settings->flush();
  EXPECT_EQ(notifications, 15);
  // The size is stored as a float even when it is whole.
  EXPECT_TRUE(stored()["orvane_font_size"].is_number_float());
}

TEST_F(AppSettingsTest, ClampedLoadIsRewrittenOnlyByTheNextChange) {
  // A loaded 40 clamps to 34 in memory. increaseFont at the cap changes nothing, so the file keeps
  // 40 and no signal fires until decreaseFont writes 32.
  store(R"({"orvane_font_size": 40.0})");
  auto settings = load();
  settings->increaseFont();
  settings->flush();
  EXPECT_EQ(stored()["orvane_font_size"], Json(40.0));
  EXPECT_EQ(notifications, 0);
  settings->decreaseFont();
  settings->flush();
  EXPECT_EQ(stored()["orvane_font_size"], Json(32.0));
}

TEST_F(AppSettingsTest, CycleThemeVisitsEveryModeAndWritesItsIndex) {
  auto settings = load();
  // Cycling from the default warmPaper goes to light, then dark, then back to warmPaper, and the
  // stored value is the enum's integer.
  const AppThemeMode expected[] = {AppThemeMode::light, AppThemeMode::dark, AppThemeMode::warmPaper};
  for (int step = 0; step < 3; ++step) {
    settings->cycleThemeMode();
    settings->flush();
    EXPECT_EQ(settings->themeMode(), expected[step]);
    EXPECT_EQ(stored()["orvane_theme_mode"], Json(static_cast<int>(expected[step])));
  }
  EXPECT_EQ(notifications, 3);
  // Setting values equal to the current ones sends no signal.
  settings->setThemeMode(AppThemeMode::warmPaper);
  settings->setShowSanadInResults(false);
  EXPECT_EQ(notifications, 3);
}

TEST_F(AppSettingsTest, ToggleBookmarkKeepsOrderAndStoresDecimalTexts) {
  // The unparseable "x" is dropped on load and leaves the file at the first write. New bookmarks
  // go to the end, and a removal keeps the order of the rest.
  store(R"({"orvane_bookmarks": ["12", "x", "5"]})");
  auto settings = load();
  settings->toggleBookmark(7);
  settings->flush();
  EXPECT_EQ(settings->bookmarkedHadithIds(), (QList<qint64>{12, 5, 7}));
  EXPECT_EQ(stored()["orvane_bookmarks"], Json({"12", "5", "7"}));
  settings->toggleBookmark(5);
  settings->flush();
  EXPECT_EQ(settings->bookmarkedHadithIds(), (QList<qint64>{12, 7}));
  EXPECT_FALSE(settings->isBookmarked(5));
  EXPECT_TRUE(settings->isBookmarked(7));
  EXPECT_EQ(stored()["orvane_bookmarks"], Json({"12", "7"}));
  EXPECT_EQ(notifications, 2);
}

// The setter returns before anything is written: the frame that shows the
// change never waits for the disk. The write follows from the event loop.
TEST_F(AppSettingsTest, ListenersSeeTheNewValueAndTheFileFollowsFromTheEventLoop) {
  auto prefs = PreferencesStore::open(dir.path());
  auto settings = AppSettings::load(prefs);
  bool sanadDuringNotification = false;
  QObject::connect(settings.get(), &AppSettings::changed,
                   [&] { sanadDuringNotification = settings->showSanadInResults(); });
  settings->setShowSanadInResults(true);
  EXPECT_TRUE(sanadDuringNotification);
  // Just after the setter returns, the file does not yet hold the key.
  EXPECT_FALSE(stored().contains("orvane_show_sanad"));
  // qWaitFor runs the event loop until the store reports one completed write.
  ASSERT_TRUE(QTest::qWaitFor([&] { return prefs->fileWrites() == 1; }, 5000));
  EXPECT_EQ(stored()["orvane_show_sanad"], Json(true));
}

TEST_F(AppSettingsTest, ABurstOfFontSizeClicksIsAFewWritesOfTheLastSize) {
  auto prefs = PreferencesStore::open(dir.path());
  auto settings = AppSettings::load(prefs);
  double expected = settings->fontSize();
  for (int click = 0; click < 50; ++click) {
    // Up twice, down once: the size climbs to 34 and then stays within a step of it.
    if (click % 3 == 2) {
      settings->decreaseFont();
      // Mirrors the clamp of 16 to 34 to follow the size the settings should end on.
      expected = std::max(expected - 2, 16.0);
    } else {
      settings->increaseFont();
      expected = std::min(expected + 2, 34.0);
    }
    QTest::qWait(1);  // the event loop turns between clicks
  }
  // At least one write must land, and the extra wait lets any pending write finish before the file
  // is read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return prefs->fileWrites() > 0; }, 5000));
  QTest::qWait(300);  // anything still to come
  EXPECT_EQ(stored()["orvane_font_size"], Json(expected));
  // Fifty clicks collapse into at most five writes, and the last of them holds the final size.
  EXPECT_LE(prefs->fileWrites(), 5);
}

// A host that never destroys its views still writes the change when its
// event loop quits; this runs in a child process that then ends at once.
TEST_F(AppSettingsTest, QuittingRightAfterAChangeWritesIt) {
  QProcess child;
  // The child changes the font size in this folder and quits, and the parent then reads what
  // reached the file.
  child.start(QCoreApplication::applicationFilePath(), {kChangeAndQuitMode, dir.path()});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(stored()["orvane_font_size"], Json(kChangeAndQuitFontSize));
}

// Killed at different moments of a burst of writes, the process leaves a
// whole file each time: the previous one or a complete new one.
TEST_F(AppSettingsTest, KillingTheProcessMidBurstLeavesAWholeFile) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kBurstMode, dir.path()});
    // The child's ready line starts the clock. Across the eight rounds the kill lands 10 ms to 171
    // ms later.
    ASSERT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
    ASSERT_EQ(child.readLine(), "ready\n");
    QThread::msleep(10 + 23 * round);
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));

    const QByteArray bytes = fileBytes();
    // A whole file ends with the closing brace and a newline, and the reload must parse it without
    // throwing.
    ASSERT_TRUE(bytes.endsWith("}\n")) << bytes.right(80).toStdString();
    std::unique_ptr<AppSettings> reloaded;
    ASSERT_NO_THROW(reloaded = AppSettings::load(PreferencesStore::open(dir.path())));
    // The burst toggles 40 bookmarks of its own on top of the base set.
    EXPECT_GE(reloaded->bookmarkedHadithIds().size(), kBurstBaseBookmarks);
    EXPECT_LE(reloaded->bookmarkedHadithIds().size(), kBurstBaseBookmarks + 40);
  }
}

// Destroyed right after the changes, the settings finish their write first.
TEST_F(AppSettingsTest, ChangesSurviveAReload) {
  {
    auto settings = load();
    settings->setFontSize(30);
    settings->setThemeMode(AppThemeMode::dark);
    settings->setShowSanadInResults(true);
    settings->toggleBookmark(9);
    settings->toggleBookmark(3);
  }
  const auto reloaded = load();
  EXPECT_EQ(reloaded->fontSize(), 30);
  EXPECT_EQ(reloaded->themeMode(), AppThemeMode::dark);
  EXPECT_TRUE(reloaded->showSanadInResults());
  // Bookmarks come back in toggle order, 9 before 3.
  EXPECT_EQ(reloaded->bookmarkedHadithIds(), (QList<qint64>{9, 3}));
}

TEST_F(AppSettingsTest, FailedWriteKeepsTheNewValueAndSaysWhy) {
  const QString storeDir = dir.filePath("prefs");
  auto settings = AppSettings::load(PreferencesStore::open(storeDir));
  QStringList reasons;
  QObject::connect(settings.get(), &AppSettings::changed, [this] { ++notifications; });
  QObject::connect(settings.get(), &AppSettings::saveFailed, [&](const QString& reason) { reasons << reason; });
  // A plain file where the folder was makes every write fail.
  ASSERT_TRUE(QDir(storeDir).removeRecursively());
  QFile blocker(storeDir);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  // The change must reach memory and notify even though its write will fail.
  EXPECT_NO_THROW(settings->toggleBookmark(4));
  EXPECT_TRUE(settings->isBookmarked(4));
  EXPECT_EQ(notifications, 1);
  // Told from the event loop, once the write on the worker has failed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reasons.isEmpty(); }, 5000));
  // A failed write reports exactly one fixed message, once.
  EXPECT_EQ(reasons, QStringList{QStringLiteral("تعذّرت الكتابة على القرص")});

  // The next write that succeeds saves everything changed meanwhile.
  ASSERT_TRUE(QFile::remove(storeDir));
  settings->setShowSanadInResults(true);
  settings->flush();
  // The successful write adds no new reason.
  EXPECT_EQ(reasons.size(), 1);
  const auto reloaded = AppSettings::load(PreferencesStore::open(storeDir));
  // The earlier failed change and the new one both reach the disk.
  EXPECT_EQ(reloaded->bookmarkedHadithIds(), QList<qint64>{4});
  EXPECT_TRUE(reloaded->showSanadInResults());
}

TEST(AppSettingsSaveFailure, ReasonNamesAFullDiskOrAReadOnlyFolder) {
  const struct {
    const char* name;
    std::function<bool(SmallDisk&)> breakDisk;
    const char* reason;
  } cases[] = {
      {"full", [](SmallDisk& disk) { disk.fill(); return true; }, "القرص ممتلئ"},
      {"read-only", [](SmallDisk& disk) { return disk.setReadOnly(true); }, "لا إذن بالكتابة في ملف الإعدادات"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmallDisk disk;
    // Skips when SmallDisk cannot be set up on this machine, giving its reason.
    if (!disk.skipReason().isEmpty()) GTEST_SKIP() << disk.skipReason().toStdString();
    auto settings = AppSettings::load(PreferencesStore::open(disk.path()));
    // A first write stores bookmark 1 before the disk is broken.
    settings->toggleBookmark(1);
    settings->flush();
    ASSERT_TRUE(c.breakDisk(disk));
    QStringList reasons;
    QObject::connect(settings.get(), &AppSettings::saveFailed, [&](const QString& reason) { reasons << reason; });
    settings->toggleBookmark(2);
    settings->flush();
    // Each kind of breakage reports its own message.
    EXPECT_EQ(reasons, QStringList{QString::fromUtf8(c.reason)});
    // Memory keeps both bookmarks while the file still holds only the first, so the failed write
    // left the old file whole.
    EXPECT_EQ(settings->bookmarkedHadithIds(), (QList<qint64>{1, 2}));
    EXPECT_EQ(AppSettings::load(PreferencesStore::open(disk.path()))->bookmarkedHadithIds(), QList<qint64>{1});
  }
}

TEST(AppSettingsWithoutStore, ChangesLiveInMemoryOnly) {
  // Even without a store the constructor clamps 50 to 34 and drops the repeated 3; later changes
  // stay in memory.
  AppSettings settings(nullptr, 50, AppThemeMode::light, false, {3, 1, 3});
  EXPECT_EQ(settings.fontSize(), 34);
  EXPECT_EQ(settings.bookmarkedHadithIds(), (QList<qint64>{3, 1}));
  settings.toggleBookmark(1);
  settings.decreaseFont();
  EXPECT_EQ(settings.bookmarkedHadithIds(), QList<qint64>{3});
  EXPECT_EQ(settings.fontSize(), 32);
}

}  // namespace
