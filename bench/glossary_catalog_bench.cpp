// The book guide's filter per keystroke on a catalog of 2,000 books (the
// sample catalog's books repeated with numbered titles), alone and with the
// list screen's card rebuild and paint; and the glossary search on a large
// database, such as `orvane-dbbuild --synthetic 100000 --corpus data/sample`.
//
//   glossary_catalog_bench [--db=FILE]     (or VELMORA_BENCH_DB=FILE)
//
// Without a database the glossary timings are skipped.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/theme.h"
#include "data/catalog_filter.h"
#include "data/catalog_repository.h"
#include "data/orvane_db.h"
#include "ui/screens/catalog_screen.h"
#include "ui/ui_theme.h"

namespace {

constexpr int kCatalogSize = 2000;

QString databasePath(int* argc, char** argv) {
  QString path = qEnvironmentVariable("VELMORA_BENCH_DB");
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--db=", 5) != 0) continue;
    path = QString::fromUtf8(argv[i] + 5);
    for (int j = i; j + 1 < *argc; ++j) argv[j] = argv[j + 1];
    --*argc;
    break;
  }
  return path;
}

CatalogData largeCatalog() {
  QFile file(QStringLiteral(VELMORA_SAMPLE_CATALOG));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " VELMORA_SAMPLE_CATALOG);
  const CatalogData sample = CatalogData::fromJson(CatalogJson::parse(file.readAll().toStdString()));
  CatalogData data;
  for (int i = 0; data.books.size() < kCatalogSize; ++i) {
    CatalogBook book = sample.books[i % sample.books.size()];
    book.title_ar += QStringLiteral(" ") + QString::number(i);
    data.books.append(book);
  }
  return data;
}

// The prefixes a user types on the way to a query, one per keystroke, then
// back to empty: Arabic (normalised match) and Latin (other-language titles).
QStringList keystrokes() {
  QStringList prefixes;
  for (const QString& query : {QString::fromUtf16(u"صحيح البُخاري"), QStringLiteral("Sahih")}) {
    for (int n = 1; n <= query.size(); ++n) prefixes.append(query.left(n));
    prefixes.append(QString());
  }
  return prefixes;
}

void BM_CatalogFilterKeystroke(benchmark::State& state, const CatalogData* data) {
  const CatalogFilter filter(data->books);
  const QStringList prefixes = keystrokes();
  int next = 0;
  for (auto _ : state) {
    const QList<int> shown = filter.matching(prefixes[next], std::nullopt);
    benchmark::DoNotOptimize(shown.data());
    next = (next + 1) % prefixes.size();
  }
  state.counters["books"] = double(data->books.size());
}

// The whole keystroke as the section handles it: filter, rebuild the cards
// in view, lay out and paint the window.
void BM_CatalogScreenKeystroke(benchmark::State& state, CatalogRepository* repository) {
  QWidget frame;
  auto* screen = new CatalogScreen(*repository, [](const QUrl&) { return false; }, &frame);
  screen->setGeometry(0, 0, 1280, 720);
  frame.resize(1280, 720);
  frame.show();
  while (!frame.windowHandle() || !frame.windowHandle()->isExposed()) QApplication::processEvents();
  const QStringList prefixes = keystrokes();
  int next = 0;
  for (auto _ : state) {
    screen->setQuery(prefixes[next]);
    for (int pass = 0; pass < 3; ++pass) QApplication::sendPostedEvents();
    frame.repaint();
    next = (next + 1) % prefixes.size();
    state.PauseTiming();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["books"] = double(repository->data().books.size());
}

void BM_SearchDictionary(benchmark::State& state, OrvaneDatabase* database, QString query) {
  qsizetype found = 0;
  for (auto _ : state) {
    const QList<DictionaryEntry> results = database->searchDictionary(query, std::nullopt);
    found = results.size();
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["results"] = double(found);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString path = databasePath(&argc, argv);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  UiTheme::apply(AppThemes::forMode(AppThemeMode::warmPaper));

  CatalogRepository repository(largeCatalog());
  benchmark::RegisterBenchmark("catalog/filter_per_keystroke_2000_books", BM_CatalogFilterKeystroke,
                               &repository.data())
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("catalog/screen_keystroke_filtered_and_painted", BM_CatalogScreenKeystroke,
                               &repository)
      ->Unit(benchmark::kMillisecond);

  std::unique_ptr<OrvaneDatabase> database;
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    database = OrvaneDatabase::openAtPath(path);
    const struct {
      const char* name;
      const char16_t* query;
    } queries[] = {
        {"searchDictionary/word", u"النية"},
        {"searchDictionary/short_prefix", u"ال"},
        // A word most entries of a classical glossary quote it by («في الحديث …»).
        {"searchDictionary/common_word", u"الحديث"},
        {"searchDictionary/miss_with_all_three_attempts", u"والزخارف"},
    };
    for (const auto& q : queries) {
      benchmark::RegisterBenchmark(q.name, BM_SearchDictionary, database.get(), QString::fromUtf16(q.query))
          ->Unit(benchmark::kMillisecond);
    }
  } else {
    std::printf("glossary_catalog_bench: glossary search skipped, no database (give --db=FILE or "
                "VELMORA_BENCH_DB=FILE)\n");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
