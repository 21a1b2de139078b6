#include "core/preferences_saver.h"

#include <exception>
#include <system_error>

PreferencesSaver::PreferencesSaver(std::shared_ptr<PreferencesStore> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kDefaultDelay);
  connect(&timer_, &QTimer::timeout, this, &PreferencesSaver::startWrite);
}

PreferencesSaver::~PreferencesSaver() {
  // Whoever listened may be half gone by now; the write itself still matters.
  blockSignals(true);
  flush();
}

void PreferencesSaver::setDelay(std::chrono::milliseconds delay) { timer_.setInterval(delay); }

void PreferencesSaver::schedule() {
  pending_ = true;
  // While a write runs, its end starts the timer for what came meanwhile.
  if (!running_.valid() && !timer_.isActive()) timer_.start();
}

void PreferencesSaver::flush() {
  timer_.stop();
  if (running_.valid()) report(running_.get());
  if (!pending_) return;
  pending_ = false;
  std::optional<FileWriteFailure> failure;
  try {
    failure = store_->writeSerialized(store_->serialize());
  } catch (const std::exception& e) {
    failure = FileWriteFailure{FileWriteFailure::Kind::other, QString::fromUtf8(e.what())};
  }
  report(failure);
}

void PreferencesSaver::startWrite() {
  if (running_.valid()) return;
  pending_ = false;
  try {
    // Taken here, on the thread that changes the values; the worker only writes bytes.
    QByteArray bytes = store_->serialize();
    running_ = std::async(std::launch::async, [store = store_, bytes = std::move(bytes), this] {
      // An exception would come out of get() in the event loop: it becomes a failure here.
      std::optional<FileWriteFailure> failure;
      try {
        failure = store->writeSerialized(bytes);
      } catch (const std::exception& e) {
        failure = FileWriteFailure{FileWriteFailure::Kind::other, QString::fromUtf8(e.what())};
      }
      // flush() and the destructor wait for this write, so the saver is still here.
      QMetaObject::invokeMethod(this, &PreferencesSaver::collectWrite, Qt::QueuedConnection);
      return failure;
    });
  } catch (const std::exception& e) {
    // No thread to be had (or no memory): the values stay pending for the next try.
    pending_ = true;
    report(FileWriteFailure{FileWriteFailure::Kind::other, QString::fromUtf8(e.what())});
  }
}

void PreferencesSaver::collectWrite() {
  // flush() may have collected it already.
  if (!running_.valid()) return;
  report(running_.get());
  if (pending_ && !timer_.isActive()) timer_.start();
}

void PreferencesSaver::report(const std::optional<FileWriteFailure>& failure) {
  if (failure) emit writeFailed(*failure);
}
