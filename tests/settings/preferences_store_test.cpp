/*
 * Exercises PreferencesStore and writeFileAtomically in a temporary directory. It covers typed
 * values that survive reopening, staged values written by the next save, refusal of damaged,
 * oversized or non-regular files, cleanup of stale temporaries, and failed writes that keep the
 * previous file whole. Each fixture test gets a fresh QTemporaryDir, and prefsPath() names the
 * preferences.json the store keeps in it. The PreferencesWriteFailure tests break writes with
 * SmallDisk or FileSizeLimit from the support helpers and share their checks through
 * expectFailedWriteKeepsFile.
 */
#include "core/preferences_store.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "support/write_failures.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper; the calling test carries on after a
// failed open.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class PreferencesStoreTest : public ::testing::Test {
 protected:
  QString prefsPath() const { return dir.filePath("preferences.json"); }
  // Removed with its contents when the fixture is destroyed, so every test starts in an empty
  // directory.
  QTemporaryDir dir;
};

// open() creates missing parent directories but no file. The file appears only after something is
// written, and unset keys read as std::nullopt.
TEST_F(PreferencesStoreTest, MissingDirectoryAndFileGiveAnEmptyStore) {
  const QString nested = dir.filePath("a/b");
  auto store = PreferencesStore::open(nested);
  EXPECT_TRUE(QDir(nested).exists());
  EXPECT_EQ(store->getDouble("orvane_font_size"), std::nullopt);
  EXPECT_EQ(store->getStringList("orvane_bookmarks"), std::nullopt);
  EXPECT_FALSE(QFile::exists(store->filePath()));
}

TEST_F(PreferencesStoreTest, ValuesKeepTheirJsonTypeAcrossReopen) {
  // Seeds a key whose string value is itself JSON text, and an object the store has no accessor
  // for. Both must come through the rewrites below unchanged.
  writeBytes(prefsPath(), R"({"orvane_books_catalog_cache_v1": "{\"books\": []}", "other": {"kept": [1, 2]}})");
  {
    auto store = PreferencesStore::open(dir.path());
    // Each setter writes the file at once and returns whether that write succeeded.
    EXPECT_TRUE(store->setDouble("orvane_font_size", 22));
    EXPECT_TRUE(store->setInt("orvane_theme_mode", 2));
    EXPECT_TRUE(store->setBool("orvane_show_sanad", true));
    EXPECT_TRUE(store->setStringList("orvane_bookmarks", {"12", "5"}));
    EXPECT_TRUE(store->setString("title", QStringLiteral("صحيح")));
  }
  const QByteArray text = readBytes(prefsPath());
  // The JSON number type follows the setter: setDouble writes 22.0 with a fractional part, setInt
  // writes 2 without one.
  EXPECT_TRUE(text.contains(R"("orvane_font_size": 22.0)")) << text.toStdString();
  EXPECT_TRUE(text.contains(R"("orvane_theme_mode": 2)")) << text.toStdString();
  // Only the file itself remains: the temporary file was renamed over it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"preferences.json"});

  auto reopened = PreferencesStore::open(dir.path());
  EXPECT_EQ(reopened->getDouble("orvane_font_size"), 22.0);
  EXPECT_EQ(reopened->getInt("orvane_theme_mode"), 2);
  EXPECT_EQ(reopened->getDouble("orvane_theme_mode"), 2.0);  // any number reads as a real
  EXPECT_EQ(reopened->getBool("orvane_show_sanad"), true);
  EXPECT_EQ(reopened->getStringList("orvane_bookmarks"), (QStringList{"12", "5"}));
  EXPECT_EQ(reopened->getString("title"), QStringLiteral("صحيح"));
  // Keys this store never wrote survive every rewrite.
  EXPECT_EQ(reopened->getString("orvane_books_catalog_cache_v1"), QStringLiteral(R"({"books": []})"));
  EXPECT_TRUE(text.contains(R"("kept")"));

  // remove() writes the file too, so a fresh open no longer sees the key.
  EXPECT_TRUE(reopened->remove("orvane_show_sanad"));
  EXPECT_EQ(PreferencesStore::open(dir.path())->getBool("orvane_show_sanad"), std::nullopt);
}

// What a deferred write relies on: staged values change memory only, and the
// next save writes them all together.
TEST_F(PreferencesStoreTest, StagedValuesWaitForTheNextSave) {
  auto store = PreferencesStore::open(dir.path());
  // stage() changes only memory. fileWrites() counts writes to disk and stays 0 until save()
  // writes both staged values in one go.
  store->stage("orvane_font_size", 24.0);
  store->stage("orvane_bookmarks", QStringList{"3"});
  EXPECT_EQ(store->getDouble("orvane_font_size"), 24.0);
  EXPECT_FALSE(QFile::exists(prefsPath()));
  EXPECT_EQ(store->fileWrites(), 0);

  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->fileWrites(), 1);
  auto reopened = PreferencesStore::open(dir.path());
  EXPECT_EQ(reopened->getDouble("orvane_font_size"), 24.0);
  EXPECT_EQ(reopened->getStringList("orvane_bookmarks"), QStringList{"3"});
}

// Each case puts damaged content on disk, expects open() to throw a PreferencesError that names
// the file's path, and checks that the bytes on disk are unchanged. A broken file is therefore not
// replaced by an empty store.
TEST_F(PreferencesStoreTest, DamagedFileFailsToOpenAndIsLeftUntouched) {
  const struct {
    const char* name;
    QByteArray content;
  } cases[] = {
      {"not json", "{\"orvane_bookmarks\": [\"12\""},
      {"array root", "[1, 2]"},
      {"string root", "\"text\""},
      {"invalid utf-8", "{\"k\": \"\xff\xfe\"}"},
      {"nested too deep", QByteArray("{\"k\": ") + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"},
  };
  // The cases are syntax cut short, roots that are an array or a string instead of an object,
  // invalid UTF-8, and nesting 100000 levels deep.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(prefsPath(), c.content);
    try {
      PreferencesStore::open(dir.path());
      ADD_FAILURE() << "open() accepted a damaged file";
    } catch (const PreferencesError& error) {
      EXPECT_NE(std::string(error.what()).find(prefsPath().toStdString()), std::string::npos) << error.what();
    }
    EXPECT_EQ(readBytes(prefsPath()), c.content);
  }
}

// An empty file (cut short when it was created) holds nothing to lose.
TEST_F(PreferencesStoreTest, EmptyFileIsAnEmptyStoreAndIsWrittenAfresh) {
  // A zero-byte file and one holding only whitespace both open as an empty store. open() rewrites
  // them as {}, so the second open finds valid JSON.
  for (const QByteArray& content : {QByteArray(), QByteArray(" \n\t")}) {
    SCOPED_TRACE(content.size());
    writeBytes(prefsPath(), content);
    auto store = PreferencesStore::open(dir.path());
    EXPECT_EQ(store->getStringList("orvane_bookmarks"), std::nullopt);
    EXPECT_EQ(readBytes(prefsPath()).trimmed(), QByteArray("{}"));
    EXPECT_NO_THROW(PreferencesStore::open(dir.path()));
  }
}

// A process killed while writing leaves its temporary file; the next start
// removes those of our naming, but none that may be a write in progress.
TEST_F(PreferencesStoreTest, StaleTemporariesOfEarlierWritesAreRemoved) {
  // An hour old counts as stale. A file written just now keeps its current time and must survive,
  // since it may be a write in progress.
  const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
  // Only an old file named preferences.json plus a six-character suffix is removed. The
  // three-letter suffix, the eight-character one, another file's prefix and the fresh file all
  // stay.
  const struct {
    const char* name;
    bool old;
    bool removed;
  } cases[] = {
      {"preferences.json.aB3xYz", true, true},
      {"preferences.json.Q1w2E3", false, false},  // written just now
      {"preferences.json.bak", true, false},
      {"preferences.json.toolong7", true, false},
      {"other.json.aB3xYz", true, false},
  };
  for (const auto& c : cases) {
    writeBytes(dir.filePath(c.name), "{\"whole\": true}");
    if (c.old) {
      QFile file(dir.filePath(c.name));
      ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
  }
  // The cleanup happens inside open(); the returned store is discarded.
  PreferencesStore::open(dir.path());
  for (const auto& c : cases) EXPECT_EQ(QFile::exists(dir.filePath(c.name)), !c.removed) << c.name;
}

// Puts a character device at path, or a FIFO when mknod fails without root. Returns false only if
// neither can be made. The name is removed first because both calls fail on an existing name.
bool placeDevice(const QString& path) {
  QFile::remove(path);
  const QByteArray name = QFile::encodeName(path);
  return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 || ::mkfifo(name.constData(), 0600) == 0;
}

// Replacing a node that is not a regular file would destroy it (a FIFO, a
// device behind a link) or create a file wherever a dangling link points.
TEST_F(PreferencesStoreTest, WritesOnlyOverARegularFileOrALinkToOne) {
  // real is the target of the links. nowhere is never created, so a link to it dangles, and it
  // must still not exist after each write.
  const QString real = dir.filePath("real.json");
  const QString nowhere = dir.filePath("nowhere.json");
  const QByteArray path = QFile::encodeName(prefsPath());
  const struct {
    const char* name;
    std::function<bool()> place;
    bool written;
  } cases[] = {
      {"fifo", [&] { return ::mkfifo(path.constData(), 0600) == 0; }, false},
      {"folder", [&] { return QDir().mkdir(prefsPath()); }, false},
      // A device node of our own (mknod needs root; a link to a FIFO otherwise): a
      // failed mend run as root must never replace the machine's /dev/null.
      {"link to a device", [&] { return placeDevice(dir.filePath("null")) && QFile::link(dir.filePath("null"), prefsPath()); }, false},
      {"dangling link", [&] { return QFile::link(nowhere, prefsPath()); }, false},
      {"link to a regular file", [&] { return QFile::link(real, prefsPath()); }, true},
  };
  // Each case resets real to {}, places a node at prefsPath() and writes through
  // writeFileAtomically. A refusal must report notRegularFile, keep the node's link status and not
  // put a regular file in its place. Only the link to a regular file is written, and the write
  // goes through to real.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(real, "{}");
    ASSERT_TRUE(c.place());
    const QFileInfo before(prefsPath());
    const std::optional<FileWriteFailure> failure = writeFileAtomically(prefsPath(), "{\"k\": 1}");
    EXPECT_EQ(!failure, c.written);
    if (failure) {
      EXPECT_EQ(failure->kind, FileWriteFailure::Kind::notRegularFile);
      const QFileInfo after(prefsPath());
      EXPECT_EQ(after.isSymLink(), before.isSymLink());
      EXPECT_FALSE(after.isFile() && !after.isSymLink()) << "replaced by a regular file";
    }
    EXPECT_EQ(readBytes(real), c.written ? QByteArray("{\"k\": 1}") : QByteArray("{}"));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    // QFile::remove cannot delete a directory, so the folder case needs rmdir. For links, remove
    // deletes the link and not its target.
    if (before.isDir()) QDir().rmdir(prefsPath());
    else QFile::remove(prefsPath());
  }
}

TEST_F(PreferencesStoreTest, WrongTypedValueThrowsNamingKeyAndWhatItHeld) {
  // big exceeds the signed 64-bit range, so getInt must report it as out of range rather than wrap
  // it.
  writeBytes(prefsPath(), R"({"s": "abc", "r": 1.5, "b": true, "l": ["1", 2], "n": null,
                             "big": 18446744073709551615})");
  auto store = PreferencesStore::open(dir.path());
  using Read = std::function<void(const PreferencesStore&)>;
  const struct {
    const char* key;
    Read read;
    const char* held;
  } cases[] = {
      {"s", [](const PreferencesStore& p) { p.getDouble("s"); }, "a string"},
      {"r", [](const PreferencesStore& p) { p.getInt("r"); }, "a real number"},
      {"b", [](const PreferencesStore& p) { p.getString("b"); }, "a boolean"},
      {"l", [](const PreferencesStore& p) { p.getStringList("l"); }, "an integer"},
      {"s", [](const PreferencesStore& p) { p.getStringList("s"); }, "a string"},
      {"r", [](const PreferencesStore& p) { p.getBool("r"); }, "a real number"},
      {"big", [](const PreferencesStore& p) { p.getInt("big"); }, "out of range"},
  };
  // Each message must quote the key and describe what the key held. For the list, "an integer"
  // describes the bad element 2, not the array itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    try {
      c.read(*store);
      ADD_FAILURE() << "no error for key " << c.key;
    } catch (const PreferencesError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(std::string("\"") + c.key + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.held), std::string::npos) << message;
    }
  }
  EXPECT_EQ(store->getBool("n"), std::nullopt);  // null reads as absent
}

TEST_F(PreferencesStoreTest, FailedWriteReportsFalseAndKeepsTheValueInMemory) {
  // The store opens while storeDir is a directory; it is then replaced by a plain file, so the
  // write below cannot create anything there.
  const QString storeDir = dir.filePath("prefs");
  auto store = PreferencesStore::open(storeDir);
  // A plain file where the directory was makes every write fail.
  ASSERT_TRUE(QDir(storeDir).removeRecursively());
  writeBytes(storeDir, "not a directory");

  // setInt returns false on the failed write but still keeps 1 in memory, and the plain file at
  // storeDir is not touched.
  EXPECT_FALSE(store->setInt("orvane_theme_mode", 1));
  EXPECT_EQ(store->getInt("orvane_theme_mode"), 1);
  EXPECT_EQ(readBytes(storeDir), QByteArray("not a directory"));
}

TEST_F(PreferencesStoreTest, WhatIsNotARegularFileOfSaneSizeIsRefusedAndLeftAlone) {
  // Each case places something at path that open() must refuse with a PreferencesError naming both
  // the path and the reason, while leaving the thing in place.
  const QString path = prefsPath();
  const struct {
    const char* name;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      // Opening a FIFO with no writer would block the start for ever.
      {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, "not a regular file"},
      {"link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path)); }, "not a regular file"},
      {"folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, "not a regular file"},
      {"over 64 MiB", [&] {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         ASSERT_TRUE(file.resize(64 * 1024 * 1024 + 1));  // sparse: costs no disk
       }, "larger than 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, whether a file, link, FIFO or folder; the call that does
    // not match the node simply fails.
    QFile::remove(path);
    QDir().rmdir(path);
    c.make();
    try {
      PreferencesStore::open(dir.path());
      ADD_FAILURE() << "open() accepted it";
    } catch (const PreferencesError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // The refused node must still be there; isSymLink also counts a link whose target exists()
    // would judge by following it.
    EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
  }
  // The oversized file, made last, keeps its full size, so open() neither truncated nor replaced
  // it.
  EXPECT_EQ(QFileInfo(path).size(), 64 * 1024 * 1024 + 1);
}

// Writes bookmarks, breaks writing, and checks that a failed write leaves the
// previous file whole and that the first write after it saves every value.
void expectFailedWriteKeepsFile(const QString& folder, const std::function<std::shared_ptr<void>()>& breakWrites,
                                FileWriteFailure::Kind expectedKind) {
  // A first value is written so that a known file exists. Writes are then broken only while the
  // guard from breakWrites is held; broken is released at the end of the block, before the file is
  // checked and the next write is tried.
  auto store = PreferencesStore::open(folder);
  ASSERT_TRUE(store->setStringList("orvane_bookmarks", {"12", "5"}));
  const QByteArray before = readBytes(store->filePath());
  {
    const std::shared_ptr<void> broken = breakWrites();
    EXPECT_FALSE(store->setStringList("orvane_bookmarks", {"12", "5", "7"}));
    ASSERT_TRUE(store->lastWriteFailure().has_value());
    EXPECT_EQ(store->lastWriteFailure()->kind, expectedKind) << store->lastWriteFailure()->detail.toStdString();
  }
  // The previous file is byte for byte intact, and no temporary file remains beside it.
  EXPECT_EQ(readBytes(store->filePath()), before);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"preferences.json"});  // no temporary file left

  // The next successful write clears lastWriteFailure. It also saves the list whose write failed,
  // since the store kept that list in memory.
  EXPECT_TRUE(store->setBool("orvane_show_sanad", true));
  EXPECT_FALSE(store->lastWriteFailure().has_value());
  auto reopened = PreferencesStore::open(folder);
  EXPECT_EQ(reopened->getStringList("orvane_bookmarks"), (QStringList{"12", "5", "7"}));
  EXPECT_EQ(reopened->getBool("orvane_show_sanad"), true);
}

TEST(PreferencesWriteFailure, FullDiskKeepsThePreviousFile) {
  // SmallDisk gives a non-empty skip reason when it cannot provide its small filesystem, and the
  // test is then skipped rather than failed.
  SmallDisk disk;
  if (!disk.skipReason().isEmpty()) GTEST_SKIP() << disk.skipReason().toStdString();
  expectFailedWriteKeepsFile(
      disk.path(),
      [&disk] {
        disk.fill();
        // A null shared_ptr still runs its deleter when the last owner goes. makeRoom() therefore
        // frees the disk once the failed write has been checked.
        return std::shared_ptr<void>(nullptr, [&disk](void*) { disk.makeRoom(); });
      },
      FileWriteFailure::Kind::diskFull);
}

// The system writes what fits and reports no error for that short write; only
// writing the rest tells that the disk is full.
TEST(PreferencesWriteFailure, ADiskThatFillsPartWayIsReportedFull) {
  SmallDisk disk;
  if (!disk.skipReason().isEmpty()) GTEST_SKIP() << disk.skipReason().toStdString();
  QStringList many;
  // 3000 six-digit ids make about 40 KB of JSON, far more than the 8192 bytes left, so space runs
  // out partway through the write.
  for (int i = 0; i < 3000; ++i) many << QString::number(100000 + i);  // about 40 KB
  auto store = PreferencesStore::open(disk.path());
  disk.fill();
  disk.leaveRoom(8192);
  EXPECT_FALSE(store->setStringList("orvane_bookmarks", many));
  ASSERT_TRUE(store->lastWriteFailure().has_value());
  EXPECT_EQ(store->lastWriteFailure()->kind, FileWriteFailure::Kind::diskFull)
      << store->lastWriteFailure()->detail.toStdString();
  // No file existed before, and the failed write leaves none behind.
  EXPECT_FALSE(QFile::exists(store->filePath()));
}

TEST(PreferencesWriteFailure, FailedWriteWithoutPrivilegesKeepsThePreviousFile) {
  QTemporaryDir dir;
  // The FileSizeLimit guard makes the write fail as kind other rather than diskFull, with no
  // special privileges needed.
  expectFailedWriteKeepsFile(
      dir.path(), [] { return std::make_shared<FileSizeLimit>(16); }, FileWriteFailure::Kind::other);
}

}  // namespace
