/*
 * Installs the build into a temporary prefix once per suite, then checks the installed tree as a
 * user would meet it. The checks cover the files and layout, the menu entry, the version output,
 * the screenshot tour run from installed assets, a command-line search of the installed database,
 * and system validation of the desktop entry and metainfo. SetUpTestSuite runs the install and
 * records any failure text. Each test's SetUp then fails on that recorded text instead of
 * installing again. Every program run gets its own temporary home folder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>

#include "support/program_run.h"

// Installs the build into a temporary prefix with `cmake --install` and runs
// what was installed, as a user of the installed application would.

namespace {

// One id names the desktop entry, the metainfo and the icon files alike.
const QString kAppId = QStringLiteral("org.velmora.Velmora");

struct Installed {
  // Owns the temporary folder, so deleting the Installed object removes the whole prefix.
  QTemporaryDir root;
  QString prefix;
  QString failure;  // empty when the install succeeded
};

// Created in SetUpTestSuite and deleted in TearDownTestSuite; every test reads it in between.
Installed* installed = nullptr;

// The picture the metainfo shows, by file name.
QString metainfoScreenshotName(const QString& metainfo) {
  // Yields the trimmed file name of the first image element. An unreadable file or one with no
  // image gives an empty string, which the tour test then fails on.
  QFile file(metainfo);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("image"))
      return QFileInfo(xml.readElementText().trimmed()).fileName();
  }
  return {};
}

class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    installed = new Installed;
    // A space in the prefix catches a path that is split or quoted wrongly.
    installed->prefix = installed->root.filePath("prefix with space");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // The cmake command can be replaced through VELMORA_CMAKE, and the build folder comes from
    // VELMORA_BUILD_DIR.
    install.start(qEnvironmentVariable("VELMORA_CMAKE", "cmake"),
                  {"--install", qEnvironmentVariable("VELMORA_BUILD_DIR"), "--prefix", installed->prefix});
    // Output is merged into one channel so the recorded failure holds both streams. A run past
    // five minutes, a crash and a non-zero exit all count as failure.
    if (!install.waitForFinished(300000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
      installed->failure = QString::fromUtf8(install.readAll()) + install.errorString();
  }
  static void TearDownTestSuite() {
    delete installed;
    installed = nullptr;
  }
  void SetUp() override {
    // The skip for a missing build folder comes before the recorded install failure is checked.
    if (qEnvironmentVariableIsEmpty("VELMORA_BUILD_DIR")) GTEST_SKIP() << "no build folder";
    ASSERT_TRUE(installed->failure.isEmpty()) << installed->failure.toStdString();
    ASSERT_TRUE(home.isValid());
  }

  static QString path(const QString& relative) { return installed->prefix + "/" + relative; }
  ProgramRun run(const QString& program, const QStringList& args) { return runProgram(path(program), args, home.path()); }

  // A check tool from the system; the tests need it, the app does not.
  static QString tool(const char* name) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // A missing tool fails the test but still returns the empty path, so the run that follows also
    // fails with its own error.
    EXPECT_FALSE(found.isEmpty()) << name << " is missing: scripts/install-deps desktop-file-utils appstream";
    return found;
  }

  QTemporaryDir home;
};

}  // namespace

TEST_F(InstallTest, InstallsTheUsualLayout) {
  QStringList expected = {"bin/velmora",
                          "bin/velmora-cli",
                          "lib/velmora/libapp.so",
                          "share/velmora/assets/db/orvane.sqlite",
                          "share/velmora/assets/catalog/orvane_books_catalog.json",
                          "share/velmora/assets/fonts/Amiri-Regular.ttf",
                          "share/velmora/assets/fonts/materialdesignicons-webfont.ttf",
                          "share/applications/" + kAppId + ".desktop",
                          "share/metainfo/" + kAppId + ".metainfo.xml",
                          "share/icons/hicolor/scalable/apps/" + kAppId + ".svg"};
  for (const char* size : {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
    expected.append(QStringLiteral("share/icons/hicolor/%1/apps/%2.png").arg(size, kAppId));
  // Each path must be a regular file, so a folder of the same name would fail.
  for (const QString& file : expected) EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file.toStdString();

  // Only the two commands a user runs; the build's own tools stay out.
  EXPECT_EQ(QDir(path("bin")).entryList(QDir::Files), (QStringList{"velmora", "velmora-cli"}));
  for (const char* program : {"bin/velmora", "bin/velmora-cli"})
    EXPECT_TRUE(QFileInfo(path(program)).isExecutable()) << program;
}

TEST_F(InstallTest, MenuEntryNamesTheInstalledProgramAndIcon) {
  QFile entry(path("share/applications/" + kAppId + ".desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
  QMap<QString, QString> keys;
  // Each line is split at its first equals sign. Lines with no equals sign, or one at the start,
  // such as section headers and blanks, are skipped, and a later duplicate key replaces an earlier
  // one.
  for (const QByteArray& line : entry.readAll().split('\n')) {
    const qsizetype equals = line.indexOf('=');
    if (equals > 0) keys.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
  }
  // Exec is taken as a bare name under bin, so an absolute path or added arguments would fail
  // here.
  EXPECT_TRUE(QFileInfo(path("bin/" + keys.value("Exec"))).isExecutable()) << keys.value("Exec").toStdString();
  EXPECT_TRUE(QFile::exists(path("share/icons/hicolor/48x48/apps/" + keys.value("Icon") + ".png")));
  EXPECT_TRUE(QFile::exists(path("share/icons/hicolor/scalable/apps/" + keys.value("Icon") + ".svg")));
  // The window's class, so the running window is grouped under the entry.
  EXPECT_EQ(keys.value("StartupWMClass"), "Velmora");
}

TEST_F(InstallTest, InstalledProgramPrintsItsVersion) {
  const ProgramRun version = run("bin/velmora", {"--version"});
  EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
  EXPECT_EQ(version.out, "Velmora 1.0.0+1\n");
}

TEST_F(InstallTest, InstalledProgramStartsFromTheInstalledAssetsAndRendersItsTour) {
  const QString shots = home.filePath("shots");
  const ProgramRun tour = run("bin/velmora", {"--screenshots", shots});
  ASSERT_EQ(tour.exitCode, 0) << tour.err.toStdString();
  // The picture the software centre shows is one the tour renders.
  const QString screenshot = metainfoScreenshotName(path("share/metainfo/" + kAppId + ".metainfo.xml"));
  ASSERT_FALSE(screenshot.isEmpty());
  // The screenshot the metainfo names must be one of the files the installed program actually
  // wrote.
  EXPECT_TRUE(QFile::exists(shots + "/" + screenshot)) << screenshot.toStdString();
}

TEST_F(InstallTest, InstalledCliSearchesTheInstalledDatabase) {
  const ProgramRun search = run("bin/velmora-cli", {"search", QStringLiteral("إنما الأعمال بالنيات"), "--db",
                                                    path("share/velmora/assets/db/orvane.sqlite")});
  ASSERT_EQ(search.exitCode, 0) << search.err.toStdString();
  QList<qint64> ids;
  // Each non-empty line is parsed as a JSON object. A line that is not JSON, or has no id,
  // contributes zero.
  for (const QByteArray& line : search.out.split('\n'))
    if (!line.isEmpty()) ids.append(QJsonDocument::fromJson(line).object().value("id").toInteger());
  EXPECT_TRUE(ids.contains(1000100)) << search.out.toStdString();  // Bukhari 1
}

TEST_F(InstallTest, DesktopEntryAndMetainfoValidate) {
  const ProgramRun desktop = runProgram(tool("desktop-file-validate"),
                                        {path("share/applications/" + kAppId + ".desktop")}, home.path());
  EXPECT_EQ(desktop.exitCode, 0) << desktop.out.toStdString() << desktop.err.toStdString();
  // The validator can exit with zero while still printing warnings, so empty output is required
  // too.
  EXPECT_TRUE(desktop.out.isEmpty()) << desktop.out.toStdString();  // warnings too
  const ProgramRun metainfo = runProgram(tool("appstreamcli"),
                                         {"validate", "--no-net", "--explain", path("share/metainfo/" + kAppId + ".metainfo.xml")},
                                         home.path());
  EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out.toStdString() << metainfo.err.toStdString();
}
