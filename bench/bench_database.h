#pragma once

#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <cstring>

// The database a benchmark runs on: --db=FILE (taken out of the arguments)
// or VELMORA_BENCH_DB. Empty when neither names an existing file, and then
// the program says so and exits successfully, so that a plain build of the
// benchmarks never fails on a missing file.
inline QString benchDatabasePath(int* argc, char** argv) {
  QString path = qEnvironmentVariable("VELMORA_BENCH_DB");
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--db=", 5) != 0) continue;
    path = QString::fromUtf8(argv[i] + 5);
    for (int j = i; j + 1 < *argc; ++j) argv[j] = argv[j + 1];
    --*argc;
    break;
  }
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    std::printf("skipped, no database (give --db=FILE or VELMORA_BENCH_DB=FILE: the bundled "
                "build/bundle/data/assets/db/orvane.sqlite, or one from orvane-dbbuild --synthetic 100000 "
                "--corpus data/sample --out FILE)\n");
    return QString();
  }
  return path;
}
