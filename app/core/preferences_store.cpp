#include "core/preferences_store.h"

#include "core/bounded_json.h"
#include "core/durable_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

using Json = nlohmann::ordered_json;

namespace {

const QString kFileName = QStringLiteral("preferences.json");

// Far beyond any real file (a hundred thousand bookmarks take a few MiB); a
// bigger one is not ours and would only cost memory and seconds to parse.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

std::string describe(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// Only the type is named: dumping a value could be huge, or deeply nested.
std::string typeWithArticle(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a real number";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return std::string("a ") + value.type_name();
  }
}

std::string describeKey(const QString& key, const QString& path) {
  return "preference \"" + key.toStdString() + "\" in " + describe(path);
}

[[noreturn]] void throwWrongType(const QString& key, const QString& path, const Json& value, const char* expected) {
  throw PreferencesError(describeKey(key, path) + " holds " + typeWithArticle(value) + ", expected " + expected);
}

[[noreturn]] void throwTooLarge(const QString& path) {
  throw PreferencesError("the preferences file " + describe(path) + " is larger than " +
                         std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB; it was left as it is");
}

// A FIFO would block the start for ever and a device such as /dev/zero would
// read until memory runs out: only a regular file of sane size is read.
void checkReadable(const QFileInfo& info, const QString& path) {
  if (!info.isFile()) {
    throw PreferencesError("the preferences file " + describe(path) +
                           " is not a regular file; it was left as it is");
  }
  if (info.size() > kMaxFileBytes) throwTooLarge(path);
}

// In pieces, so that memory follows what the file holds (QIODevice::read(n)
// reserves n bytes at once) and a file that grew since it was checked is cut off.
QByteArray readAtMost(QFile& file, qint64 limit) {
  QByteArray bytes;
  char piece[64 * 1024];
  while (bytes.size() < limit) {
    const qint64 got = file.read(piece, std::min<qint64>(sizeof piece, limit - bytes.size()));
    if (got <= 0) break;
    bytes.append(piece, qsizetype(got));
  }
  return bytes;
}

// A file with nothing but white space (one cut short at its creation) holds no
// value to lose: it counts as an empty store and is written afresh.
bool holdsNothing(const QByteArray& bytes) { return bytes.trimmed().isEmpty(); }

// Temporaries of our atomic writes ("preferences.json.XXXXXX") that a killed
// process left behind. One touched in the last moments may be another
// instance's write in progress and is left to it.
void removeStaleTemporaries(const QString& directory) {
  constexpr qint64 kStaleAfterMs = 10'000;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QDir dir(directory);
  // "preferences.json.??????" matched by hand, as a name filter would (any
  // case): a filter would load the regular expression library at every start.
  const QString prefix = kFileName + QLatin1Char('.');
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
    const QString name = entry.fileName();
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix, Qt::CaseInsensitive)) continue;
    if (entry.isSymLink()) continue;  // not one we wrote
    if (entry.lastModified().toUTC().msecsTo(now) < kStaleAfterMs) continue;
    QFile::remove(entry.absoluteFilePath());
  }
}

// The file's object, or null when it holds nothing.
Json readFile(const QString& path) {
  checkReadable(QFileInfo(path), path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw PreferencesError("cannot read the preferences file " + describe(path) + ": " +
                           file.errorString().toStdString());
  }
  const QByteArray bytes = readAtMost(file, kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) throwTooLarge(path);
  if (file.error() != QFileDevice::NoError) {
    throw PreferencesError("cannot read the preferences file " + describe(path) + ": " +
                           file.errorString().toStdString());
  }
  if (holdsNothing(bytes)) return Json();
  Json root;
  try {
    root = parseBoundedJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const Json::exception& e) {
    throw PreferencesError("the preferences file " + describe(path) + " is not valid JSON (" + e.what() +
                           "); it was left as it is");
  }
  if (!root.is_object()) {
    throw PreferencesError("the preferences file " + describe(path) + " holds " + typeWithArticle(root) +
                           " instead of a JSON object; it was left as it is");
  }
  return root;
}

Json toJson(const PreferenceValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QStringList>) {
          Json list = Json::array();
          for (const QString& text : v) list.push_back(text.toStdString());
          return list;
        } else if constexpr (std::is_same_v<T, QString>) {
          return v.toStdString();
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

struct PreferencesStore::Impl {
  QString directory;
  QString path;
  Json values = Json::object();

  const Json* find(const QString& key) const {
    const auto it = values.find(key.toStdString());
    if (it == values.end() || it->is_null()) return nullptr;
    return &*it;
  }

  std::optional<FileWriteFailure> lastWriteFailure;
  mutable std::atomic<int> fileWrites = 0;

  // Always every value, so the first write after a failed one saves all.
  QByteArray serialize() const {
    const std::string text = values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    return QByteArray(text.data(), qsizetype(text.size()));
  }

  // Reads only `directory` and `path`, which never change after opening.
  std::optional<FileWriteFailure> writeSerialized(const QByteArray& bytes) const {
    try {
      if (!QDir().mkpath(directory)) {
        return FileWriteFailure{FileWriteFailure::Kind::other, QStringLiteral("cannot create the folder ") + directory};
      }
      std::optional<FileWriteFailure> failure = writeFileAtomically(path, bytes);
      if (!failure) ++fileWrites;
      return failure;
    } catch (const std::exception& e) {
      return FileWriteFailure{FileWriteFailure::Kind::other, QString::fromUtf8(e.what())};
    }
  }

  bool write() {
    try {
      lastWriteFailure = writeSerialized(serialize());
    } catch (const std::exception& e) {
      lastWriteFailure = FileWriteFailure{FileWriteFailure::Kind::other, QString::fromUtf8(e.what())};
    }
    return !lastWriteFailure;
  }
};

PreferencesStore::PreferencesStore(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
PreferencesStore::~PreferencesStore() = default;

std::shared_ptr<PreferencesStore> PreferencesStore::open(const QString& directory) {
  auto impl = std::make_unique<Impl>();
  impl->directory = directory;
  impl->path = QDir(directory).filePath(kFileName);
  if (!QDir().mkpath(directory)) {
    throw PreferencesError("cannot create the preferences directory " + describe(directory));
  }
  removeStaleTemporaries(directory);
  std::shared_ptr<PreferencesStore> store(new PreferencesStore(std::move(impl)));
  if (QFileInfo::exists(store->d->path)) {
    Json values = readFile(store->d->path);
    if (values.is_null()) {
      store->d->write();  // a failure shows again at the first change
    } else {
      store->d->values = std::move(values);
    }
  }
  return store;
}

QString PreferencesStore::filePath() const { return d->path; }

const std::optional<FileWriteFailure>& PreferencesStore::lastWriteFailure() const { return d->lastWriteFailure; }

std::optional<double> PreferencesStore::getDouble(const QString& key) const {
  const Json* value = d->find(key);
  if (!value) return std::nullopt;
  if (!value->is_number()) throwWrongType(key, d->path, *value, "a number");
  return value->get<double>();
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const {
  const Json* value = d->find(key);
  if (!value) return std::nullopt;
  if (value->is_number_unsigned()) {
    if (value->get<quint64>() > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
      throw PreferencesError(describeKey(key, d->path) + " holds an integer out of range");
    }
    return static_cast<qint64>(value->get<quint64>());
  }
  if (!value->is_number_integer()) throwWrongType(key, d->path, *value, "an integer");
  return value->get<qint64>();
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const {
  const Json* value = d->find(key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) throwWrongType(key, d->path, *value, "a boolean");
  return value->get<bool>();
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const {
  const Json* value = d->find(key);
  if (!value) return std::nullopt;
  if (!value->is_array()) throwWrongType(key, d->path, *value, "a list of strings");
  QStringList list;
  list.reserve(static_cast<qsizetype>(value->size()));
  for (const Json& element : *value) {
    if (!element.is_string()) {
      throw PreferencesError(describeKey(key, d->path) + " holds a list with " +
                             typeWithArticle(element) + ", expected a list of strings");
    }
    list.append(QString::fromStdString(element.get_ref<const std::string&>()));
  }
  return list;
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
  const Json* value = d->find(key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throwWrongType(key, d->path, *value, "a string");
  return QString::fromStdString(value->get_ref<const std::string&>());
}

bool PreferencesStore::setDouble(const QString& key, double value) {
  stage(key, value);
  return save();
}

bool PreferencesStore::setInt(const QString& key, qint64 value) {
  stage(key, value);
  return save();
}

bool PreferencesStore::setBool(const QString& key, bool value) {
  stage(key, value);
  return save();
}

bool PreferencesStore::setStringList(const QString& key, const QStringList& value) {
  stage(key, value);
  return save();
}

bool PreferencesStore::setString(const QString& key, const QString& value) {
  stage(key, value);
  return save();
}

bool PreferencesStore::remove(const QString& key) {
  d->values.erase(key.toStdString());
  return d->write();
}

void PreferencesStore::stage(const QString& key, const PreferenceValue& value) {
  d->values[key.toStdString()] = toJson(value);
}

bool PreferencesStore::save() { return d->write(); }

QByteArray PreferencesStore::serialize() const { return d->serialize(); }

std::optional<FileWriteFailure> PreferencesStore::writeSerialized(const QByteArray& bytes) const {
  return d->writeSerialized(bytes);
}

int PreferencesStore::fileWrites() const { return d->fileWrites; }
