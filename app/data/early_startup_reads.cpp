#include "data/early_startup_reads.h"

#include <sqlite3.h>

#include <QtGlobal>
#include <type_traits>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "data/catalog_repository.h"
#include "data/orvane_db.h"
#include "data/working_copy.h"

std::unique_ptr<EarlyStartupReads> EarlyStartupReads::start(const AppPaths& paths) {
  // A connection opened on one thread and used on another needs a library
  // built thread-safe (Debian's is; the open flags ask for no other mode).
  if (sqlite3_threadsafe() == 0) return nullptr;
  std::unique_ptr<EarlyStartupReads> early(new EarlyStartupReads(paths));
  early->worker_ = std::thread([raw = early.get()] { raw->run(); });
  return early;
}

EarlyStartupReads::EarlyStartupReads(const AppPaths& paths) : paths_(paths) {}

EarlyStartupReads::~EarlyStartupReads() {
  if (worker_.joinable()) worker_.join();
  if (database_) database_->dispose();
}

namespace {

// A read's result, or its failure: nothing may escape the worker thread.
template <typename Read>
std::pair<std::invoke_result_t<Read>, std::exception_ptr> attempt(Read read) {
  try {
    return {read(), nullptr};
  } catch (...) {
    return {std::invoke_result_t<Read>{}, std::current_exception()};
  }
}

}  // namespace

void EarlyStartupReads::run() {
#ifdef Q_OS_LINUX
  // Behind the UI thread and the window system for a processor: they draw the
  // first picture meanwhile, and the database is needed only after it.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
  const QString target = OrvaneDatabase::workingCopyPath(paths_);
  auto [current, checkFailure] = attempt([&] { return workingCopyIsCurrent(target, OrvaneDatabase::assetPath(paths_)); });
  publish([&] {
    checked_ = true;
    current_ = current;
    checkFailure_ = checkFailure;
  });
  auto [database, failure] = attempt([&] { return current ? OrvaneDatabase::openAtPath(target) : nullptr; });
  publish([&] {
    database_ = std::move(database);
    failure_ = failure;
    finished_ = true;
  });
  auto [catalog, catalogFailure] = attempt([&] { return CatalogRepository::loadPackaged(paths_); });
  publish([&] {
    catalog_ = std::move(catalog);
    catalogFailure_ = catalogFailure;
    catalogRead_ = true;
  });
}

template <typename Store>
void EarlyStartupReads::publish(Store store) {
  {
    std::lock_guard lock(mutex_);
    store();
  }
  changed_.notify_all();
}

bool EarlyStartupReads::copyIsCurrent() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return checked_; });
  if (checkFailure_) std::rethrow_exception(checkFailure_);
  return current_;
}

std::unique_ptr<OrvaneDatabase> EarlyStartupReads::takeDatabase() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return finished_; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  return std::move(database_);
}

std::unique_ptr<CatalogRepository> EarlyStartupReads::takePackagedCatalog() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return catalogRead_; });
  if (catalogFailure_) std::rethrow_exception(std::exchange(catalogFailure_, nullptr));
  return std::move(catalog_);
}

bool EarlyStartupReads::resultWaiting(std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, patience, [this] { return finished_; });
  // Until taken, an open that ran holds either the database or its failure.
  return finished_ && (database_ || failure_);
}
