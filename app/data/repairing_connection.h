#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "data/sqlite_db.h"

// The database connection of the app's working copy. A copy can be damaged
// after it was checked (a disk fault, a stray write in the middle of the
// file) while its length and content version still look right; such a copy
// would fail every search on every run. When a statement reports a damaged
// file, the working copy is replaced from the packaged asset and reopened,
// and the statement runs once more. This happens at most once per
// connection, so a damaged asset cannot loop; the error then propagates.
class RepairingConnection {
 public:
  explicit RepairingConnection(std::unique_ptr<SqliteConnection> connection);

  // From now on a damaged `workingCopy` is replaced by a copy of `asset`.
  void repairFrom(const QString& asset, const QString& workingCopy);

  QList<SqlRow> query(const QString& sql, const QList<SqlParam>& params = {});
  // After a repair the statement runs again from its first row.
  void forEachRow(const QString& sql, const QList<SqlParam>& params, const std::function<void(const SqlRow&)>& visit);
  void forEachRecord(const QString& sql, const std::function<void(const SqlRecord&)>& visit);
  void close();
  qint64 statementCount() const;

 private:
  struct Source {
    QString asset;
    QString workingCopy;
  };
  void replaceAndReopen();
  // Runs `statement` on the connection, and once more on a repaired one when it reports a damaged file.
  template <typename Run>
  void runRepairing(const Run& statement);

  std::unique_ptr<SqliteConnection> connection_;
  std::optional<Source> source_;
  bool repaired_ = false;
  qint64 statementsBefore_ = 0;  // run on connections closed by a repair
};
