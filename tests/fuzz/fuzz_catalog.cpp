// The packaged book catalog, loaded the way the app loads it: either a
// catalog or CatalogLoadError naming the file, never another exception.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/catalog_repository.h"

namespace {

struct Folders {
  QTemporaryDir root;
  AppPaths paths{root.filePath(QStringLiteral("user")), root.filePath(QStringLiteral("assets"))};
  std::shared_ptr<PreferencesStore> prefs = PreferencesStore::open(paths.appDataDir);
  QString catalogPath = QDir(paths.assetsDir).filePath(QStringLiteral("catalog/orvane_books_catalog.json"));
  Folders() { QDir().mkpath(QDir(paths.assetsDir).filePath(QStringLiteral("catalog"))); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folders folders;
  QFile file(folders.catalogPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data), qint64(size));
  file.close();
  try {
    CatalogRepository::load(*folders.prefs, folders.paths);
  } catch (const CatalogLoadError&) {
  }
  return 0;
}
