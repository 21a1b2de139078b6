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
#include <algorithm>
#include <chrono>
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

// Words from the top of the corpus's frequency list: a full page of results.
const QString kCommonQuery = QString::fromUtf16(u"قال رسول");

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
// cards in and near the view are built, laid out and drawn; the others are
// built only when scrolled to, so this is all the list costs.
void BM_ResultsToFirstPaint(benchmark::State& state, OrvaneDatabase* database, AppSettings* settings) {
  const QList<HadithRecord> results = database->searchHadiths(kCommonQuery, std::nullopt);
  ResultWindow window(*settings, kCommonQuery);
  int builtForPaint = 0;
  for (auto _ : state) {
    window.list()->setHadiths(results);
    window.paintNow();
    state.PauseTiming();
    builtForPaint = window.list()->liveCount();
    window.list()->setHadiths({});
    window.dropDeletedCards();
    state.ResumeTiming();
  }
  state.counters["cards"] = double(results.size());
  state.counters["built_for_first_paint"] = double(builtForPaint);
}

// Wheel steps down through a list and back to the top, each painted as a
// frame. With idle turns, the event loop runs between steps as it does
// between a reader's wheel notches, building the cards ahead (untimed, but
// its longest single turn is max_idle_turn_ms); without them every card is
// built by the step that reaches it, as when a reader drags the scroll bar.
// The time is per step; max_step_ms is the slowest single step seen.
void scrollThrough(benchmark::State& state, const QList<HadithRecord>& hadiths, AppSettings* settings,
                   const QString& highlight, bool idleTurns) {
  using Clock = std::chrono::steady_clock;
  const auto millisSince = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  ResultWindow window(*settings, highlight);
  window.list()->setHadiths(hadiths);
  window.paintNow();
  QScrollBar* bar = window.list()->verticalScrollBar();
  double slowestStep = 0;
  double slowestIdleTurn = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    bar->setValue(bar->value() + kScrollStep > bar->maximum() ? 0 : bar->value() + kScrollStep);
    window.paintNow();
    window.dropDeletedCards();
    slowestStep = std::max(slowestStep, millisSince(start));
    if (!idleTurns) continue;
    state.PauseTiming();
    for (int turn = 0; turn < 20; ++turn) {
      const auto turnStart = Clock::now();
      QApplication::processEvents();
      slowestIdleTurn = std::max(slowestIdleTurn, millisSince(turnStart));
    }
    state.ResumeTiming();
  }
  state.counters["cards"] = double(hadiths.size());
  state.counters["list_height"] = double(bar->maximum() + bar->pageStep());
  state.counters["live_cards"] = double(window.list()->liveCount());
  state.counters["max_step_ms"] = slowestStep;
  if (idleTurns) state.counters["max_idle_turn_ms"] = slowestIdleTurn;
}

void BM_ScrollThroughResults(benchmark::State& state, OrvaneDatabase* database, AppSettings* settings, bool idle) {
  scrollThrough(state, database->searchHadiths(kCommonQuery, std::nullopt), settings, kCommonQuery, idle);
}

void BM_ScrollStep(benchmark::State& state, OrvaneDatabase* database, AppSettings* settings, bool idle) {
  QList<HadithRecord> hadiths;
  for (const CollectionInfo& collection : database->getCollections()) {
    for (const BookInfo& book : database->getBooks(collection.id)) {
      if (hadiths.size() < kScrollListSize) hadiths.append(database->getHadithsByBook(book.id, 0));
    }
  }
  scrollThrough(state, hadiths.mid(0, kScrollListSize), settings, QString(), idle);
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
  for (const bool idle : {true, false}) {
    const std::string mode = idle ? "/idle_between_steps" : "/no_idle";
    benchmark::RegisterBenchmark(("results/scroll_step_through_60" + mode).c_str(), BM_ScrollThroughResults,
                                 database.get(), &settings, idle)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("list/scroll_step_through_300" + mode).c_str(), BM_ScrollStep, database.get(),
                                 &settings, idle)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
