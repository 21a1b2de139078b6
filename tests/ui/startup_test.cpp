/*
 * Drives the app's start-up from end to end against a StartupEnvironment. Each test prepares or
 * damages the install, constructs OrvaneApp on its paths, shows it, and waits for the ready or
 * failed signal. PaintedTexts filters the paint events of the start page's status label, so a test
 * can compare the sequence of status texts actually shown. startOnce bundles that sequence with
 * readiness into a StartupRun. The cases cover first and later starts, replacing a stale or broken
 * working copy, the error view for each failing step, retry, loading and saving settings, early
 * teardown and Arabic text direction.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include <sys/stat.h>

#include "core/app_settings.h"
#include "orvane_app.h"
#include "startup_environment.h"
#include "support/write_failures.h"
#include "ui/home_shell.h"
#include "ui/navigator.h"
#include "ui/startup_page.h"
#include "ui/widgets/button.h"
#include "ui/widgets/snack_bar.h"

namespace {

// These are the status texts matched against what was painted; each expected list gives them in
// the order the start-up steps paint them.
const QString kLoadingSettings = "جاري تحميل الإعدادات...";
const QString kPreparingCopy = "جاري تجهيز قاعدة بيانات الحديث الشريف لأول مرة...";
const QString kOpeningIndexes = "جاري فتح الفهارس...";
// Headings are char arrays because FailureCase stores them as const char*, so comparisons convert
// them with QString::fromUtf8.
const char* const kSettingsHeading = "حدث خطأ أثناء قراءة ملف الإعدادات preferences.json";
const char* const kDatabaseHeading = "حدث خطأ أثناء فتح قاعدة البيانات";
const char* const kCatalogHeading = "حدث خطأ أثناء تحميل دليل الكتب";

// Records each status text at the moment the status label is painted, and
// whether the label was then too short for its (possibly wrapped) text.
class PaintedTexts : public QObject {
 public:
  explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  QStringList texts;
  bool clipped = false;

 protected:
  // It returns false on every path, so the label still paints; the filter only observes.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != label_ || event->type() != QEvent::Paint) return false;
    // A text is appended only when it differs from the last one recorded, so repaints of one
    // status count once. A text shown again after another, as in the broken-copy test, is recorded
    // again.
    if (texts.isEmpty() || texts.last() != label_->text()) texts.append(label_->text());
    // heightForWidth gives the height the wrapped text needs at the current width; a smaller real
    // height means the bottom line is cut off.
    if (label_->height() < label_->heightForWidth(label_->width())) clipped = true;
    return false;
  }

 private:
  QLabel* label_;
};

struct StartupRun {
  QStringList painted;
  bool clipped = false;
  bool ready = false;
};

// Readable in a failure message.
std::string joined(const QStringList& texts) { return texts.join(" | ").toStdString(); }

// Each call builds a fresh app on the same environment, so a second call finds the files the first
// one left behind, which is how later starts are tested.
StartupRun startOnce(const StartupEnvironment& env) {
  OrvaneApp app(env.paths());
  // The filter is installed before show(), so the first painted status is caught.
  PaintedTexts painted(app.startupPage()->statusLabel());
  QSignalSpy ready(&app, &OrvaneApp::ready);
  app.resize(360, 640);  // narrow: the first-start text wraps onto a second line
  app.show();
  // wait processes events, painting included, for up to ten seconds and returns true only if ready
  // was emitted.
  const bool wasReady = ready.wait(10000);
  // A run counts as ready only if the home shell also exists, not just because the signal fired.
  return {painted.texts, painted.clipped, wasReady && app.homeShell() != nullptr};
}

bool waitForError(OrvaneApp& app) {
  QSignalSpy failed(&app, &OrvaneApp::failed);
  return failed.wait(10000) && app.startupPage()->isShowingError();
}

}  // namespace

TEST(StartupTest, FirstStartCopiesTheDatabaseAndLaterStartsOpenIt) {
  StartupEnvironment env;
  const StartupRun first = startOnce(env);
  EXPECT_TRUE(first.ready);
  EXPECT_EQ(joined(first.painted), joined({kLoadingSettings, kPreparingCopy, kOpeningIndexes}));
  EXPECT_FALSE(first.clipped);

  // This uses the same environment, so the working copy now exists and the copy step is expected
  // to be skipped.
  const StartupRun later = startOnce(env);
  EXPECT_TRUE(later.ready);
  EXPECT_EQ(joined(later.painted), joined({kLoadingSettings, kOpeningIndexes}));
}

// A working copy from an earlier release (another content version, 1 MiB and
// more) and the temporary file of a copy broken off: start-up replaces both
// with the packaged database, and the bookmarks, which live apart, are kept.
// A working copy of the right length and version that does not open (the
// open ran on the worker thread) is copied again, with that copy's text.
TEST(StartupTest, AWorkingCopyThatDoesNotOpenIsCopiedAgainWithItsText) {
  StartupEnvironment env;
  ASSERT_TRUE(startOnce(env).ready);
  // The same length and header, with the page of the schema overwritten.
  QFile copy(env.workingCopy());
  // SQLite's file header is the first 100 bytes, so writing 3000 'x' bytes from offset 100 keeps
  // the header and length but ruins the schema page.
  ASSERT_TRUE(copy.open(QIODevice::ReadWrite) && copy.seek(100) && copy.write(QByteArray(3000, 'x')) == 3000);
  copy.close();

  const StartupRun run = startOnce(env);
  EXPECT_TRUE(run.ready);
  // The open is tried first and fails, then the copy is made and opened again, so the opening text
  // is painted twice.
  EXPECT_EQ(joined(run.painted), joined({kLoadingSettings, kOpeningIndexes, kPreparingCopy, kOpeningIndexes}));
  QFile repaired(env.workingCopy()), asset(env.databaseAsset());
  ASSERT_TRUE(repaired.open(QIODevice::ReadOnly) && asset.open(QIODevice::ReadOnly));
  // A byte-for-byte match shows that the broken working copy was replaced by the asset.
  EXPECT_EQ(repaired.readAll(), asset.readAll());
}

// A packaged database that does not open, in a working copy that is current:
// the failure of the open on the worker thread reaches the error view.
TEST(StartupTest, AnOpenFailureOnTheWorkerThreadReachesTheErrorView) {
  StartupEnvironment env;
  {
    // A fixture without its narrators table is copied over the asset inside its own block.
    FixtureDb broken;
    broken.exec("DROP TABLE narrators");
    QFile::remove(env.databaseAsset());
    ASSERT_TRUE(QFile::copy(broken.path(), env.databaseAsset()));
  }
  QDir().mkpath(env.paths().appDataDir);
  // The working copy is made identical to the broken asset, so start-up treats it as current and
  // reaches the open rather than the copy step.
  ASSERT_TRUE(QFile::copy(env.databaseAsset(), env.workingCopy()));
  OrvaneApp app(env.paths());
  app.show();
  ASSERT_TRUE(waitForError(app));
  EXPECT_EQ(app.startupPage()->errorHeading()->text(), QString::fromUtf8(kDatabaseHeading));
  // The database's own error text, which names the missing table, must reach errorMessage.
  EXPECT_TRUE(app.errorMessage().value_or(QString()).contains("narrators")) << app.errorMessage()->toStdString();
  EXPECT_EQ(app.database(), nullptr);
}

TEST(StartupTest, AnEarlierReleasesWorkingCopyIsReplacedAndTheBookmarksKept) {
  StartupEnvironment env;
  // The bookmarks live in preferences.json, apart from the database; their stored order 2, 1 must
  // survive.
  const QByteArray preferences = R"({"orvane_bookmarks": ["2", "1"]})";
  env.writePreferences(preferences);
  FixtureDb earlier;
  // user_version 3 marks another content version, and the 1,300,000-byte blob pushes the file past
  // 1 MiB (1,048,576 bytes).
  earlier.exec("PRAGMA user_version = 3");
  earlier.exec("CREATE TABLE padding(bytes BLOB)");
  earlier.exec("INSERT INTO padding VALUES (zeroblob(1300000))");
  ASSERT_TRUE(QFile::copy(earlier.path(), env.workingCopy()));
  // A .tmp file beside the working copy, as a broken-off copy would leave; start-up is expected to
  // remove it.
  QFile partial(env.workingCopy() + ".tmp");
  ASSERT_TRUE(partial.open(QIODevice::WriteOnly) && partial.write(QByteArray(4096, 'x')) == 4096);
  partial.close();

  OrvaneApp app(env.paths());
  PaintedTexts painted(app.startupPage()->statusLabel());
  QSignalSpy ready(&app, &OrvaneApp::ready);
  app.show();
  ASSERT_TRUE(ready.wait(10000)) << app.errorMessage().value_or(QString()).toStdString();
  EXPECT_EQ(joined(painted.texts), joined({kLoadingSettings, kPreparingCopy, kOpeningIndexes}));
  QFile copy(env.workingCopy()), asset(env.databaseAsset());
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && asset.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), asset.readAll());
  EXPECT_FALSE(QFile::exists(env.workingCopy() + ".tmp"));
  EXPECT_EQ(app.settings().bookmarkedHadithIds(), (QList<qint64>{2, 1}));
  QFile stored(env.paths().appDataDir + "/preferences.json");
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  // The preferences file must come back byte-identical, so replacing the database must not rewrite
  // it.
  EXPECT_EQ(stored.readAll(), preferences);
}

// name becomes the test-name suffix, breakIt damages the environment before the app is built, and
// textMentions is a substring the error label must contain.
struct FailureCase {
  const char* name;
  std::function<void(StartupEnvironment&)> breakIt;
  const char* textMentions;
  const char* heading;  // names what failed
};

class StartupFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailureTest, ShowsTheErrorViewWithTheFailureText) {
  StartupEnvironment env;
  GetParam().breakIt(env);
  OrvaneApp app(env.paths());
  app.show();
  ASSERT_TRUE(waitForError(app));
  StartupPage* page = app.startupPage();
  EXPECT_EQ(page->errorHeading()->text(), QString::fromUtf8(GetParam().heading));
  EXPECT_TRUE(page->errorLabel()->isVisible());
  EXPECT_TRUE(page->errorLabel()->text().contains(GetParam().textMentions)) << page->errorLabel()->text().toStdString();
  // The label is expected to be laid out left to right, so that paths and messages in the failure
  // text read in order.
  EXPECT_EQ(page->errorLabel()->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(page->retryButton()->text(), "إعادة المحاولة");
  EXPECT_EQ(app.database(), nullptr);
  EXPECT_EQ(app.homeShell(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailureTest,
    ::testing::Values(
        FailureCase{"settings", [](StartupEnvironment& env) { env.writePreferences(R"({"orvane_font_size": "big"})"); },
                    "orvane_font_size", kSettingsHeading},
        // Reading a FIFO would block the start for ever.
        FailureCase{"settingsFifo",
                    [](StartupEnvironment& env) {
                      // mkfifo needs the parent folder to exist; the FIFO, with read and write for
                      // the owner only, takes the place of preferences.json.
                      QDir().mkpath(env.paths().appDataDir);
                      ::mkfifo(QFile::encodeName(env.paths().appDataDir + "/preferences.json").constData(), 0600);
                    },
                    "preferences.json", kSettingsHeading},
        FailureCase{"database", [](StartupEnvironment& env) { env.removeDatabaseAsset(); }, "orvane.sqlite",
                    kDatabaseHeading},
        FailureCase{"catalog", [](StartupEnvironment& env) { env.writeCatalog("{not json"); }, "catalog",
                    kCatalogHeading}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty preferences file (cut short as it was created) holds nothing to
// lose: the app starts with the defaults and writes a whole file.
TEST(StartupTest, AnEmptyPreferencesFileStartsWithDefaultsAndIsWrittenAfresh) {
  StartupEnvironment env;
  env.writePreferences("");
  const StartupRun run = startOnce(env);
  EXPECT_TRUE(run.ready);
  QFile stored(env.paths().appDataDir + "/preferences.json");
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  // trimmed() drops surrounding whitespace, so only the empty JSON object must remain.
  EXPECT_EQ(stored.readAll().trimmed(), QByteArray("{}"));
}

TEST(StartupTest, RetryStartsAgainFromTheSettingsOnceTheAssetIsBack) {
  StartupEnvironment env;
  env.removeDatabaseAsset();
  OrvaneApp app(env.paths());
  app.show();
  ASSERT_TRUE(waitForError(app));

  // The asset is restored while the error view is up, so the retry must succeed. Its first painted
  // status must be the settings text, showing that it restarts from the first step.
  env.restoreDatabaseAsset();
  PaintedTexts painted(app.startupPage()->statusLabel());
  QSignalSpy ready(&app, &OrvaneApp::ready);
  QTest::mouseClick(app.startupPage()->retryButton(), Qt::LeftButton);
  ASSERT_TRUE(ready.wait(10000));
  EXPECT_EQ(painted.texts.value(0).toStdString(), kLoadingSettings.toStdString());
  EXPECT_FALSE(app.errorMessage().has_value());
  EXPECT_NE(app.homeShell(), nullptr);
  EXPECT_TRUE(app.homeShell()->isVisible());
}

TEST(StartupTest, LoadedSettingsReplaceTheDefaultsAndSetTheTheme) {
  StartupEnvironment env;
  env.writePreferences(R"({"orvane_theme_mode": 2, "orvane_font_size": 30.0})");
  OrvaneApp app(env.paths());
  QSignalSpy ready(&app, &OrvaneApp::ready);
  app.show();
  ASSERT_TRUE(ready.wait(10000));
  EXPECT_EQ(app.settings().themeMode(), AppThemeMode::dark);
  EXPECT_EQ(app.settings().fontSize(), 30.0);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xFF121417));
}

TEST(StartupTest, AChangeThatCannotBeSavedIsKeptAndToldInArabic) {
  StartupEnvironment env;
  OrvaneApp app(env.paths());
  QSignalSpy ready(&app, &OrvaneApp::ready);
  app.show();
  ASSERT_TRUE(ready.wait(10000));
  {
    // noRoom exists only inside this block, so the toggle and flush run under it and the checks
    // below run without it.
    const FileSizeLimit noRoom(16);
    app.settings().toggleBookmark(100001);
    app.settings().flush();
  }
  // The bookmark stays in memory even though the save failed.
  EXPECT_TRUE(app.settings().isBookmarked(100001));
  SnackBar* message = SnackBar::current(app.navigator()->top());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "تعذّر حفظ التغيير: تعذّرت الكتابة على القرص");
}

TEST(StartupTest, ARootRemovedBeforeItsSettingsLoadNeverOpensTheDatabase) {
  StartupEnvironment env;
  // The app is made on the heap so it can be deleted right after show(), before its settings have
  // loaded.
  auto* app = new OrvaneApp(env.paths());
  app->show();
  delete app;
  // The 50 ms wait lets any queued work run; no working copy may appear.
  QTest::qWait(50);
  EXPECT_FALSE(QFile::exists(env.workingCopy()));
}

TEST(StartupTest, AFailureThatStartsWithArabicStillReadsLeftToRight) {
  const QString failure = "مجلد غير موجود: /data/orvane.sqlite";
  StartupPage page;
  page.showError(failure);
  const QString shown = page.errorLabel()->text();
  // The label's text must hold the failure yet not count as right to left, so it cannot be the
  // bare string, whose first strong letter is Arabic.
  EXPECT_TRUE(shown.contains(failure));
  // A label lays a paragraph out right to left exactly when its first strong letter is.
  EXPECT_FALSE(shown.isRightToLeft());
}

TEST(StartupTest, TheToolkitsOwnControlsSpeakArabic) {
  StartupEnvironment env;
  // The test expects that constructing the app alone, without showing it, makes Qt's standard
  // line-edit menu use Arabic texts.
  OrvaneApp app(env.paths());
  QLineEdit field;
  std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    // Separators carry no text, so they are skipped.
    if (!action->isSeparator()) {
      EXPECT_TRUE(action->text().isRightToLeft()) << action->text().toStdString();
    }
  }
}
