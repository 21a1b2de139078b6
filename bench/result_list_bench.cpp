// Search and result-list timings on a large database, such as the one
// `orvane-dbbuild --synthetic 100000 --corpus data/sample --out FILE` writes.
//
//   search_bench --db=FILE            (or VELMORA_BENCH_DB=FILE search_bench)
//
// Without a database it says so and exits successfully, so a plain build of
// the benchmarks never fails on a missing file.

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QWindow>
#include <benchmark/benchmark.h>

#include "bench_database.h"
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/app_settings.h"
#include "core/theme.h"
#include "data/orvane_db.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/ui_theme.h"
#include "ui/widgets/hadith_card.h"

namespace {

// Words from the top of the corpus's frequency list, and two that occur in
// about 200 hadiths each (together in one). The third pair never occurs
// together, so the search also runs its whole-word retry.
const QString kCommonQuery = QString::fromUtf16(u"قال رسول");
const QString kRareQuery = QString::fromUtf16(u"يحبه يسلمه");
const QString kRareMissQuery = QString::fromUtf16(u"يحبه يعود");

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr int kScrollStep = 120;  // one wheel notch
constexpr int kScrollListSize = 300;

// A list of result cards inside a window-sized frame, as the search screen shows them.
class ResultWindow {
 public:
  ResultWindow(AppSettings& settings, const QString& highlight) {
    list_ = new HadithCardList([&settings, highlight](const HadithRecord& hadith) {
      return new HadithCard(hadith, settings, highlight);
    });
    list_->setParent(&frame_);
    list_->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    // Shown for real (the offscreen platform has no screen to show it on),
    // so that repaint() paints into the backing store as a frame would.
    frame_.resize(kWindowWidth, kWindowHeight);
    frame_.show();
    while (!frame_.windowHandle() || !frame_.windowHandle()->isExposed()) QApplication::processEvents();
  }

  HadithCardList* list() const { return list_; }

  // Lays out and paints what the window shows now, as the next frame would.
  void paintNow() {
    // A layout pass can post another (the scroll area's after its content's).
    for (int pass = 0; pass < 3; ++pass) QApplication::sendPostedEvents();
    frame_.repaint();
  }

  void dropDeletedCards() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

 private:
  QWidget frame_;
  HadithCardList* list_;
};

// From the moment a search has returned 60 records to the painted list: the
// cards on screen are built, laid out and drawn; the rest wait until idle.
void BM_ResultsToFirstPaint(benchmark::State& state, OrvaneDatabase* database, AppSettings* settings) {
  const QList<HadithRecord> results = database->searchHadiths(kCommonQuery, std::nullopt);
  ResultWindow window(*settings, kCommonQuery);
  int builtForPaint = 0;
  for (auto _ : state) {
    window.list()->setHadiths(results);
    window.paintNow();
    state.PauseTiming();
    builtForPaint = window.list()->builtCount();
    window.list()->setHadiths({});
    window.dropDeletedCards();
    state.ResumeTiming();
  }
  state.counters["cards"] = double(results.size());
  state.counters["built_for_first_paint"] = double(builtForPaint);
}

// The same, with all 60 cards built before the paint: what building them
// eagerly would cost the search, and the total idle work of the lazy list.
void BM_ResultsAllCardsBuilt(benchmark::State& state, OrvaneDatabase* database, AppSettings* settings) {
  const QList<HadithRecord> results = database->searchHadiths(kCommonQuery, std::nullopt);
  ResultWindow window(*settings, kCommonQuery);
  for (auto _ : state) {
    window.list()->setHadiths(results);
    window.list()->buildAll();
    window.paintNow();
    state.PauseTiming();
    window.list()->setHadiths({});
    window.dropDeletedCards();
    state.ResumeTiming();
  }
  state.counters["cards"] = double(results.size());
}

// One wheel step through a list of several hundred cards, painted.
void BM_ScrollStep(benchmark::State& state, OrvaneDatabase* database, AppSettings* settings) {
  QList<HadithRecord> hadiths;
  for (const CollectionInfo& collection : database->getCollections()) {
    for (const BookInfo& book : database->getBooks(collection.id)) {
      if (hadiths.size() < kScrollListSize) hadiths.append(database->getHadithsByBook(book.id, 0));
    }
  }
  ResultWindow window(*settings, QString());
  window.list()->setHadiths(hadiths);
  window.list()->buildAll();
  window.paintNow();
  QScrollBar* bar = window.list()->verticalScrollBar();
  for (auto _ : state) {
    bar->setValue(bar->value() + kScrollStep >= bar->maximum() ? 0 : bar->value() + kScrollStep);
    window.paintNow();
  }
  state.counters["cards"] = double(hadiths.size());
  state.counters["list_height"] = double(bar->maximum() + bar->pageStep());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString path = benchDatabasePath(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (path.isEmpty()) return 0;
  UiTheme::apply(AppThemes::forMode(AppThemeMode::warmPaper));
  std::unique_ptr<OrvaneDatabase> database = OrvaneDatabase::openAtPath(path);
  AppSettings settings;

  benchmark::RegisterBenchmark("results/60_cards_to_first_paint", BM_ResultsToFirstPaint, database.get(), &settings)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("results/60_cards_all_built_and_painted", BM_ResultsAllCardsBuilt, database.get(),
                               &settings)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("list/scroll_step_painted", BM_ScrollStep, database.get(), &settings)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
