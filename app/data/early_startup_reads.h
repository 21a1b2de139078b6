#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "core/app_paths.h"

class CatalogRepository;
class OrvaneDatabase;

// Opens the working copy of the database, then reads the packaged book
// catalog, on a worker thread while the UI thread goes on with start-up (the
// page's first paint, the settings), so that neither costs the UI thread time
// of its own. Only a working copy that is already current is opened this
// way; a first run or a copy to replace is left to openFromAssets on the UI
// thread, which shows its text before it copies. Each result is exactly what
// the UI thread would get there: the database (as openAtPath gives it) or
// its failure, which openFromAssets takes (and rethrows) where it would have
// opened the copy; the packaged catalog or its failure, which
// CatalogRepository::load takes where it would have read the file.
class EarlyStartupReads {
 public:
  // Null when the SQLite library is built without thread support: both reads
  // then stay on the UI thread.
  static std::unique_ptr<EarlyStartupReads> start(const AppPaths& paths);

  ~EarlyStartupReads();  // waits for the worker; closes a database nobody took

  // Whether the working copy was current: waits for that check only (a file
  // size and a header read), not for the open; rethrows the check's failure.
  bool copyIsCurrent();
  // The open's result, waiting for it: the database, or its failure
  // rethrown. Only when copyIsCurrent(); once.
  std::unique_ptr<OrvaneDatabase> takeDatabase();
  // Whether the open has finished, waiting for it up to `patience`, and its
  // result is still to be taken, so that takeDatabase() will not wait.
  bool resultWaiting(std::chrono::milliseconds patience = std::chrono::milliseconds(0));
  // The packaged catalog, waiting for it: the catalog, or its failure
  // rethrown. Once; null after.
  std::unique_ptr<CatalogRepository> takePackagedCatalog();

 private:
  explicit EarlyStartupReads(const AppPaths& paths);
  void run();
  // Stores a result under the lock and wakes whoever waits for it.
  template <typename Store>
  void publish(Store store);

  AppPaths paths_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool checked_ = false;
  bool current_ = false;
  bool finished_ = false;
  std::unique_ptr<OrvaneDatabase> database_;
  std::exception_ptr checkFailure_;
  std::exception_ptr failure_;
  bool catalogRead_ = false;
  std::unique_ptr<CatalogRepository> catalog_;
  std::exception_ptr catalogFailure_;
  std::thread worker_;
};
