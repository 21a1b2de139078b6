#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <memory>

#include "data/orvane_db.h"

// The database every build makes from data/corpus (VELMORA_BUNDLE_DIR, set by ctest).
inline QString bundledDatabasePath() {
  return qEnvironmentVariable("VELMORA_BUNDLE_DIR") + "/data/assets/db/orvane.sqlite";
}

class BundledDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::exists(bundledDatabasePath())) << "not built: " << bundledDatabasePath().toStdString();
    db_ = OrvaneDatabase::openAtPath(bundledDatabasePath());
  }

  // Straight from the file, for the lists no app query gives whole (every narrator, every tree).
  QList<qint64> idsFrom(const QString& sql) const {
    auto connection = SqliteConnection::open(bundledDatabasePath(), SqliteConnection::Mode::ReadOnly);
    QList<qint64> ids;
    for (const SqlRow& row : connection->query(sql)) ids.append(row.at(0).asInteger());
    return ids;
  }

  std::unique_ptr<OrvaneDatabase> db_;
};
