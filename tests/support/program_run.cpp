#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

ProgramRun runProgram(const QString& program, const QStringList& args, const QString& home) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", home);
  env.insert("XDG_DATA_HOME", home + "/data");
  // Qt warns on standard error without a runtime folder; the tests read that stream.
  QDir().mkpath(home + "/runtime");
  QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  env.insert("XDG_RUNTIME_DIR", home + "/runtime");
  process.setProcessEnvironment(env);
  process.start(program, args);
  // The screenshot tour renders every page in every theme and size; on a busy
  // two-core machine that takes minutes, so wait well inside ctest's own limit.
  if (!process.waitForFinished(540000)) {
    process.kill();
    process.waitForFinished();
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
          process.readAllStandardError()};
}
