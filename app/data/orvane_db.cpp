#include "data/orvane_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "data/early_startup_reads.h"
#include "data/orvane_sql.h"
#include "data/working_copy.h"

namespace {

const char* const kWorkingCopyName = "orvane_v2.sqlite";
const char* const kEarlierCopyName = "orvane_v1.sqlite";
const char* const kAssetPath = "db/orvane.sqlite";

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

void ensureDirectory(const QString& dir) {
  if (dir.isEmpty()) fail("no application-support directory");
  if (!QDir().mkpath(dir)) fail("cannot create the directory " + dir);
}

// An earlier generation's working copy is deleted; anything else by that
// name (a folder) is none of ours and is left alone.
void removeEarlierCopy(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isDir() && file.exists() && !file.remove()) {
    fail("cannot delete " + path + ": " + file.errorString());
  }
}

}  // namespace

OrvaneDatabase::OrvaneDatabase(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::make_unique<RepairingConnection>(std::move(connection))) {}

OrvaneDatabase::~OrvaneDatabase() = default;

std::unique_ptr<OrvaneDatabase> OrvaneDatabase::openFromAssets(
    const AppPaths& paths, const std::function<void(const QString&)>& onProgress, EarlyStartupReads* early) {
  const auto report = [&](const QString& text) {
    if (onProgress) onProgress(text);
  };
  ensureDirectory(paths.appDataDir);
  const QDir dir(paths.appDataDir);
  removeEarlierCopy(dir.filePath(kEarlierCopyName));

  const QString target = workingCopyPath(paths);
  const QString asset = assetPath(paths);
  const auto copyAsset = [&] {
    report("جاري تجهيز قاعدة بيانات الحديث الشريف لأول مرة...");
    replaceWorkingCopy(asset, target);
  };
  const bool copied = early ? !early->copyIsCurrent() : !workingCopyIsCurrent(target, asset);
  if (copied) copyAsset();
  report("جاري فتح الفهارس...");
  std::unique_ptr<OrvaneDatabase> database;
  try {
    database = copied || !early ? openAtPath(target) : early->takeDatabase();
  } catch (const std::exception&) {
    if (copied) throw;
  }
  if (!database) {
    // A current-looking copy that does not open is damaged: replace it once.
    copyAsset();
    report("جاري فتح الفهارس...");
    database = openAtPath(target);
  }
  database->connection_->repairFrom(asset, target);
  return database;
}

QString OrvaneDatabase::workingCopyPath(const AppPaths& paths) {
  return QDir(paths.appDataDir).filePath(kWorkingCopyName);
}

QString OrvaneDatabase::assetPath(const AppPaths& paths) { return QDir(paths.assetsDir).filePath(kAssetPath); }

std::unique_ptr<OrvaneDatabase> OrvaneDatabase::openAtPath(const QString& path) {
  std::unique_ptr<OrvaneDatabase> database(
      new OrvaneDatabase(SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly)));
  // The two reads below pass over their pages once and keep what they need
  // in memory: a small page cache for them, the usual one for what follows.
  const QList<SqlRow> usual = database->connection_->query(QStringLiteral("PRAGMA cache_size"));
  database->connection_->query(QStringLiteral("PRAGMA cache_size = -64"));
  database->loadNarratorSummaries();
  database->loadTreeHadithIds();
  if (!usual.isEmpty() && usual.at(0).at(0).type() == SqlValue::Type::Integer) {
    database->connection_->query(QStringLiteral("PRAGMA cache_size = %1").arg(usual.at(0).at(0).asInteger()));
  }
  return database;
}

void OrvaneDatabase::loadNarratorSummaries() {
  // Row by row: the whole result at once would double the memory it needs.
  // Read in place, in the statement's column order: every narrator of the
  // rijal books passes here at each start.
  connection_->forEachRecord(OrvaneSql::narratorSummaries(), [&](const SqlRecord& record) {
    const RecordReader read(record, "narrators");
    const qint64 id = read.requireInt(0, "id");
    summaries_.add(id, read.requireText(1, "display_name_ar"), read.optionalText(2, "tabaqa_ar"),
                   read.optionalText(3, "death_hijri"), read.requireText(4, "grade_tier"));
  });
  summaries_.finish();
}

void OrvaneDatabase::dispose() { connection_->close(); }

qint64 OrvaneDatabase::statementCount() const { return connection_->statementCount(); }

std::optional<NarratorSummary> OrvaneDatabase::narratorSummary(qint64 id) const { return summaries_.find(id); }
