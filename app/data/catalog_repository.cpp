/*
 * Loads the book catalog from the first of three sources that works: a catalog JSON cached as a
 * string preference, a catalog an early startup read already parsed, or the packaged file under
 * the assets directory. Only the packaged path reports failure, as a CatalogLoadError naming the
 * file; a bad cache is skipped silently.
 */
#include "data/catalog_repository.h"

#include <QDir>
#include <QFile>

#include "core/bounded_json.h"
#include "data/early_startup_reads.h"

namespace {

const QString kPackagedCatalog = QStringLiteral("catalog/orvane_books_catalog.json");

// Shared by the cache and the file: parseBoundedJson's own failures and a non-object root both
// throw before any record is built.
CatalogData catalogFromText(std::string_view text) {
  const CatalogJson root = parseBoundedJson(text);
  if (!root.is_object()) {
    throw CatalogFormatError(std::string("the root must be a JSON object, got ") +
                             (root.is_number() ? "number" : root.type_name()));
  }
  return CatalogData::fromJson(root);
}

// The cache overrides the packaged catalog only when it is a whole valid
// catalog; anything else is ignored and left as it is in the store.
std::optional<CatalogData> catalogFromCache(const PreferencesStore& prefs) {
  try {
    const std::optional<QString> cached = prefs.getString(QString::fromLatin1(CatalogRepository::kCacheKey));
    // An absent or empty cached string falls through to the next source, and so does any
    // exception, including a preference of the wrong type.
    if (!cached || cached->isEmpty()) return std::nullopt;
    return catalogFromText(cached->toStdString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

CatalogData packagedCatalog(const QString& path) {
  const std::string where = "book catalog " + QDir::toNativeSeparators(path).toStdString() + ": ";
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw CatalogLoadError(where + file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  // readAll reports a read failure only through error(), so it is checked here before the bytes
  // are parsed.
  if (file.error() != QFileDevice::NoError) throw CatalogLoadError(where + file.errorString().toStdString());
  try {
    return catalogFromText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const std::exception& error) {
    throw CatalogLoadError(where + error.what());
  }
}

}  // namespace

std::unique_ptr<CatalogRepository> CatalogRepository::load(const PreferencesStore& prefs, const AppPaths& paths,
                                                           EarlyStartupReads* early) {
  if (std::optional<CatalogData> cached = catalogFromCache(prefs)) {
    return std::make_unique<CatalogRepository>(std::move(*cached));
  }
  if (early) {
    if (std::unique_ptr<CatalogRepository> packaged = early->takePackagedCatalog()) return packaged;
  }
  return loadPackaged(paths);
}

std::unique_ptr<CatalogRepository> CatalogRepository::loadPackaged(const AppPaths& paths) {
  return std::make_unique<CatalogRepository>(packagedCatalog(QDir(paths.assetsDir).filePath(kPackagedCatalog)));
}
