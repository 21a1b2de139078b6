#include "core/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

// Without an application name Qt answers with the shared data folder itself;
// the app's files must never land there, so fall back to the folder the
// host's names would give.
QString perUserDataDir() {
  if (!QCoreApplication::applicationName().isEmpty()) {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!location.isEmpty()) return location;
  }
  QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (shared.isEmpty()) shared = QDir::homePath() + QStringLiteral("/.local/share");
  return shared + QStringLiteral("/Velmora/Velmora");
}

}  // namespace

AppPaths AppPaths::standard(const QString& programDir) {
  return AppPaths{perUserDataDir(), QDir(programDir).filePath(QStringLiteral("data/assets"))};
}
