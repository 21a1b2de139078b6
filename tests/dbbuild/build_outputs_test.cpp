// The builder never destroys an output it cannot replace with a whole file,
// and refuses calls that would.
#include <gtest/gtest.h>

#include "dbbuild_test_support.h"
#include "support/write_failures.h"

namespace {

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

TEST(BuilderOutputs, RefusesCallsThatWouldDestroyAFileOrExhaustMemory) {
  QTemporaryDir out;
  const QString db = out.filePath("orvane.sqlite");
  QDir(out.path()).mkdir("sub");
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
    writeBytes(db, "earlier database");
    const BuildRun run = runBuilder(QStringList{"--corpus", tinyCorpusDir()} + c.extra);
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_EQ(bytesOf(db), QByteArray("earlier database"));
  }
}

TEST(BuilderOutputs, CatalogOnAFullDiskLeavesTheEarlierCatalog) {
  SmallDisk disk;
  if (!disk.skipReason().isEmpty()) GTEST_SKIP() << disk.skipReason().toStdString();
  QTemporaryDir out;
  const QString catalog = QDir(disk.path()).filePath("catalog.json");
  writeBytes(catalog, "{\"earlier\": true}");
  disk.fill();

  const BuildRun run = runBuilder({"--corpus", tinyCorpusDir(), "--out", out.filePath("orvane.sqlite"),
                                   "--catalog-out", catalog});

  EXPECT_EQ(run.exitCode, kExitWriteFailed) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("catalog.json")) << run.err.toStdString();
  EXPECT_EQ(bytesOf(catalog), QByteArray("{\"earlier\": true}"));
  EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{"catalog.json"});  // no temporary file left
}

}  // namespace
