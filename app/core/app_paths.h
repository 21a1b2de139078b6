#pragma once

#include <QString>

// Where the app keeps its per-user files and where its packaged assets live.
// Injected everywhere so that tests use temporary directories.
struct AppPaths {
  QString appDataDir;  // per-user application-support directory
  QString assetsDir;   // packaged read-only assets (db/, catalog/, fonts/)

  // The standard locations: QStandardPaths::AppDataLocation and
  // <dir of the running program>/data/assets (the host's folder).
  static AppPaths standard(const QString& programDir);
};
