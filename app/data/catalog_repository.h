#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

#include "core/app_paths.h"
#include "core/preferences_store.h"
#include "data/catalog.h"

class EarlyStartupReads;

// The packaged catalog is missing, unreadable or not a valid catalog; what()
// names the file.
class CatalogLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads the book guide once: the cached copy under
// "orvane_books_catalog_cache_v1" when it is a valid catalog, else the
// packaged "catalog/orvane_books_catalog.json" (whose failures propagate).
class CatalogRepository {
 public:
  static constexpr const char* kCacheKey = "orvane_books_catalog_cache_v1";

  // The packaged catalog comes from early when given (read there ahead),
  // else from the file.
  static std::unique_ptr<CatalogRepository> load(const PreferencesStore& prefs, const AppPaths& paths,
                                                 EarlyStartupReads* early = nullptr);
  // The packaged catalog alone; throws CatalogLoadError.
  static std::unique_ptr<CatalogRepository> loadPackaged(const AppPaths& paths);
  explicit CatalogRepository(CatalogData data) : data_(std::move(data)) {}
  const CatalogData& data() const { return data_; }

 private:
  CatalogData data_;
};
