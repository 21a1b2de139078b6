/*
 * Exercises OrvaneDatabase::openFromAssets, which places a working copy of the packaged database
 * in the application data directory and opens it, along with openAtPath's failures. The fixture
 * writes a real database as the asset and records each progress text the open call reports. The
 * first-run text appears only when a copy is made; the opening text comes last on every successful
 * open. A working copy is kept only when its length and user_version equal the asset's. Otherwise
 * it is rewritten through the target name plus ".tmp", which is replaced rather than written
 * through. Damage found only at a later read triggers a fresh copy then.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

#include "support/fixture_db.h"
#include "support/write_failures.h"

namespace {

const QString kFirstRunText = "جاري تجهيز قاعدة بيانات الحديث الشريف لأول مرة...";
const QString kOpeningText = "جاري فتح الفهارس...";

// A file that cannot be opened reads as empty instead of failing the test here.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT inside a void helper only returns from the helper; the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The content version the builder stamps, set by hand on a fixture.
void stampVersion(FixtureDb& db, int version) { db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)); }

// A packaged asset (a real database with one narrator, content version 7) and
// an empty application-support directory that does not exist yet.
class OpenFromAssets : public ::testing::Test {
 protected:
  // The asset is a byte copy of a fixture database with one narrator and user_version 7.
  void SetUp() override {
    asset.addNarrator({.id = 1, .display_name_ar = "من الأصل"});
    stampVersion(asset, 7);
    paths.assetsDir = root.filePath("assets");
    paths.appDataDir = root.filePath("support/Velmora");
    QDir().mkpath(paths.assetsDir + "/db");
    QDir().mkpath(paths.appDataDir);
    writeFile(assetPath(), readAll(asset.path()));
  }

  QString assetPath() const { return paths.assetsDir + "/db/orvane.sqlite"; }
  QString target() const { return paths.appDataDir + "/orvane_v2.sqlite"; }

  std::unique_ptr<OrvaneDatabase> open() {
    // Every open appends to progress, so tests clear it between opens.
    return OrvaneDatabase::openFromAssets(paths, [this](const QString& text) { progress.append(text); });
  }

  // A working copy from another build: its own narrator name, the given
  // content version, padded with zeros to `size` bytes (the asset's size by default).
  void placeWorkingCopy(int version, std::optional<qint64> size = std::nullopt) {
    FixtureDb older;
    older.addNarrator({.id = 1, .display_name_ar = "من النسخة السابقة"});
    stampVersion(older, version);
    QByteArray bytes = readAll(older.path());
    const qint64 wanted = size.value_or(QFile(assetPath()).size());
    // The older database must not already be longer than the wanted size.
    ASSERT_LE(bytes.size(), wanted);
    bytes.append(QByteArray(wanted - bytes.size(), '\0'));
    writeFile(target(), bytes);
  }

  FixtureDb asset;
  QTemporaryDir root;
  AppPaths paths;
  QStringList progress;
};

TEST_F(OpenFromAssets, FirstRunCopiesThroughTemporaryFileAndLeavesNoneBehind) {
  // Removing the directory shows that openFromAssets creates it.
  QDir(paths.appDataDir).removeRecursively();
  auto db = open();
  EXPECT_EQ(progress, (QStringList{kFirstRunText, kOpeningText}));
  EXPECT_EQ(readAll(target()), readAll(assetPath()));
  EXPECT_FALSE(QFile::exists(target() + ".tmp"));
  EXPECT_EQ(db->narratorSummary(1)->display_name_ar, "من الأصل");
}

// Only an exact copy of the packaged database is kept: same length and same
// content version. Anything else (an earlier release's copy, a torn copy,
// random bytes) is replaced, whatever its size.
TEST_F(OpenFromAssets, KeepsOnlyACopyOfTheSameLengthAndContentVersion) {
  const qint64 assetSize = QFile(assetPath()).size();
  struct Case {
    const char* name;
    int version;
    qint64 size;
    bool copied;
  };
  // A copy is kept only for the first case, with the same length and version; a different version,
  // a shorter copy or a longer copy is replaced.
  for (const Case c : {Case{"current", 7, assetSize, false}, Case{"earlier release", 6, assetSize, true},
                       Case{"torn", 7, assetSize - 1024, true}, Case{"longer", 7, assetSize + 4096, true},
                       Case{"earlier release of 1 MiB and more", 6, 1048576 + 4096, true}}) {
    SCOPED_TRACE(c.name);
    progress.clear();
    if (c.size < assetSize) {
      // A cut-off copy of the asset itself keeps version 7 in its header, so only its length
      // differs.
      writeFile(target(), readAll(assetPath()).left(c.size));  // the asset's own header and version, cut short
    } else {
      placeWorkingCopy(c.version, c.size);
    }
    auto db = open();
    const QStringList expected = c.copied ? QStringList{kFirstRunText, kOpeningText} : QStringList{kOpeningText};
    EXPECT_EQ(progress, expected);
    // The narrator name tells which file was opened.
    EXPECT_EQ(db->narratorSummary(1)->display_name_ar, c.copied ? "من الأصل" : "من النسخة السابقة");
    if (c.copied) {
      EXPECT_EQ(readAll(target()), readAll(assetPath()));
    }
  }
}

TEST_F(OpenFromAssets, DamagedCopiesAreReplacedAndOpen) {
  const qint64 assetSize = QFile(assetPath()).size();
  // The first 100 bytes are SQLite's file header, which holds user_version, so header and length
  // both match while the rest is filler.
  QByteArray sameHeaderThenGarbage = readAll(assetPath()).left(100);
  sameHeaderThenGarbage.append(QByteArray(assetSize - 100, 'x'));
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"random bytes of 1.5 MiB", QByteArray(1536 * 1024, 'x')},
      {"right header and length, nothing behind it", sameHeaderThenGarbage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(target(), c.bytes);
    auto db = open();
    EXPECT_EQ(db->narratorSummary(1)->display_name_ar, "من الأصل");
    EXPECT_EQ(readAll(target()), readAll(assetPath()));
  }
}

TEST_F(OpenFromAssets, EarlierGenerationIsDeletedWithOrWithoutACopyAndAFolderOfThatNameIsLeftAlone) {
  // The earlier file is removed both when a copy is made and when the current copy is kept.
  for (bool current : {false, true}) {
    SCOPED_TRACE(current);
    if (current) placeWorkingCopy(7);
    writeFile(paths.appDataDir + "/orvane_v1.sqlite", "old");
    open();
    EXPECT_FALSE(QFile::exists(paths.appDataDir + "/orvane_v1.sqlite"));
  }
  // A directory with the earlier file's name neither makes open throw nor is removed.
  QDir(paths.appDataDir).mkpath("orvane_v1.sqlite/inside");
  EXPECT_NO_THROW(open());
  EXPECT_TRUE(QFileInfo(paths.appDataDir + "/orvane_v1.sqlite/inside").isDir());
}

// A copy broken off by a crash leaves the temporary file and the old working
// copy; the next start replaces both with a whole copy.
TEST_F(OpenFromAssets, CopyInterruptedEarlierIsRedoneFromTheStart) {
  placeWorkingCopy(6);
  // Leaves a 2048-byte partial copy at the temporary name beside a version 6 working copy.
  writeFile(target() + ".tmp", readAll(assetPath()).left(2048));
  auto db = open();
  EXPECT_EQ(readAll(target()), readAll(assetPath()));
  EXPECT_FALSE(QFile::exists(target() + ".tmp"));
  EXPECT_EQ(db->narratorSummary(1)->display_name_ar, "من الأصل");
}

// On Linux, /proc/self/mem opens but fails on read, so both "no file" and "read fails" are
// covered. The error text must contain the asset's path.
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
    if (c.linkTarget) {
      ASSERT_TRUE(QFile::link(QString::fromLatin1(c.linkTarget), assetPath()));
    }
    try {
      open();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(QString::fromUtf8(error.what()).indexOf(assetPath()), -1) << error.what();
    }
    // The first-run text is reported before the failure; the opening text never is.
    EXPECT_EQ(progress, QStringList{kFirstRunText});
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_FALSE(QFile::exists(target() + ".tmp"));
  }
}

TEST_F(OpenFromAssets, FullDiskReportsTheSystemsReasonKeepsTheOldCopyAndRemovesThePartialFile) {
  SmallDisk disk;
  // The test is skipped when SmallDisk cannot set up its filesystem.
  if (!disk.skipReason().isEmpty()) GTEST_SKIP() << disk.skipReason().toStdString();
  // The working copy goes on the small disk, so the new copy runs out of space.
  paths.appDataDir = disk.path();
  placeWorkingCopy(6);
  const QByteArray before = readAll(target());
  disk.fill();
  try {
    open();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    // The error carries the operating system's own text for a full device.
    EXPECT_NE(QString::fromUtf8(error.what()).indexOf("No space left on device"), -1) << error.what();
  }
  EXPECT_FALSE(QFileInfo(target() + ".tmp").exists());
  // The old copy stays byte for byte, since only the temporary file was being written.
  EXPECT_EQ(readAll(target()), before);
}

// Whatever was left at the temporary name, even a link planted there, is
// replaced: the copy is never written through it.
TEST_F(OpenFromAssets, ALeftoverAtTheTemporaryNameIsReplacedNotWrittenThrough) {
  const QString victim = root.filePath("victim.txt");
  const QString tmp = target() + ".tmp";
  const struct {
    const char* name;
    std::function<bool()> place;
  } cases[] = {
      {"link to a file", [&] { return QFile::link(victim, tmp); }},
      {"dangling link", [&] { return QFile::link(root.filePath("nowhere"), tmp); }},
      {"fifo", [&] { return ::mkfifo(QFile::encodeName(tmp).constData(), 0600) == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten in each case so an earlier case cannot hide a write through the link.
    writeFile(victim, "the user's own file");
    // A version 6 copy forces a fresh copy in every case.
    placeWorkingCopy(6);
    ASSERT_TRUE(c.place());
    auto db = open();
    EXPECT_EQ(readAll(victim), QByteArray("the user's own file"));
    // The dangling link's target must not be created by the copy.
    EXPECT_FALSE(QFile::exists(root.filePath("nowhere")));
    EXPECT_FALSE(QFileInfo(target()).isSymLink());
    EXPECT_EQ(readAll(target()), readAll(assetPath()));
    EXPECT_FALSE(QFileInfo(tmp).exists() || QFileInfo(tmp).isSymLink());
  }
}

// A copy of the right length and content version damaged in the middle opens
// (the narrators it reads at opening are whole) and fails later reads: the
// first read that finds it damaged puts a fresh copy in its place.
class DamagedWorkingCopy : public OpenFromAssets {
 protected:
  // Adds a hadith to the asset, rewrites the asset file, and opens once so that a working copy of
  // the current length and version exists.
  void SetUp() override {
    OpenFromAssets::SetUp();
    asset.addCollection({});
    asset.addBook({});
    asset.addHadith({.id = 1});
    writeFile(assetPath(), readAll(asset.path()));
    // Dispose closes the database before damageHadithsPage edits the file.
    open()->dispose();  // the working copy
    progress.clear();
  }

  // Overwrites the page that roots the hadiths table.
  static void damageHadithsPage(const QString& path, char fill) {
    // SQLite numbers pages from 1, so a root page of 2 with 4096-byte pages starts at offset 4096.
    qint64 page = 0, pageSize = 0;
    {
      // The inner scope closes this read-only connection before the file is written.
      auto db = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
      page = db->query("SELECT rootpage FROM sqlite_master WHERE name = 'hadiths'").at(0).at(0).asInteger();
      pageSize = db->query("PRAGMA page_size").at(0).at(0).asInteger();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    QByteArray bytes(pageSize, fill);
    // 'r' asks for random bytes; any other fill byte, such as '\0', fills the page as it is.
    if (fill == 'r') {
      for (char& b : bytes) b = char(std::rand());
    }
    ASSERT_EQ(file.write(bytes), pageSize);
    file.close();
    // The size stays the same, so the length check at open still keeps the damaged copy.
    ASSERT_EQ(QFile(path).size(), size);
  }
};

TEST_F(DamagedWorkingCopy, IsReplacedFromTheAssetAtTheFirstReadThatFindsIt) {
  for (char fill : {'r', '\0'}) {
    SCOPED_TRACE(fill == 'r' ? "random bytes" : "zeros");
    damageHadithsPage(target(), fill);
    auto db = open();
    // Only the opening text is reported, because length and version still match.
    EXPECT_EQ(progress.takeLast(), kOpeningText) << "taken as current at start";
    // This read finds the damage, replaces the copy from the asset and still returns the hadith.
    const std::optional<HadithRecord> hadith = db->getHadithById(1);
    ASSERT_TRUE(hadith.has_value());
    EXPECT_EQ(readAll(target()), readAll(assetPath()));
    EXPECT_EQ(db->getHadithById(1)->id, 1);
  }
}

// The asset is damaged too, so the replacement copy is damaged as well, and both attempts throw a
// damaged-file SqliteError. Narrator data on intact pages still reads.
TEST_F(DamagedWorkingCopy, ADamagedAssetIsCopiedOnceAndTheErrorPropagates) {
  damageHadithsPage(assetPath(), '\0');
  damageHadithsPage(target(), '\0');
  auto db = open();
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      db->getHadithById(1);
      ADD_FAILURE() << "no error";
    } catch (const SqliteError& error) {
      EXPECT_TRUE(error.isDamagedFile()) << error.what();
    }
  }
  EXPECT_EQ(db->narratorSummary(1)->display_name_ar, "من الأصل");
}

TEST(OpenAtPath, FailuresPropagate) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing.sqlite");
  // Opening a missing path read-only throws instead of creating an empty database.
  EXPECT_THROW(OrvaneDatabase::openAtPath(missing), SqliteError);
  EXPECT_FALSE(QFile::exists(missing)) << "read-only open creates nothing";

  FixtureDb noNarrators;
  noNarrators.exec("DROP TABLE narrators");
  // Opening reads the narrators table, so dropping it makes the open itself fail.
  EXPECT_THROW(noNarrators.open(), SqliteError);

  FixtureDb damaged;
  damaged.addNarrator({.id = 1});
  damaged.removeColumnAffinity("narrators");
  damaged.exec("UPDATE narrators SET grade_tier = NULL");
  try {
    // A NULL grade_tier fails as the narrators are read at open, naming the column.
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
  // After dispose, a query throws SqliteError instead of touching the closed connection.
  EXPECT_THROW(db->getCollections(), SqliteError);
}

}  // namespace
