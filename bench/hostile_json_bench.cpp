// Parsing time of long flat JSON documents, the shapes a hostile file takes
// to stall the window: a tree document of many edges, and a preferences file
// holding 200,000 empty objects under a key the app does not know.
//
//   hostile_json_bench
//
// Targets: 200,000 edges under 0.5 s, the 200,000-object preferences file
// under 0.3 s, and time growing in step with the size (linear).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

#include "core/preferences_store.h"
#include "data/isnad_tree_json.h"

namespace {

QString treeDocument(int edges) {
  std::string text = R"({"nodes":[{"id":"a","l":0,"x":0,"y":0},{"id":"b","l":1,"x":1,"y":1}],"edges":[)";
  for (int i = 0; i < edges; ++i) {
    if (i) text += ',';
    text += R"({"f":"a","t":"b","r":"حدثنا"})";
  }
  text += "]}";
  return QString::fromStdString(text);
}

QByteArray preferencesWithEmptyObjects(int count) {
  QByteArray text = R"({"orvane_font_size": 22.0, "unknown": [)";
  for (int i = 0; i < count; ++i) text += i ? ",{}" : "{}";
  text += "]}";
  return text;
}

void BM_TreeDocumentEdges(benchmark::State& state) {
  const QString document = treeDocument(int(state.range(0)));
  const NarratorSummaries noSummaries;
  for (auto _ : state) {
    IsnadTreeDocument parsed = parseIsnadTreeJson(document, noSummaries);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetComplexityN(state.range(0));
}

void BM_PreferencesEmptyObjects(benchmark::State& state) {
  QTemporaryDir dir;
  QFile file(QDir(dir.path()).filePath(QStringLiteral("preferences.json")));
  if (!file.open(QIODevice::WriteOnly) || file.write(preferencesWithEmptyObjects(int(state.range(0)))) < 0) {
    state.SkipWithError("cannot write the preferences file");
    return;
  }
  file.close();
  for (auto _ : state) {
    auto store = PreferencesStore::open(dir.path());
    benchmark::DoNotOptimize(store);
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_TreeDocumentEdges)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(1'000'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreferencesEmptyObjects)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
