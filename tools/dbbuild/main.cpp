/*
 * Passes the arguments after the program name, decoded from the local 8-bit encoding, to
 * runDbBuild along with streams on stdout and stderr, and returns its result as the exit code.
 */
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "dbbuild_cli.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QTextStream out(stdout);
  QTextStream err(stderr);
  return runDbBuild(arguments, out, err);
}
