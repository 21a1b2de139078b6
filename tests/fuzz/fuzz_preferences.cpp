// Any preferences file: the settings load, or start-up gets PreferencesError
// naming the file or key; never another exception or a memory error.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/app_settings.h"

namespace {

// Every change is flushed to disk; on tmpfs that costs nothing, elsewhere it
// would hold the harness to a few runs a second.
QString scratchFolderTemplate() {
  const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  return base + QStringLiteral("/velmora-fuzz-XXXXXX");
}

}  // namespace

// The settings schedule their writes on a timer, which needs an application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder(scratchFolderTemplate());
  static const QString path = QDir(folder.path()).filePath(QStringLiteral("preferences.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data), qint64(size));
  file.close();
  try {
    const auto settings = AppSettings::load(PreferencesStore::open(folder.path()));
    // A change rewrites the whole file, with keys the settings never read:
    // what the store writes it must read back the same.
    settings->cycleThemeMode();
    settings->flush();
    const auto reloaded = AppSettings::load(PreferencesStore::open(folder.path()));
    if (reloaded->themeMode() != settings->themeMode() ||
        reloaded->bookmarkedHadithIds() != settings->bookmarkedHadithIds() ||
        reloaded->fontSize() != settings->fontSize() ||
        reloaded->showSanadInResults() != settings->showSanadInResults()) {
      std::abort();
    }
  } catch (const PreferencesError&) {
  }
  return 0;
}
