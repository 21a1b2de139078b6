/*
 * Wraps one SqliteConnection so that a statement failing on a damaged file is repaired once: the
 * working copy is rebuilt from the asset, the file is reopened read-only and the statement runs
 * again. repairFrom must be called first; until then every error propagates. query and both
 * visitors share the same try, repair, retry path. repaired_ limits this to one repair per object,
 * and statementsBefore_ keeps statementCount adding up across the swapped connection.
 */
#include "data/repairing_connection.h"

#include "data/working_copy.h"

RepairingConnection::RepairingConnection(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)) {}

void RepairingConnection::repairFrom(const QString& asset, const QString& workingCopy) {
  source_ = Source{asset, workingCopy};
}

QList<SqlRow> RepairingConnection::query(const QString& sql, const QList<SqlParam>& params) {
  try {
    return connection_->query(sql, params);
  } catch (const SqliteError& error) {
    // Any other error, a missing source or damage found after the one repair is rethrown
    // unchanged.
    if (!error.isDamagedFile() || !source_ || repaired_) throw;
  }
  // This runs after the handler has ended, so an exception from the copy or the reopen reaches the
  // caller in place of the damage error.
  replaceAndReopen();
  // The retry is not guarded: a second failure of any kind reaches the caller.
  return connection_->query(sql, params);
}

template <typename Run>
void RepairingConnection::runRepairing(const Run& statement) {
  try {
    statement(*connection_);
    return;
  } catch (const SqliteError& error) {
    if (!error.isDamagedFile() || !source_ || repaired_) throw;
  }
  replaceAndReopen();
  statement(*connection_);
}

void RepairingConnection::forEachRow(const QString& sql, const QList<SqlParam>& params,
                                     const std::function<void(const SqlRow&)>& visit) {
  runRepairing([&](SqliteConnection& connection) { connection.forEachRow(sql, params, visit); });
}

void RepairingConnection::forEachRecord(const QString& sql, const std::function<void(const SqlRecord&)>& visit) {
  runRepairing([&](SqliteConnection& connection) { connection.forEachRecord(sql, visit); });
}

void RepairingConnection::replaceAndReopen() {
  // Set before anything that can throw, so a failed copy or reopen still uses up the one repair.
  repaired_ = true;
  // Taken before connection_ is reassigned, because the old count is lost with it. For example, 40
  // statements before the repair and 3 after report 43.
  statementsBefore_ += connection_->statementCount();
  connection_->close();
  replaceWorkingCopy(source_->asset, source_->workingCopy);
  // Reopened read-only, whatever mode the first connection had.
  connection_ = SqliteConnection::open(source_->workingCopy, SqliteConnection::Mode::ReadOnly);
}

void RepairingConnection::close() { connection_->close(); }

qint64 RepairingConnection::statementCount() const { return statementsBefore_ + connection_->statementCount(); }
