#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <chrono>
#include <memory>

#include "core/preferences_saver.h"
#include "core/preferences_store.h"
#include "core/theme.h"

// The user's settings: reading font size, theme, sanad in search results and
// the ordered bookmark set. Every change updates memory and emits changed()
// at once; the preferences store (when there is one) is written shortly
// after, off the UI thread, a burst of changes in one write. A failed write
// emits saveFailed() and keeps the value in memory. Pending writes are
// finished when the application quits and when the settings go.
class AppSettings : public QObject {
  Q_OBJECT

 public:
  static constexpr double kMinFontSize = 16;
  static constexpr double kMaxFontSize = 34;
  static constexpr double kDefaultFontSize = 22;

  explicit AppSettings(std::shared_ptr<PreferencesStore> prefs = nullptr,
                       double fontSize = kDefaultFontSize,
                       AppThemeMode themeMode = AppThemeMode::warmPaper,
                       bool showSanadInResults = false,
                       const QList<qint64>& bookmarkedIds = {},
                       QObject* parent = nullptr);
  ~AppSettings() override;

  // Reads the four keys from the store. Throws PreferencesError when a stored
  // value has the wrong type (the message names the key).
  static std::unique_ptr<AppSettings> load(std::shared_ptr<PreferencesStore> prefs);

  double fontSize() const { return fontSize_; }
  AppThemeMode themeMode() const { return themeMode_; }
  bool showSanadInResults() const { return showSanadInResults_; }
  const QList<qint64>& bookmarkedHadithIds() const { return bookmarks_; }
  bool isBookmarked(qint64 id) const { return bookmarkSet_.contains(id); }

  void setFontSize(double size);
  void increaseFont();
  void decreaseFont();
  void setThemeMode(AppThemeMode mode);
  void cycleThemeMode();
  void setShowSanadInResults(bool value);
  void toggleBookmark(qint64 id);

  // Writes any change not yet in the file, now; returns when it is written
  // (or has failed, which emits saveFailed()).
  void flush();
  // How long a change waits for others to join its write.
  void setWriteDelay(std::chrono::milliseconds delay);

 signals:
  void changed();
  // A change could not be written. It stays in memory for this session, and the
  // next successful write saves it with every other value. `reason` is a short
  // Arabic text such as "القرص ممتلئ".
  void saveFailed(const QString& reason);

 private:
  void save(const QString& key, const PreferenceValue& value);

  std::shared_ptr<PreferencesStore> prefs_;
  std::unique_ptr<PreferencesSaver> saver_;
  double fontSize_;
  AppThemeMode themeMode_;
  bool showSanadInResults_;
  QList<qint64> bookmarks_;
  QSet<qint64> bookmarkSet_;
};
