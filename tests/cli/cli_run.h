/*
 * Runs the built command-line program from the directory named by VELMORA_BUNDLE_DIR as a child
 * process and captures its exit code, stdout and stderr. runCli waits up to a minute and kills a
 * process that hangs. CliRun::records then parses stdout line by line. Tests call cliIsBuilt first
 * because an empty variable yields rootless paths.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Runs the built velmora-cli from the bundle (VELMORA_BUNDLE_DIR, set by ctest).

inline QString bundleDir() { return qEnvironmentVariable("VELMORA_BUNDLE_DIR"); }
inline QString cliProgram() { return bundleDir() + "/velmora-cli"; }
inline QString bundledDatabase() { return bundleDir() + "/data/assets/db/orvane.sqlite"; }

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;

  // stdout as JSON Lines: one parsed object per line.
  std::vector<nlohmann::ordered_json> records() const {
    std::vector<nlohmann::ordered_json> parsed;
    size_t start = 0;
    while (start < out.size()) {
      // When no newline remains, end is npos and substr takes the rest. A trailing newline ends
      // the loop without parsing an empty line, and empty stdout gives no records.
      const size_t end = out.find('\n', start);
      parsed.push_back(nlohmann::ordered_json::parse(out.substr(start, end - start)));
      start = end == std::string::npos ? out.size() : end + 1;
    }
    return parsed;
  }
};

inline CliRun runCli(const QStringList& arguments) {
  QProcess process;
  process.start(cliProgram(), arguments);
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
  }
  // A crash or kill reports -1, the same as the field's default, instead of Qt's exit code.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

inline bool cliIsBuilt() { return !bundleDir().isEmpty() && QFile::exists(cliProgram()); }
