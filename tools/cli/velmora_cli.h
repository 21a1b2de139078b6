#pragma once

#include <QStringList>
#include <ostream>

constexpr int kCliExitOk = 0;
constexpr int kCliExitFailed = 1;  // bad argument value, unknown id, database error
constexpr int kCliExitUsage = 2;

// The velmora-cli program; `arguments` excludes the program name. Records go
// to `out`, one failure line or the usage text to `err`. Never throws.
int runVelmoraCli(const QStringList& arguments, std::ostream& out, std::ostream& err);
