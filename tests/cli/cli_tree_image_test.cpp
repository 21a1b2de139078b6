// velmora-cli tree-image: the app's drawing of a tree, written without a display.
#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "cli/cli_run.h"
#include "support/fixture_db.h"

namespace {

using nlohmann::ordered_json;


// The canvas a tree is drawn on: its widest level and its depth decide.
QSize canvasOf(const ordered_json& tree) {
  // Counts nodes per level; widest starts at 2, so a single-file tree is sized as two wide. For
  // example, levels holding 1 and 3 nodes with max_depth 2 give width max(680, 3*215+160=805) =
  // 805 and height max(540, 3*132=396) = 540.
  std::map<qint64, int> perLevel;
  int widest = 2;
  for (const ordered_json& node : tree["nodes"]) widest = std::max(widest, ++perLevel[node["level"].get<qint64>()]);
  const qint64 depth = tree["max_depth"].get<qint64>();
  return {std::max(680, widest * 215 + 160), int(std::max<qint64>(540, (depth + 1) * 132))};
}

// Width and height from a PNG's header chunk.
QSize pngSize(const QString& path) {
  // Returns QSize(), which is (-1, -1), when the file cannot be opened or lacks the PNG signature,
  // so the size checks then fail.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.read(24);
  if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n")) return {};
  // Reads a big-endian 32-bit word. Width and height sit at bytes 16 and 20, after the 8-byte
  // signature and the header chunk's length and type.
  const auto word = [&](int at) {
    return (uchar(head[at]) << 24) | (uchar(head[at + 1]) << 16) | (uchar(head[at + 2]) << 8) | uchar(head[at + 3]);
  };
  return {int(word(16)), int(word(20))};
}

class CliTreeImage : public ::testing::Test {
 protected:
  // Finds the hadith through search, as a reader would, keeping the last hit numbered "1". If no
  // hit matches, bukhariOne stays 0 and the assertion fails. The fetched tree is kept for the
  // expected labels and canvas.
  void SetUp() override {
    ASSERT_TRUE(cliIsBuilt());
    // Bukhari 1, found as a reader would find it.
    const CliRun search = runCli({"search", "إنما الأعمال بالنيات", "--collection", "1", "--db", bundledDatabase()});
    ASSERT_EQ(search.exitCode, 0) << search.err;
    for (const ordered_json& hit : search.records()) {
      if (hit["hadith_number"] == "1") bukhariOne = hit["id"].get<qint64>();
    }
    ASSERT_NE(bukhariOne, 0) << search.out;
    const CliRun run = runCli({"tree", QString::number(bukhariOne), "--db", bundledDatabase()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    tree = run.records().at(0);
  }
  // Any extra arguments are appended after "--db".
  CliRun draw(const QString& out, QStringList extra = {}) {
    return runCli(QStringList({"tree-image", QString::number(bukhariOne), "--out", out, "--db", bundledDatabase()}) +
                  extra);
  }

  // A fresh directory is created per test and removed with the fixture, so file checks see only
  // this test's output.
  QTemporaryDir dir;
  qint64 bukhariOne = 0;
  ordered_json tree;
};

TEST_F(CliTreeImage, WritesAnSvgThatParsesAndNamesEveryNarrator) {
  const QString path = dir.filePath("tree.svg");
  const CliRun run = draw(path);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  // Character runs are joined with spaces so words from separate text elements never merge. Each
  // label is then checked word by word, which tolerates wrapping.
  QString text;
  bool sawSvg = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("svg")) sawSvg = true;
    if (xml.isCharacters()) text += xml.text().toString() + ' ';
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(sawSvg);
  // A long name may wrap onto a second line: every word must be there.
  for (const ordered_json& node : tree["nodes"]) {
    for (const QString& word : QString::fromStdString(node["label"].get<std::string>()).split(' ', Qt::SkipEmptyParts)) {
      EXPECT_TRUE(text.contains(word)) << node["label"] << " lacks " << word.toStdString();
    }
  }
}

TEST_F(CliTreeImage, WritesAPngOfTheCanvasAndLegendInTheChosenTheme) {
  const QString path = dir.filePath("tree.png");
  const CliRun run = draw(path, {"--theme", "dark"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The canvas, under a band that holds the tier legend.
  const QSize size = pngSize(path);
  EXPECT_EQ(size.width(), canvasOf(tree).width());
  EXPECT_GT(size.height(), canvasOf(tree).height());
  EXPECT_LT(size.height(), canvasOf(tree).height() + 80);
}

// Each failure must exit 1 and write exactly one line to stderr.
TEST_F(CliTreeImage, FailsClearlyAndLeavesNoFileBehind) {
  struct Case {
    const char* what;
    QString out;
    QStringList extra;
    int exitCode;
  };
  const Case cases[] = {
      {"unwritable folder", dir.filePath("missing/tree.svg"), {}, 1},
      {"unknown format", dir.filePath("tree.gif"), {}, 1},
      {"unknown theme", dir.filePath("tree.png"), {"--theme", "sepia"}, 1},
  };
  for (const Case& c : cases) {
    const CliRun run = draw(c.out, c.extra);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
  }
  // No file may remain, hidden ones included, so a failed write leaves no partial or temporary
  // output.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
  // Omitting "--out" gives a different exit code, 2.
  EXPECT_EQ(runCli({"tree-image", QString::number(bukhariOne), "--db", bundledDatabase()}).exitCode, 2);
}

// A FIFO or a device is not replaced by a regular file, nor is a file
// created where a dangling link points; a link to a regular file is written through.
TEST_F(CliTreeImage, WritesOnlyOverARegularFileOrALinkToOne) {
  const QString target = dir.filePath("out.svg");
  const QString real = dir.filePath("real.svg");
  // The path the links point at. It is recreated for each case.
  const QString node = dir.filePath("node");
  const auto fifo = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
  // mknod needs root; a FIFO stands in for the device otherwise.
  const auto device = [&](const QString& path) {
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 || fifo(path);
  };
  const struct {
    const char* name;
    std::function<bool()> place;
    bool written;
  } cases[] = {
      {"fifo", [&] { return fifo(target); }, false},
      {"link to a device", [&] { return device(node) && QFile::link(node, target); }, false},
      {"link to a fifo", [&] { return fifo(node) && QFile::link(node, target); }, false},
      {"dangling link", [&] { return QFile::link(dir.filePath("nowhere.svg"), target); }, false},
      {"folder", [&] { return QDir().mkdir(target); }, false},
      {"link to a regular file", [&] { return QFile::link(real, target); }, true},
  };
  // Each case starts from a clean state: the node is removed and real.svg is truncated to zero
  // bytes. A nonzero size afterwards therefore proves the write went through the link.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(node);
    QFile realFile(real);
    ASSERT_TRUE(realFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    realFile.close();
    ASSERT_TRUE(c.place());
    const QFileInfo before(target);
    const CliRun run = draw(target);
    if (c.written) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_GT(QFileInfo(real).size(), 0);
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_EQ(QFileInfo(real).size(), 0);
    }
    const QFileInfo after(target);
    // A link must still be a link and a folder still a folder, so the target is written through or
    // refused but never replaced.
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    // A dangling link's destination must never be created.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere.svg")));
    // A folder needs rmdir; a file, link or FIFO is removed, so the next case can place its own
    // target.
    if (before.isDir()) QDir().rmdir(target);
    else QFile::remove(target);
  }
}

// A level of 3,000 narrators asks for a PNG some 645,000 pixels wide, and a
// damaged depth for one beyond any integer: refused as too large, at once.
TEST(CliTreeImageSize, APictureTooLargeIsRefusedNamingTheReason) {
  ASSERT_TRUE(cliIsBuilt());
  // Places 3,000 nodes on one level. By canvasOf that is 3000*215+160 = 645,160 pixels wide.
  std::string wide = R"({"nodes":[)";
  for (int i = 0; i < 3000; ++i) {
    if (i) wide += ',';
    wide += R"({"id":"n)" + std::to_string(i) + R"(","l":1,"x":)" + std::to_string(i / 3000.0) + R"(,"y":0.5})";
  }
  wide += "]}";
  FixtureDb db;
  db.addTree(1, QString::fromStdString(wide), 3000, 3000, 1);
  // A depth of the largest qint64 makes (depth + 1) * 132 exceed any integer under the canvasOf
  // formula.
  db.addTree(2, R"({"nodes":[{"id":"a","l":0,"x":0.5,"y":0.5}]})", 1, 1, std::numeric_limits<qint64>::max());
  QTemporaryDir dir;
  const struct {
    qint64 hadith;
    const char* file;
    const char* says;  // null: written
  } cases[] = {
      {1, "wide.png", "too large for a PNG"},
      {1, "wide.svg", nullptr},
      {2, "deep.png", "too large"},
      {2, "deep.svg", "too large"},
  };
  // The wide tree is refused only as a PNG; its SVG is written. The deep tree is refused in both
  // formats, and a refused file must not exist afterwards.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const CliRun run = runCli({"tree-image", QString::number(c.hadith), "--out", dir.filePath(c.file), "--db", db.path()});
    if (!c.says) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(QFile::exists(dir.filePath(c.file)));
  }
}

}  // namespace
