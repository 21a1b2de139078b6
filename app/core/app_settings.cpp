/*
 * Keeps the user's settings in memory and hands each change to a PreferencesSaver built over the
 * store. load() reads the stored keys into the constructor, which bounds every value. Each setter
 * returns early when nothing changes; otherwise it updates memory, emits changed(), then stages
 * the key and schedules a write. Saver failures become saveFailed() with a reason.
 */
#include "core/app_settings.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace {

const QString kFontSizeKey = QStringLiteral("orvane_font_size");
const QString kThemeModeKey = QStringLiteral("orvane_theme_mode");
const QString kShowSanadKey = QStringLiteral("orvane_show_sanad");
const QString kBookmarksKey = QStringLiteral("orvane_bookmarks");

// Step for increaseFont and decreaseFont: from 22 one press gives 24, and at 34 or 16 a further
// press clamps back to the same size, so nothing is emitted or written.
constexpr double kFontStep = 2;

double clampFontSize(double size) {
  return std::clamp(size, AppSettings::kMinFontSize, AppSettings::kMaxFontSize);
}

// Stored indexes outside the three modes land on the nearest one: -5 gives mode 0 and 7 gives mode
// 2.
AppThemeMode themeModeFromIndex(qint64 index) {
  return static_cast<AppThemeMode>(std::clamp<qint64>(index, 0, 2));
}

// Texts that are not decimal integers are skipped; they stay in the file
// until the next toggle rewrites the list.
QList<qint64> parseBookmarks(const QStringList& texts) {
  QList<qint64> ids;
  for (const QString& text : texts) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok, 10);
    if (ok) ids.append(id);
  }
  return ids;
}

// Only the three named kinds get their own text; other falls out of the switch to the general
// message.
QString reasonText(const FileWriteFailure& failure) {
  switch (failure.kind) {
    case FileWriteFailure::Kind::diskFull:
      return QStringLiteral("القرص ممتلئ");
    case FileWriteFailure::Kind::notWritable:
      return QStringLiteral("لا إذن بالكتابة في ملف الإعدادات");
    case FileWriteFailure::Kind::notRegularFile:
      return QStringLiteral("ملف الإعدادات ليس ملفاً عادياً");
    case FileWriteFailure::Kind::other:
      break;
  }
  return QStringLiteral("تعذّرت الكتابة على القرص");
}

}  // namespace

// A NaN font size becomes the default and any other is clamped, so 40 becomes 34; repeated
// bookmark ids keep only their first place, so {5, 3, 5} gives [5, 3].
AppSettings::AppSettings(std::shared_ptr<PreferencesStore> prefs, double fontSize, AppThemeMode themeMode,
                         bool showSanadInResults, const QList<qint64>& bookmarkedIds, QObject* parent)
    : QObject(parent),
      prefs_(std::move(prefs)),
      fontSize_(std::isnan(fontSize) ? kDefaultFontSize : clampFontSize(fontSize)),
      themeMode_(themeMode),
      showSanadInResults_(showSanadInResults) {
  for (qint64 id : bookmarkedIds) {
    if (!bookmarkSet_.contains(id)) {
      bookmarkSet_.insert(id);
      bookmarks_.append(id);
    }
  }
  // Without a store there is no saver, so save() and flush() do nothing and every change lives
  // only in memory.
  if (!prefs_) return;
  saver_ = std::make_unique<PreferencesSaver>(prefs_);
  connect(saver_.get(), &PreferencesSaver::writeFailed, this,
          [this](const FileWriteFailure& failure) { emit saveFailed(reasonText(failure)); });
  // The host normally destroys the settings after its event loop, which also
  // writes; quitting is the last moment the values are sure to be in reach.
  if (QCoreApplication* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, &AppSettings::flush);
}

AppSettings::~AppSettings() {
  // Listeners may be half destroyed already: the last write is silent.
  if (!saver_) return;
  const QSignalBlocker quiet(saver_.get());
  saver_->flush();
}

std::unique_ptr<AppSettings> AppSettings::load(std::shared_ptr<PreferencesStore> prefs) {
  // Missing keys take the same defaults as the constructor's; values that are present but out of
  // range are bounded by themeModeFromIndex and the constructor.
  if (!prefs) return std::make_unique<AppSettings>();
  const double fontSize = prefs->getDouble(kFontSizeKey).value_or(kDefaultFontSize);
  const AppThemeMode themeMode = themeModeFromIndex(prefs->getInt(kThemeModeKey).value_or(0));
  const bool showSanad = prefs->getBool(kShowSanadKey).value_or(false);
  const QList<qint64> bookmarks = parseBookmarks(prefs->getStringList(kBookmarksKey).value_or(QStringList{}));
  return std::make_unique<AppSettings>(std::move(prefs), fontSize, themeMode, showSanad, bookmarks);
}

// Every setter changes memory and notifies before anything is written, so the
// redraw never waits for the disk; a failed write leaves the new value in
// memory and says so.

void AppSettings::setFontSize(double size) {
  if (std::isnan(size)) return;
  const double clamped = clampFontSize(size);
  // The comparison comes after clamping: at 34, setFontSize(40) clamps to 34 and returns without a
  // signal or a write.
  if (clamped == fontSize_) return;
  fontSize_ = clamped;
  emit changed();
  save(kFontSizeKey, fontSize_);
}

void AppSettings::increaseFont() { setFontSize(fontSize_ + kFontStep); }

void AppSettings::decreaseFont() { setFontSize(fontSize_ - kFontStep); }

void AppSettings::setThemeMode(AppThemeMode requested) {
  const AppThemeMode mode = themeModeFromIndex(static_cast<qint64>(requested));
  if (mode == themeMode_) return;
  themeMode_ = mode;
  emit changed();
  save(kThemeModeKey, static_cast<qint64>(themeMode_));
}

void AppSettings::cycleThemeMode() {
  // Steps through the modes 0, 1, 2 and back to 0.
  setThemeMode(static_cast<AppThemeMode>((static_cast<int>(themeMode_) + 1) % 3));
}

void AppSettings::setShowSanadInResults(bool value) {
  if (value == showSanadInResults_) return;
  showSanadInResults_ = value;
  emit changed();
  save(kShowSanadKey, showSanadInResults_);
}

void AppSettings::toggleBookmark(qint64 id) {
  // remove() is true only when the id was present, so one lookup decides between removing and
  // appending. The list keeps toggle order for display, and the set answers isBookmarked().
  if (bookmarkSet_.remove(id)) {
    bookmarks_.removeOne(id);
  } else {
    bookmarkSet_.insert(id);
    bookmarks_.append(id);
  }
  emit changed();
  // Without a store save() would drop the list anyway, so building it is skipped.
  if (!prefs_) return;
  QStringList texts;
  texts.reserve(bookmarks_.size());
  for (qint64 bookmark : bookmarks_) texts.append(QString::number(bookmark));
  save(kBookmarksKey, texts);
}

void AppSettings::flush() {
  if (saver_) saver_->flush();
}

void AppSettings::setWriteDelay(std::chrono::milliseconds delay) {
  if (saver_) saver_->setDelay(delay);
}

// Staging puts the value into the store's memory at once, so the saver's next serialize() takes it
// along with every other value.
void AppSettings::save(const QString& key, const PreferenceValue& value) {
  if (!saver_) return;
  prefs_->stage(key, value);
  saver_->schedule();
}
