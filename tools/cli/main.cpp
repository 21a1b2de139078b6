/*
 * Decodes each argument after the program name as UTF-8 and hands them to runVelmoraCli.
 */
#include <QStringList>
#include <iostream>

#include "velmora_cli.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromUtf8(argv[i]);
  return runVelmoraCli(arguments, std::cout, std::cerr);
}
