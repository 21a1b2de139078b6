// The sanad reader over the whole corpus: every record's chain read and its
// narrators resolved, with the corpus passes, as orvane-chains does it.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

#include "isnad/isnad_reader.h"

namespace {

// Builds one input per record from every hadith JSON file in the corpus directory, taken in name
// order, so runs see the same sequence; each input's text is the sanad directly followed by the
// matn, with nothing between them.
std::vector<IsnadReader::Input> corpusRecords() {
  std::vector<IsnadReader::Input> records;
  QDir dir(QStringLiteral(VELMORA_CORPUS_DIR "/hadiths"));
  for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(name));
    // A file that cannot be opened is skipped without an error, so the record count can shrink
    // silently.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    // The file name prefix picks the collection: "1-" gives Bukhari, "2-" Muslim, any other name
    // Other.
    const IsnadCollection collection = name.startsWith(u"1-")   ? IsnadCollection::Bukhari
                                       : name.startsWith(u"2-") ? IsnadCollection::Muslim
                                                                : IsnadCollection::Other;
    for (const auto& r : nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size()))
      records.push_back({QString::fromStdString(r["sanad_ar"].get<std::string>() + r["matn_ar"].get<std::string>()),
                         collection});
  }
  return records;
}

// Loaded once, on the first call, then shared; the corpus benchmark therefore times reading alone,
// never lexicon loading.
const NarratorLexicon& lexicon() {
  static const NarratorLexicon loaded = NarratorLexicon::load(QStringLiteral(VELMORA_LEXICON_DIR));
  return loaded;
}

void BM_LoadLexicon(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NarratorLexicon::load(QStringLiteral(VELMORA_LEXICON_DIR)));
}
BENCHMARK(BM_LoadLexicon)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadWholeCorpus(benchmark::State& state) {
  // Gathered before the timed loop, so file reading and JSON parsing stay out of the measured
  // time.
  const std::vector<IsnadReader::Input> records = corpusRecords();
  for (auto _ : state) {
    // Built anew in each iteration, so every timed pass includes constructing a reader over the
    // shared lexicon.
    IsnadReader reader(lexicon());
    benchmark::DoNotOptimize(reader.readAll(records));
  }
  state.counters["records"] = double(records.size());
}
BENCHMARK(BM_ReadWholeCorpus)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
