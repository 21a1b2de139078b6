#include "data/orvane_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "data/orvane_sql.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

const char* const kWorkingCopyName = "orvane_v2.sqlite";
const char* const kEarlierCopyName = "orvane_v1.sqlite";
const char* const kAssetPath = "db/orvane.sqlite";

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

void ensureDirectory(const QString& dir) {
  if (dir.isEmpty()) fail("no application-support directory");
  if (!QDir().mkpath(dir)) fail("cannot create the directory " + dir);
}

void removeFile(const QString& path) {
  QFile file(path);
  if (file.exists() && !file.remove()) fail("cannot delete " + path + ": " + file.errorString());
}

QByteArray readAsset(const QString& path) {
  QFile asset(path);
  if (!asset.exists()) fail("missing asset: " + path);
  if (!asset.open(QIODevice::ReadOnly)) fail("cannot read " + path + ": " + asset.errorString());
  QByteArray bytes = asset.readAll();
  // A read that breaks off must not be copied: a short working copy would
  // replace a good one, and one of 1 MiB or more would count as whole.
  if (asset.error() != QFileDevice::NoError) fail("cannot read " + path + ": " + asset.errorString());
  return bytes;
}

bool syncToDisk(QFile& file) {
#ifdef Q_OS_WIN
  return _commit(file.handle()) == 0;
#else
  return ::fsync(file.handle()) == 0;
#endif
}

// Written in full and flushed to disk before it may be renamed into place:
// a torn file of 1 MiB or more would otherwise be taken as whole on later starts.
void writeDurably(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    fail("cannot write " + path + ": " + file.errorString());
  }
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    fail("cannot write " + path + ": " + file.errorString());
  }
  if (!syncToDisk(file)) fail("cannot flush " + path + " to disk");
  file.close();
}

void copyAssetInPlace(const QString& assetPath, const QString& target) {
  const QByteArray bytes = readAsset(assetPath);
  const QString temporary = target + ".tmp";
  writeDurably(temporary, bytes);
  removeFile(target);
  QFile file(temporary);
  if (!file.rename(target)) fail("cannot rename " + temporary + " to " + target + ": " + file.errorString());
}

}  // namespace

OrvaneDatabase::OrvaneDatabase(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)) {}

OrvaneDatabase::~OrvaneDatabase() = default;

std::unique_ptr<OrvaneDatabase> OrvaneDatabase::openFromAssets(
    const AppPaths& paths, const std::function<void(const QString&)>& onProgress) {
  const auto report = [&](const QString& text) {
    if (onProgress) onProgress(text);
  };
  ensureDirectory(paths.appDataDir);
  const QDir dir(paths.appDataDir);
  removeFile(dir.filePath(kEarlierCopyName));

  const QString target = dir.filePath(kWorkingCopyName);
  const QFileInfo targetInfo(target);
  if (!targetInfo.exists() || targetInfo.size() < kWholeCopyBytes) {
    report("جاري تجهيز قاعدة بيانات الحديث الشريف لأول مرة...");
    copyAssetInPlace(QDir(paths.assetsDir).filePath(kAssetPath), target);
  }
  report("جاري فتح الفهارس...");
  return openAtPath(target);
}

std::unique_ptr<OrvaneDatabase> OrvaneDatabase::openAtPath(const QString& path) {
  std::unique_ptr<OrvaneDatabase> database(
      new OrvaneDatabase(SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly)));
  database->loadNarratorSummaries();
  database->loadTreeHadithIds();
  return database;
}

void OrvaneDatabase::loadNarratorSummaries() {
  const QList<SqlRow> rows = connection_->query(OrvaneSql::narratorSummaries());
  summaries_.reserve(rows.size());
  for (const SqlRow& row : rows) {
    const RowReader read(row, "narrators");
    const qint64 id = read.requireInt("id");
    summaries_.insert(id, NarratorSummary{read.requireText("display_name_ar"), read.optionalText("tabaqa_ar"),
                                          read.optionalText("death_hijri"), read.requireText("grade_tier")});
  }
}

void OrvaneDatabase::dispose() { connection_->close(); }

qint64 OrvaneDatabase::statementCount() const { return connection_->statementCount(); }

const NarratorSummary* OrvaneDatabase::narratorSummary(qint64 id) const {
  const auto it = summaries_.constFind(id);
  return it == summaries_.constEnd() ? nullptr : &it.value();
}
