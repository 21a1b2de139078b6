// The first-run copy of the packaged database into the working copy, on the
// bundled database (or --db=FILE): time per copy, and how much the process's
// peak memory grew over all copies (the copy streams, so it should stay
// near its one-mebibyte buffer whatever the file's size).
//
//   working_copy_bench [--db=FILE]

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "data/working_copy.h"

namespace {

long peakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_FirstRunCopy(benchmark::State& state, QString asset) {
  QTemporaryDir dir;
  const QString target = dir.filePath("orvane_v2.sqlite");
  const long peakBefore = peakResidentKiB();
  for (auto _ : state) {
    QFile::remove(target);
    replaceWorkingCopy(asset, target);
  }
  state.counters["file_MiB"] = double(QFileInfo(asset).size()) / (1024.0 * 1024.0);
  state.counters["peak_growth_KiB"] = double(peakResidentKiB() - peakBefore);
}

QString databasePath(int* argc, char** argv) {
  QString path = QStringLiteral(VELMORA_BUNDLED_DB);
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--db=", 5) == 0) {
      path = QString::fromLocal8Bit(argv[i] + 5);
      for (int j = i; j + 1 < *argc; ++j) argv[j] = argv[j + 1];
      --*argc;
      break;
    }
  }
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const QString path = databasePath(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!QFileInfo(path).isFile()) {
    std::printf("working_copy_bench: skipped, no database at %s\n", qPrintable(path));
    return 0;
  }
  benchmark::RegisterBenchmark("replaceWorkingCopy/bundled", BM_FirstRunCopy, path)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
