#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a built or installed program the way a user's session would, but with
// HOME and the XDG folders inside `home`, so nothing of the real user is read
// or written. Offscreen, so no display is needed.
struct ProgramRun {
  int exitCode = -1;  // -1 when the program crashed or was killed
  QByteArray out;
  QByteArray err;
};

ProgramRun runProgram(const QString& program, const QStringList& args, const QString& home);
