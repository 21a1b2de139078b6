/*
 * Builds a throwaway install for the start-up tests: a temporary root holding an assets folder
 * with a fixture database and a one-book catalog, and an app-data path that nothing is written to
 * yet. Tests take paths() for the app and use the other members to break or restore the asset,
 * catalog and preferences file before they construct it.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/app_paths.h"
#include "support/fixture_db.h"

// A temporary install for the root view: packaged assets (a fixture database
// and a one-book catalog) and an empty per-user data folder.
class StartupEnvironment {
 public:
  StartupEnvironment() {
    // Every path below lies under root_, so an invalid root stops the constructor before any file
    // is written.
    if (!root_.isValid()) throw std::runtime_error("cannot create a temporary directory");
    paths_ = AppPaths{root_.filePath("appdata"), root_.filePath("assets")};
    QDir().mkpath(paths_.assetsDir + "/db");
    QDir().mkpath(paths_.assetsDir + "/catalog");
    fixture_.addCollection({});
    fixture_.addBook({});
    fixture_.addHadith({.id = 1});
    fixture_.addHadith({.id = 2});
    restoreDatabaseAsset();
    writeCatalog(R"({"books": [{"title_ar": "صحيح البخاري", "author": {"name_ar": "البخاري"}, "editions": []}]})");
  }

  const AppPaths& paths() const { return paths_; }
  QString databaseAsset() const { return paths_.assetsDir + "/db/orvane.sqlite"; }
  QString workingCopy() const { return paths_.appDataDir + "/orvane_v2.sqlite"; }

  void removeDatabaseAsset() { QFile::remove(databaseAsset()); }
  void restoreDatabaseAsset() {
    // QFile::copy does not overwrite an existing file, so the old asset is removed first.
    QFile::remove(databaseAsset());
    if (!QFile::copy(fixture_.path(), databaseAsset())) throw std::runtime_error("cannot copy the fixture database");
  }
  void writeCatalog(const QByteArray& json) { writeFile(paths_.assetsDir + "/catalog/orvane_books_catalog.json", json); }
  void writePreferences(const QByteArray& json) {
    // The app-data folder may not exist yet, and QFile cannot create a file inside a missing
    // folder.
    QDir().mkpath(paths_.appDataDir);
    writeFile(paths_.appDataDir + "/preferences.json", json);
  }

 private:
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate makes a shorter text replace a longer one completely, and a short write counts as a
    // failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
      throw std::runtime_error("cannot write " + path.toStdString());
    }
  }

  // Declared first, so it exists before paths_ reads it and is destroyed after fixture_.
  QTemporaryDir root_;
  AppPaths paths_;
  FixtureDb fixture_;
};
