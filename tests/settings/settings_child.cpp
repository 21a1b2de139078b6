#include "settings/settings_child.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/app_settings.h"
#include "core/preferences_store.h"

namespace {

// Writes as often as it can: every turn of the loop changes two settings, and
// a write starts 1 ms after the previous one ends. Runs until killed.
[[noreturn]] void burst(const QString& folder) {
  auto prefs = PreferencesStore::open(folder);
  if (!prefs->getStringList(QStringLiteral("orvane_bookmarks"))) {
    QStringList ids;
    for (int id = 1; id <= kBurstBaseBookmarks; ++id) ids.append(QString::number(id));
    prefs->setStringList(QStringLiteral("orvane_bookmarks"), ids);
  }
  auto settings = AppSettings::load(prefs);
  settings->setWriteDelay(std::chrono::milliseconds(1));
  std::printf("ready\n");
  std::fflush(stdout);
  for (qint64 turn = 0;; ++turn) {
    settings->toggleBookmark(-1 - turn % 40);
    turn % 2 ? settings->increaseFont() : settings->decreaseFont();
    QCoreApplication::processEvents();
  }
}

// Changes the font size and quits the event loop at once. The settings are
// never destroyed, as with a host that leaves its views to the end of the
// process: only quitting can write the change.
[[noreturn]] void changeAndQuit(const QString& folder) {
  AppSettings* settings = AppSettings::load(PreferencesStore::open(folder)).release();
  settings->setFontSize(kChangeAndQuitFontSize);
  QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  const int code = QCoreApplication::exec();
  std::_Exit(code);  // no destructors, no exit handlers
}

}  // namespace

int runSettingsChild(const QStringList& arguments) {
  if (arguments.size() != 3) return -1;
  if (arguments[1] == kBurstMode) burst(arguments[2]);
  if (arguments[1] == kChangeAndQuitMode) changeAndQuit(arguments[2]);
  return -1;
}
