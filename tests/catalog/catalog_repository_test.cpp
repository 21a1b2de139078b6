/*
 * Tests how CatalogRepository::load chooses the catalog it serves. A cache string stored in
 * preferences under kCacheKey replaces the packaged JSON file entirely when it parses. Otherwise
 * the packaged file is used and the unusable cache is left stored as it was. A bad packaged file
 * surfaces as a CatalogLoadError whose message contains the file's path. The last test passes an
 * EarlyStartupReads handle, so the packaged file comes from a read started ahead, and the same
 * rules must hold for it.
 */
#include "data/catalog_repository.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "catalog/printers.h"
#include "data/early_startup_reads.h"

namespace {

// Two books whose titles the tests expect back in this file order.
const char* const kPackaged = R"({"version": "1.0.0", "books": [{"title_ar": "صحيح البخاري"}, {"title_ar": "الموطأ"}]})";
const QString kCacheKey = QString::fromLatin1(CatalogRepository::kCacheKey);

class CatalogRepositoryTest : public ::testing::Test {
 protected:
  // The catalog folder must exist before writePackaged can open a file in it; the preferences live
  // apart from the assets, under the user directory.
  void SetUp() override {
    paths.appDataDir = dir.filePath("user");
    paths.assetsDir = dir.filePath("assets");
    ASSERT_TRUE(QDir().mkpath(paths.assetsDir + "/catalog"));
    prefs = PreferencesStore::open(paths.appDataDir);
  }

  QString packagedPath() const { return paths.assetsDir + "/catalog/orvane_books_catalog.json"; }

  // Truncate makes a shorter write replace a longer earlier file whole; a failed ASSERT here only
  // leaves this helper, not the test.
  void writePackaged(const QByteArray& bytes) {
    QFile file(packagedPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  // Each call loads a fresh repository, so it sees the preferences and file as they are at that
  // moment; a null early handle means no read-ahead is used.
  QStringList loadedTitles(EarlyStartupReads* early = nullptr) {
    const auto repository = CatalogRepository::load(*prefs, paths, early);
    QStringList titles;
    for (const CatalogBook& book : repository->data().books) titles.append(book.title_ar);
    return titles;
  }

  QTemporaryDir dir;
  AppPaths paths;
  std::shared_ptr<PreferencesStore> prefs;
};

TEST_F(CatalogRepositoryTest, UnusableCacheFallsBackToThePackagedCatalogAndStaysStored) {
  writePackaged(kPackaged);
  const QStringList packagedTitles = {QStringLiteral("صحيح البخاري"), QStringLiteral("الموطأ")};
  EXPECT_EQ(loadedTitles(), packagedTitles);  // no cache at all

  // Empty text, non-JSON, an array root, a type error deep in an edition, and trailing text after
  // the object: each must be rejected as a cache.
  const char* const unusable[] = {
      "",
      "not json",
      R"([{"title_ar": "x"}])",
      R"({"books": [{"editions": [{"volumes": "2"}]}]})",
      R"({"books": [{"title_ar": "x"}]}trailing)",
  };
  for (const char* cached : unusable) {
    SCOPED_TRACE(cached);
    prefs->setString(kCacheKey, QString::fromUtf8(cached));
    EXPECT_EQ(loadedTitles(), packagedTitles);
    // The fallback never overwrites or clears the stored cache string.
    EXPECT_EQ(prefs->getString(kCacheKey), QString::fromUtf8(cached));
  }

  // Storing an integer under the same key replaces the string value.
  prefs->setInt(kCacheKey, 5);  // a value of the wrong type is an unusable cache too
  EXPECT_EQ(loadedTitles(), packagedTitles);
}

TEST_F(CatalogRepositoryTest, ValidCacheReplacesThePackagedCatalogWhole) {
  writePackaged(kPackaged);
  prefs->setString(kCacheKey, QStringLiteral(R"({"books": [{"title_ar": "رياض الصالحين"}]})"));
  EXPECT_EQ(loadedTitles(), QStringList{QStringLiteral("رياض الصالحين")});

  // Even a broken packaged file is never read while the cache is good.
  writePackaged("broken");
  // "{}" is still a valid cache; it has no books, so the loaded list is empty while the broken
  // packaged file stays unread.
  prefs->setString(kCacheKey, QStringLiteral("{}"));
  EXPECT_TRUE(loadedTitles().isEmpty());
}

TEST_F(CatalogRepositoryTest, BadPackagedCatalogFailsNamingTheFile) {
  const struct {
    const char* name;
    std::optional<QByteArray> bytes;  // absent: no file at all
    const char* detail;
  } cases[] = {
      {"missing", std::nullopt, ""},
      {"invalid json", QByteArray("{\"books\": ["), "parse"},
      {"array root", QByteArray("[]"), "root must be a JSON object, got array"},
      {"wrong type", QByteArray(R"({"books": [{"editions": [{"volumes": "2"}]}]})"),
       "books[0].editions[0].volumes: expected a number, got string"},
      {"too deep", QByteArray("{\"books\": ") + QByteArray(50000, '[') + QByteArray(50000, ']') + "}", "deeper"},
  };
  // An empty detail is found in any message, so the missing case checks only that the path is
  // named. The too-deep case nests 50000 arrays and expects a message mentioning "deeper".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing first keeps the previous case's file from leaking into the missing case.
    QFile::remove(packagedPath());
    if (c.bytes) writePackaged(*c.bytes);
    try {
      CatalogRepository::load(*prefs, paths);
      ADD_FAILURE() << "loaded";
    } catch (const CatalogLoadError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(packagedPath().toStdString()), std::string::npos) << message;
      EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }
  }
}

// At start-up the packaged catalog is read ahead on a worker; what the app
// gets must be what it would get from the file at that step.
TEST_F(CatalogRepositoryTest, APackagedCatalogReadAheadIsWhatTheFileWouldGive) {
  writePackaged(kPackaged);
  {
    // The read-ahead starts after the file is written, so it must yield the two packaged titles.
    const auto early = EarlyStartupReads::start(paths);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(loadedTitles(early.get()), (QStringList{QStringLiteral("صحيح البخاري"), QStringLiteral("الموطأ")}));
  }
  {
    const auto early = EarlyStartupReads::start(paths);
    // The cache is stored after the read-ahead has begun and still replaces what was read ahead.
    prefs->setString(kCacheKey, QStringLiteral(R"({"books": [{"title_ar": "رياض الصالحين"}]})"));
    EXPECT_EQ(loadedTitles(early.get()), QStringList{QStringLiteral("رياض الصالحين")});  // a valid cache still wins
  }
  // An empty cache string is unusable, as in the first test, so the broken packaged file read
  // ahead must fail the load, naming its path.
  prefs->setString(kCacheKey, QString());
  writePackaged("broken");
  const auto early = EarlyStartupReads::start(paths);
  try {
    loadedTitles(early.get());
    ADD_FAILURE() << "loaded";
  } catch (const CatalogLoadError& error) {
    EXPECT_NE(std::string(error.what()).find(packagedPath().toStdString()), std::string::npos) << error.what();
  }
}

}  // namespace
