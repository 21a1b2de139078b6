// normalizeArabic against the step-by-step std::wregex rendition of the same
// rules that the tests check it with, on a long vocalised text; the run ends
// with the ratio of the two times, since only the ratio carries from machine
// to machine.
#include <benchmark/benchmark.h>

#include <QFile>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "core/arabic_norm.h"
#include "norm/regex_reference.h"

namespace {

constexpr qsizetype kTextUnits = 4096;

// Sanad and matn of the sample Bukhari hadiths, fully vocalised, one after the
// other until the text reaches kTextUnits UTF-16 code units (about 8 KB).
QString vocalisedText() {
  QFile file(QStringLiteral(VELMORA_SAMPLE_HADITHS));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " VELMORA_SAMPLE_HADITHS);
  const nlohmann::json hadiths = nlohmann::json::parse(file.readAll().toStdString());
  QString text;
  while (text.size() < kTextUnits) {
    for (const nlohmann::json& hadith : hadiths) {
      text += QString::fromStdString(hadith.at("sanad_ar").get<std::string>()) + ' ' +
              QString::fromStdString(hadith.at("matn_ar").get<std::string>()) + '\n';
    }
  }
  return text.left(kTextUnits);
}

const QString& text() {
  static const QString value = vocalisedText();
  return value;
}

const std::wstring& textUnits() {
  static const std::wstring value = codeUnitsOf(text());
  return value;
}

void BM_NormalizeArabic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(normalizeArabic(text()));
  state.SetBytesProcessed(state.iterations() * text().size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_NormalizeArabic);

void BM_RegexReference(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(referenceNormalizeArabic(textUnits()));
  state.SetBytesProcessed(state.iterations() * text().size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_RegexReference);

// Shows the usual table and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The best time of each; null when one was not run (filtered out).
  std::optional<double> ratio() const {
    const auto ours = times_.find("BM_NormalizeArabic");
    const auto reference = times_.find("BM_RegexReference");
    if (ours == times_.end() || reference == times_.end()) return std::nullopt;
    return best(reference->second) / best(ours->second);
  }

 private:
  static double best(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  try {
    // Timing two functions that disagree would compare nothing.
    if (fromCodeUnits(referenceNormalizeArabic(textUnits())) != normalizeArabic(text())) {
      std::fprintf(stderr, "normalizeArabic and the regex reference disagree on the benchmark text\n");
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (const std::optional<double> ratio = reporter.ratio()) {
    std::printf(
        "normalizeArabic on %lld code units of vocalised text: %.1f times as fast as the regex reference "
        "(target: at least 20)\n",
        static_cast<long long>(text().size()), *ratio);
  }
  return 0;
}
