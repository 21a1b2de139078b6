// The README's examples of velmora-cli, run as a reader would paste them, on
// the bundled database: each must succeed and print something.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/cli_run.h"

namespace {

// The lines of the first shell block after the heading.
QStringList shellBlockAfter(const QString& markdown, const QString& heading) {
  const qsizetype at = markdown.indexOf(heading);
  if (at < 0) return {};
  const qsizetype open = markdown.indexOf("```sh\n", at);
  const qsizetype close = markdown.indexOf("\n```", open + 6);
  if (open < 0 || close < 0) return {};
  return markdown.mid(open + 6, close - open - 6).split('\n', Qt::SkipEmptyParts);
}

// A command without its trailing comment ("  # what it prints").
QString withoutComment(const QString& line) {
  static const QRegularExpression comment(QStringLiteral("\\s{2,}#.*$"));
  return QString(line).remove(comment).trimmed();
}

TEST(ReadmeCommands, EveryCommandLineToolExampleWorksOnTheBundledDatabase) {
  ASSERT_TRUE(cliIsBuilt());
  QFile readme(qEnvironmentVariable("VELMORA_SOURCE_DIR") + "/README.md");
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QStringList lines = shellBlockAfter(QString::fromUtf8(readme.readAll()), "## The command-line tool");
  ASSERT_GE(lines.size(), 5);

  // The commands are written from the top of the repository.
  QTemporaryDir top;
  ASSERT_TRUE(QDir(top.path()).mkpath("build"));
  ASSERT_TRUE(QFile::link(bundleDir(), top.filePath("build/bundle")));
  QString settings;  // variable assignments, kept for the lines after them
  int commands = 0;
  for (const QString& line : lines) {
    const QString command = withoutComment(line);
    if (QRegularExpression(QStringLiteral("^[A-Z_]+=\\S+$")).match(command).hasMatch()) {
      settings += command + '\n';
      continue;
    }
    ++commands;
    QProcess shell;
    shell.setWorkingDirectory(top.path());
    shell.start("bash", {"-c", "set -eo pipefail\n" + settings + command});
    ASSERT_TRUE(shell.waitForFinished(120000)) << command.toStdString();
    const QByteArray out = shell.readAllStandardOutput();
    EXPECT_EQ(shell.exitCode(), 0) << command.toStdString() << "\n" << shell.readAllStandardError().toStdString();
    const QRegularExpressionMatch written = QRegularExpression(QStringLiteral("--out (\\S+)")).match(command);
    if (written.hasMatch()) {
      EXPECT_GT(QFileInfo(top.filePath(written.captured(1))).size(), 0) << command.toStdString();
    } else {
      EXPECT_FALSE(out.trimmed().isEmpty()) << command.toStdString();
    }
  }
  EXPECT_GE(commands, 5);
}

}  // namespace
