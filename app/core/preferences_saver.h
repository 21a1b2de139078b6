#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "core/durable_file.h"
#include "core/preferences_store.h"

// Writes the preferences file soon after a change, on a worker thread, so that
// neither the frame that shows the change nor any later one waits for the disk.
// A change starts a short timer; when it fires, the store's values are taken
// as they are then and written on the worker. Changes made while the timer
// runs or a write is under way go into the next write, so a burst of changes
// costs one or two writes. Writes never overlap and reach the disk in the
// order they were taken, each an atomic replace of the whole file.
class PreferencesSaver : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kDefaultDelay{100};

  explicit PreferencesSaver(std::shared_ptr<PreferencesStore> store, QObject* parent = nullptr);
  // Finishes every write first: nothing changed is left unwritten.
  ~PreferencesSaver() override;

  // A value changed in the store's memory.
  void schedule();
  // Waits for the running write and writes what is still pending, now, on
  // this thread. For shutdown, and for readers of the file that cannot wait.
  void flush();

  void setDelay(std::chrono::milliseconds delay);

 signals:
  // A write failed; the values stay in the store's memory and the next write
  // that succeeds saves them all.
  void writeFailed(const FileWriteFailure& failure);

 private:
  void startWrite();
  void collectWrite();
  void report(const std::optional<FileWriteFailure>& failure);

  std::shared_ptr<PreferencesStore> store_;
  QTimer timer_;
  std::future<std::optional<FileWriteFailure>> running_;  // valid while a write is under way
  bool pending_ = false;                                   // changes no write has taken yet
};
