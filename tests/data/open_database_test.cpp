#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/fixture_db.h"

namespace {

const QString kFirstRunText = "جاري تجهيز قاعدة بيانات الحديث الشريف لأول مرة...";
const QString kOpeningText = "جاري فتح الفهارس...";

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A packaged asset (a real database with one narrator) and an empty
// application-support directory that does not exist yet.
class OpenFromAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    asset.addNarrator({.id = 1, .display_name_ar = "من الأصل"});
    paths.assetsDir = root.filePath("assets");
    paths.appDataDir = root.filePath("support/Velmora");
    QDir().mkpath(paths.assetsDir + "/db");
    writeFile(assetPath(), readAll(asset.path()));
  }

  QString assetPath() const { return paths.assetsDir + "/db/orvane.sqlite"; }
  QString target() const { return paths.appDataDir + "/orvane_v2.sqlite"; }

  std::unique_ptr<OrvaneDatabase> open() {
    return OrvaneDatabase::openFromAssets(paths, [this](const QString& text) { progress.append(text); });
  }

  // An older but whole working copy: the asset's database padded to the given size.
  void placeWorkingCopy(qint64 size) {
    FixtureDb older;
    older.addNarrator({.id = 1, .display_name_ar = "من النسخة السابقة"});
    QByteArray bytes = readAll(older.path());
    ASSERT_LE(bytes.size(), size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    QDir().mkpath(paths.appDataDir);
    writeFile(target(), bytes);
  }

  FixtureDb asset;
  QTemporaryDir root;
  AppPaths paths;
  QStringList progress;
};

TEST_F(OpenFromAssets, FirstRunCopiesThroughTemporaryFileAndLeavesNoneBehind) {
  auto db = open();
  EXPECT_EQ(progress, (QStringList{kFirstRunText, kOpeningText}));
  EXPECT_EQ(readAll(target()), readAll(assetPath()));
  EXPECT_FALSE(QFile::exists(target() + ".tmp"));
  EXPECT_EQ(db->narratorSummary(1)->display_name_ar, "من الأصل");
}

TEST_F(OpenFromAssets, CopyOnlyWhenTheWorkingCopyIsShorterThanOneMebibyte) {
  struct Case {
    qint64 size;
    bool copied;
  };
  for (const Case c : {Case{1048575, true}, Case{1048576, false}, Case{1048576 + 4096, false}}) {
    SCOPED_TRACE(c.size);
    progress.clear();
    placeWorkingCopy(c.size);
    auto db = open();
    const QStringList expected = c.copied ? QStringList{kFirstRunText, kOpeningText} : QStringList{kOpeningText};
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(db->narratorSummary(1)->display_name_ar, c.copied ? "من الأصل" : "من النسخة السابقة");
    EXPECT_EQ(QFile(target()).size(), c.copied ? QFile(assetPath()).size() : c.size);
  }
}

TEST_F(OpenFromAssets, EarlierGenerationIsDeletedWithOrWithoutACopy) {
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole);
    if (whole) placeWorkingCopy(1048576);
    QDir().mkpath(paths.appDataDir);
    writeFile(paths.appDataDir + "/orvane_v1.sqlite", "old");
    open();
    EXPECT_FALSE(QFile::exists(paths.appDataDir + "/orvane_v1.sqlite"));
  }
}

TEST_F(OpenFromAssets, LeftoverTemporaryFileIsOverwritten) {
  QDir().mkpath(paths.appDataDir);
  writeFile(target() + ".tmp", QByteArray(3 * 1048576, 'x'));
  writeFile(target(), "torn");
  open();
  EXPECT_EQ(readAll(target()), readAll(assetPath()));
  EXPECT_FALSE(QFile::exists(target() + ".tmp"));
}

TEST_F(OpenFromAssets, MissingOrUnreadableAssetFailsNamingItAndCreatesNoWorkingCopy) {
  const struct {
    const char* name;
    const char* linkTarget;  // null: no asset at all
  } cases[] = {
      {"missing", nullptr},
#ifdef Q_OS_LINUX
      {"read breaks off", "/proc/self/mem"},  // opens, then every read fails
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    progress.clear();
    QFile::remove(assetPath());
    if (c.linkTarget) ASSERT_TRUE(QFile::link(QString::fromLatin1(c.linkTarget), assetPath()));
    try {
      open();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(QString::fromUtf8(error.what()).indexOf(assetPath()), -1) << error.what();
    }
    EXPECT_EQ(progress, QStringList{kFirstRunText});
    EXPECT_FALSE(QFile::exists(target()));
  }
}

TEST_F(OpenFromAssets, WholeSizedFileThatIsNoDatabaseFailsToOpen) {
  QDir().mkpath(paths.appDataDir);
  writeFile(target(), QByteArray(1048576, 'x'));
  EXPECT_THROW(open(), SqliteError);
}

TEST(OpenAtPath, FailuresPropagate) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing.sqlite");
  EXPECT_THROW(OrvaneDatabase::openAtPath(missing), SqliteError);
  EXPECT_FALSE(QFile::exists(missing)) << "read-only open creates nothing";

  FixtureDb noNarrators;
  noNarrators.exec("DROP TABLE narrators");
  EXPECT_THROW(noNarrators.open(), SqliteError);

  FixtureDb damaged;
  damaged.addNarrator({.id = 1});
  damaged.removeColumnAffinity("narrators");
  damaged.exec("UPDATE narrators SET grade_tier = NULL");
  try {
    damaged.open();
    FAIL() << "no type error";
  } catch (const RowTypeError& error) {
    EXPECT_STREQ(error.what(), "narrators.grade_tier: expected TEXT, got NULL");
  }
}

TEST(OpenAtPath, ClosedDatabaseRaisesInsteadOfCrashing) {
  FixtureDb fixture;
  auto db = fixture.open();
  db->dispose();
  EXPECT_THROW(db->getCollections(), SqliteError);
}

}  // namespace
