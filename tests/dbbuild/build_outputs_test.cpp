// The builder never destroys an output it cannot replace with a whole file,
// and refuses calls that would.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <sys/stat.h>

#include "dbbuild_test_support.h"
#include "support/write_failures.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// bytes.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT here returns only from this helper; the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Every case is a usage error, and the earlier file at the database path must keep its bytes.
TEST(BuilderOutputs, RefusesCallsThatWouldDestroyAFileOrExhaustMemory) {
  QTemporaryDir out;
  const QString db = out.filePath("orvane.sqlite");
  QDir(out.path()).mkdir("sub");
  // The says field is a fragment that the builder's error output must contain.
  const struct {
    const char* name;
    QStringList extra;
    const char* says;
  } cases[] = {
      {"same path twice", {"--out", db, "--catalog-out", db}, "same file"},
      {"same file by another spelling", {"--out", db, "--catalog-out", out.filePath("sub/../orvane.sqlite")}, "same file"},
      {"synthetic count past the cap", {"--out", db, "--synthetic", "1000001"}, "from 1 to 1000000"},
      {"synthetic count past 64 bits", {"--out", db, "--synthetic", "99999999999999999999"}, "from 1 to 1000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker is written again before each case, so every run starts with an earlier file in
    // place.
    writeBytes(db, "earlier database");
    const BuildRun run = runBuilder(QStringList{"--corpus", tinyCorpusDir()} + c.extra);
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_EQ(bytesOf(db), QByteArray("earlier database"));
  }
}

// Every file of the corpus, with its bytes.
QMap<QString, QByteArray> filesOf(const QString& folder) {
  QMap<QString, QByteArray> files;
  // Hidden and system entries are included so that dotfiles and special nodes count too; a
  // non-regular entry is stored with empty bytes.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(QDir(folder).relativeFilePath(path), QFileInfo(path).isFile() ? bytesOf(path) : QByteArray());
  }
  return files;
}

TEST(BuilderOutputs, RefusesOutputsThatWouldReplaceACorpusFileOrANodeThatIsNoFile) {
  // Works on a copy of the tiny corpus, so a builder that wrote into it would change only the
  // copy.
  CorpusCopy corpus(tinyCorpusDir());
  QTemporaryDir out;
  const QString db = out.filePath("orvane.sqlite");
  const QString c = corpus.path();
  // A link outside the corpus that points at a corpus file; the builder must follow it to see
  // where it leads.
  ASSERT_TRUE(QFile::link(QDir(c).filePath("books.json"), out.filePath("link-to-books.json")));
  // A FIFO at an output path; the lstat at the end checks it is still a FIFO and was not replaced
  // by a file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(out.filePath("fifo")).constData(), 0600), 0);
  const struct {
    const char* name;
    QStringList outputs;
    const char* says;
  } cases[] = {
      {"--out is a corpus file", {"--out", c + "/narrators.json"}, "inside the corpus"},
      {"--out by another spelling", {"--out", c + "/hadiths/../narrators.json"}, "inside the corpus"},
      {"--out a new file in the corpus", {"--out", c + "/hadiths/4-new.json"}, "inside the corpus"},
      {"--catalog-out is the corpus catalog", {"--out", db, "--catalog-out", c + "/orvane_books_catalog.json"},
       "inside the corpus"},
      {"--out links to a corpus file", {"--out", out.filePath("link-to-books.json")}, "inside the corpus"},
      {"--catalog-out empty", {"--out", db, "--catalog-out", ""}, "needs a file name"},
      {"--out a fifo", {"--out", out.filePath("fifo")}, "not a regular file"},
      {"--catalog-out a fifo", {"--out", db, "--catalog-out", out.filePath("fifo")}, "not a regular file"},
  };
  // A snapshot taken before any run; after each case the whole corpus must match it byte for byte.
  const QMap<QString, QByteArray> before = filesOf(c);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const BuildRun run = runBuilder(QStringList{"--corpus", c} + k.outputs);
    EXPECT_EQ(run.exitCode, kExitUsage) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(k.says)) << run.err.toStdString();
    EXPECT_EQ(filesOf(c), before);
    // No case creates the default output, because each refusal comes before anything is written.
    EXPECT_FALSE(QFile::exists(db));
    // The link itself must survive, not be replaced by a regular file.
    EXPECT_TRUE(QFileInfo(out.filePath("link-to-books.json")).isSymLink());
  }
  struct stat fifo {};
  ASSERT_EQ(::lstat(QFile::encodeName(out.filePath("fifo")).constData(), &fifo), 0);
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
}

TEST(BuilderOutputs, CatalogOnAFullDiskLeavesTheEarlierCatalog) {
  SmallDisk disk;
  // Skips when the small file system cannot be set up here, with the reason given by SmallDisk.
  if (!disk.skipReason().isEmpty()) GTEST_SKIP() << disk.skipReason().toStdString();
  QTemporaryDir out;
  const QString catalog = QDir(disk.path()).filePath("catalog.json");
  writeBytes(catalog, "{\"earlier\": true}");
  // The disk is filled after the earlier catalog is written, so that file exists but there is no
  // room for a new one.
  disk.fill();

  const BuildRun run = runBuilder({"--corpus", tinyCorpusDir(), "--out", out.filePath("orvane.sqlite"),
                                   "--catalog-out", catalog});

  // A write failure has its own exit code, separate from a usage error.
  EXPECT_EQ(run.exitCode, kExitWriteFailed) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("catalog.json")) << run.err.toStdString();
  EXPECT_EQ(bytesOf(catalog), QByteArray("{\"earlier\": true}"));
  EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"catalog.json"});  // no temporary file left
}

}  // namespace
