/*
 * Times Arabic normalisation on a long, fully vocalised text, and the building of highlighted
 * spans for a three-word query over a shorter one, with Google Benchmark.
 */
#include "core/arabic_norm.h"

#include <benchmark/benchmark.h>

namespace {

// A fully vocalised hadith with its chain, about the length of a long entry.
const QString kVocalisedHadith = QString::fromUtf16(
    u"حَدَّثَنَا الْحُمَيْدِيُّ عَبْدُ اللَّهِ بْنُ الزُّبَيْرِ، قَالَ: حَدَّثَنَا سُفْيَانُ، قَالَ: "
    u"حَدَّثَنَا يَحْيَى بْنُ سَعِيدٍ الْأَنْصَارِيُّ، قَالَ: أَخْبَرَنِي مُحَمَّدُ بْنُ إِبْرَاهِيمَ "
    u"التَّيْمِيُّ، أَنَّهُ سَمِعَ عَلْقَمَةَ بْنَ وَقَّاصٍ اللَّيْثِيَّ، يَقُولُ: سَمِعْتُ عُمَرَ بْنَ "
    u"الْخَطَّابِ رَضِيَ اللَّهُ عَنْهُ عَلَى الْمِنْبَرِ، قَالَ: سَمِعْتُ رَسُولَ اللَّهِ صَلَّى اللَّهُ "
    u"عَلَيْهِ وَسَلَّمَ يَقُولُ: «إِنَّمَا الْأَعْمَالُ بِالنِّيَّاتِ، وَإِنَّمَا لِكُلِّ امْرِئٍ مَا نَوَى، "
    u"فَمَنْ كَانَتْ هِجْرَتُهُ إِلَى دُنْيَا يُصِيبُهَا، أَوْ إِلَى امْرَأَةٍ يَنْكِحُهَا، فَهِجْرَتُهُ "
    u"إِلَى مَا هَاجَرَ إِلَيْهِ». وَفِي رِوَايَةٍ: «فَمَنْ كَانَتْ هِجْرَتُهُ إِلَى اللَّهِ وَرَسُولِهِ، "
    u"فَهِجْرَتُهُ إِلَى اللَّهِ وَرَسُولِهِ». رَوَاهُ الْبُخَارِيُّ فِي الصَّحِيحِ، الْحَدِيثُ رَقْمُ ١.");

// The text part of the same hadith, as a card shows it.
const QString kMatn = QString::fromUtf16(
    u"إِنَّمَا الْأَعْمَالُ بِالنِّيَّاتِ، وَإِنَّمَا لِكُلِّ امْرِئٍ مَا نَوَى، فَمَنْ كَانَتْ "
    u"هِجْرَتُهُ إِلَى اللَّهِ وَرَسُولِهِ، فَهِجْرَتُهُ إِلَى اللَّهِ وَرَسُولِهِ، وَمَنْ كَانَتْ "
    u"هِجْرَتُهُ إِلَى دُنْيَا يُصِيبُهَا، أَوْ إِلَى امْرَأَةٍ يَنْكِحُهَا، فَهِجْرَتُهُ إِلَى مَا "
    u"هَاجَرَ إِلَيْهِ.");

void BM_NormalizeVocalisedHadith(benchmark::State& state) {
  // DoNotOptimize keeps each result alive so the call cannot be optimised away.
  for (auto _ : state) benchmark::DoNotOptimize(normalizeArabic(kVocalisedHadith));
  // Bytes are UTF-16 code units times sizeof(QChar), so the report gives throughput in bytes of
  // input per second.
  state.SetBytesProcessed(state.iterations() * kVocalisedHadith.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_NormalizeVocalisedHadith);

void BM_HighlightMatnWithThreeWordQuery(benchmark::State& state) {
  // The query is built once, outside the timed loop, so only the span building is measured.
  const QString query = QString::fromUtf16(u"الأعمال بالنيات هجرت");
  for (auto _ : state) benchmark::DoNotOptimize(buildHighlightedSpans(kMatn, query));
}
BENCHMARK(BM_HighlightMatnWithThreeWordQuery);

}  // namespace

// Supplies main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
