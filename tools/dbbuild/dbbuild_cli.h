#pragma once

#include <QStringList>
#include <QTextStream>

// The orvane-dbbuild command: reads and checks a corpus, writes the database
// and, when asked, the checked catalog. `arguments` excludes the program name.
// Returns the process exit code (see kExit*); never throws.
int runDbBuild(const QStringList& arguments, QTextStream& out, QTextStream& err);

constexpr int kExitOk = 0;
constexpr int kExitBadCorpus = 1;  // the corpus has faults; nothing was written
constexpr int kExitUsage = 2;
constexpr int kExitWriteFailed = 3;  // the output could not be written; the previous file is untouched
