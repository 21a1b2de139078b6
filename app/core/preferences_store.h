#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

#include "core/durable_file.h"

// The per-user preferences: one JSON object in "preferences.json" whose values
// keep their JSON type (real, integer, boolean, array of strings, string).
// Every write replaces the file atomically (temporary file, flush, rename).

// The file could not be read or is not a JSON object, or a stored value has
// another type than the one asked for. what() names the file or the key.
class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One stored value, in the JSON type it keeps in the file.
using PreferenceValue = std::variant<double, qint64, bool, QStringList, QString>;

class PreferencesStore {
 public:
  // Loads <directory>/preferences.json; a missing file is an empty store, and
  // so is an empty one, which is then written afresh. Removes temporaries of
  // earlier writes that a killed process left. Throws PreferencesError when
  // the file exists but is unreadable, not a regular file, larger than
  // 64 MiB or not a JSON object.
  static std::shared_ptr<PreferencesStore> open(const QString& directory);

  // Absent when the key is not stored (or is JSON null). A value of another
  // JSON type throws PreferencesError naming the key. getDouble accepts any number.
  std::optional<double> getDouble(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  std::optional<QStringList> getStringList(const QString& key) const;
  std::optional<QString> getString(const QString& key) const;

  // Change the value in memory, then rewrite the file. Returns false when the
  // file could not be written; the value in memory stands either way.
  bool setDouble(const QString& key, double value);
  bool setInt(const QString& key, qint64 value);
  bool setBool(const QString& key, bool value);
  bool setStringList(const QString& key, const QStringList& value);
  bool setString(const QString& key, const QString& value);
  bool remove(const QString& key);

  // Changes a value in memory only; the next save() or set*() writes it
  // together with every other value.
  void stage(const QString& key, const PreferenceValue& value);
  // Writes every value now. Returns false when the file could not be written.
  bool save();

  // Writing on another thread: the file's bytes as save() would write them
  // now, and the write of such bytes. writeSerialized touches nothing of the
  // store but its file, so a worker may run it while values change; callers
  // run one at a time, in the order the bytes were taken.
  QByteArray serialize() const;
  std::optional<FileWriteFailure> writeSerialized(const QByteArray& bytes) const;

  // How many times the file has been replaced since the store was opened.
  int fileWrites() const;

  // Why the latest write failed; absent once a write succeeds.
  const std::optional<FileWriteFailure>& lastWriteFailure() const;

  QString filePath() const;
  ~PreferencesStore();

 private:
  struct Impl;
  explicit PreferencesStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d;
};
