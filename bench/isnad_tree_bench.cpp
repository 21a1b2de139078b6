// Isnad tree and narrator timings.
//
//   isnad_tree_bench [--db=SYNTHETIC] [--sample=FILE]
//
// The tree benchmarks draw the largest tree of the sample database (the
// bundled one beside the build, or --sample=FILE) and a generated tree of 300
// nodes and 400 edges, in a 1280×720 window as the tree screen shows them.
// The narrator searches run on the bundled database and on a large one such as
// the one `orvane-dbbuild --synthetic 100000 --corpus data/sample --out FILE`
// writes (--db=FILE or VELMORA_BENCH_DB=FILE).

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "core/theme.h"
#include "data/orvane_db.h"
#include "ui/tree/isnad_tree_canvas.h"
#include "ui/tree/isnad_tree_view.h"
#include "ui/ui_theme.h"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr int kLevels = 12;
constexpr int kPerLevel = 25;  // 300 nodes
constexpr int kEdges = 400;

QString takeOption(int* argc, char** argv, const char* name) {
  const size_t length = std::strlen(name);
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], name, length) != 0) continue;
    const QString value = QString::fromUtf8(argv[i] + length);
    for (int j = i; j + 1 < *argc; ++j) argv[j] = argv[j + 1];
    --*argc;
    return value;
  }
  return {};
}

// The tree with the most nodes among every hadith of the database.
IsnadTree largestTree(OrvaneDatabase& database) {
  IsnadTree largest;
  for (const CollectionInfo& collection : database.getCollections()) {
    for (const BookInfo& book : database.getBooks(collection.id)) {
      for (qint64 offset = 0;; offset += OrvaneDatabase::kHadithPageSize) {
        const QList<HadithRecord> page = database.getHadithsByBook(book.id, offset);
        for (const HadithRecord& hadith : page) {
          if (auto tree = database.getIsnadTree(hadith.id); tree && tree->nodes.size() > largest.nodes.size()) {
            largest = *tree;
          }
        }
        if (page.size() < OrvaneDatabase::kHadithPageSize) break;
      }
    }
  }
  return largest;
}

// Twelve rows of 25 narrators; each below the first row hears from one above
// it, and the remaining edges join random neighbours of adjacent rows. Every
// narrator has a name of its own, as in a real tree, so no shaped text is
// shared between cards by chance.
IsnadTree generatedTree() {
  const QStringList names = {"محمد", "سفيان", "عبد الرحمن", "يحيى", "شعبة", "مالك", "الليث", "إسماعيل", "عبد الله",
                             "حماد", "سليمان", "إبراهيم", "هشام", "زهير", "وكيع", "قتيبة", "عمرو"};
  const QStringList fathers = {"سعيد القطان", "عيينة", "مهدي", "الحجاج", "أنس", "سعد", "عبد الله بن المثنى",
                               "زيد", "حرب", "عروة بن الزبير", "إدريس", "أبي شيبة", "عبد الملك", "دينار",
                               "أبي أويس", "عمر", "مسلم الزهري", "علي المديني"};
  const QStringList tiers = {"thiqah", "saduq", "sahabi", "weak", "thiqah"};
  std::mt19937 random(7);
  IsnadTree tree;
  tree.hadith_id = -1;
  tree.max_depth = kLevels - 1;
  for (int level = 0; level < kLevels; ++level) {
    for (int i = 0; i < kPerLevel; ++i) {
      IsnadTreeNode node;
      node.id = QStringLiteral("n%1_%2").arg(level).arg(i);
      node.nid = level * kPerLevel + i + 1;
      const int n = level * kPerLevel + i;
      node.label = names[n % names.size()] + QStringLiteral(" بن ") + fathers[n / names.size() % fathers.size()];
      node.tier = tiers[(level * 3 + i) % tiers.size()];
      node.level = level;
      node.x = (i + 0.5) / kPerLevel;
      node.y = double(level) / (kLevels - 1);
      tree.nodes.append(node);
    }
  }
  const auto id = [](int level, int i) { return QStringLiteral("n%1_%2").arg(level).arg(i); };
  for (int level = 1; level < kLevels; ++level) {
    for (int i = 0; i < kPerLevel; ++i) tree.edges.append({id(level - 1, i), id(level, i), QStringLiteral("عن")});
  }
  while (tree.edges.size() < kEdges) {
    const int level = 1 + int(random() % (kLevels - 1));
    const int i = int(random() % kPerLevel);
    const int j = std::clamp(i + int(random() % 3) - 1, 0, kPerLevel - 1);
    tree.edges.append({id(level - 1, j), id(level, i), random() % 2 ? QStringLiteral("حدثنا") : QString()});
  }
  tree.node_count = tree.nodes.size();
  tree.chain_count = kPerLevel;
  return tree;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  qint64 count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    return false;
  }

 private:
  qint64 count_ = 0;
};

// The tree view in a window-sized frame, shown as the tree screen shows it.
class TreeWindow {
 public:
  TreeWindow() {
    view_ = new IsnadTreeView(&frame_);
    view_->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    frame_.resize(kWindowWidth, kWindowHeight);
    frame_.show();
    while (!frame_.windowHandle() || !frame_.windowHandle()->isExposed()) QApplication::processEvents();
    paints_ = new PaintCounter(view_->canvas());
  }
  IsnadTreeView* view() const { return view_; }
  // Delivers the pending update as the event loop would: one paint of what changed.
  void paintNow() { QApplication::sendPostedEvents(); }
  qint64 paints() const { return paints_->count(); }

 private:
  QWidget frame_;
  IsnadTreeView* view_;
  PaintCounter* paints_;
};

// A new tree replaces the shown one: shaping every text, placing every card, painting the view.
void BM_BuildAndPaint(benchmark::State& state, IsnadTree tree, double scale) {
  TreeWindow window;
  qint64 generation = 0;
  const qint64 paintsBefore = window.paints();
  for (auto _ : state) {
    tree.hadith_id = ++generation;  // another hadith each time: the view resets
    window.view()->setTree(tree);
    window.view()->_zoomBy(scale);
    window.paintNow();
  }
  state.counters["nodes"] = double(tree.nodes.size());
  state.counters["edges"] = double(tree.edges.size());
  state.counters["paints_per_step"] = double(window.paints() - paintsBefore) / double(state.iterations());
}

// One step of a drag: the canvas moves and repaints.
void BM_PanRepaint(benchmark::State& state, IsnadTree tree, double scale) {
  TreeWindow window;
  window.view()->setTree(tree);
  window.view()->_zoomBy(scale);
  window.paintNow();
  IsnadTreeCanvas* canvas = window.view()->canvas();
  int step = 0;
  const qint64 paintsBefore = window.paints();
  for (auto _ : state) {
    canvas->panBy(QPointF((step++ / 20) % 2 ? 15 : -15, 0));
    window.paintNow();
  }
  state.counters["paints_per_step"] = double(window.paints() - paintsBefore) / double(state.iterations());
}

// The whole view repainted where it stands, as after a hover change or a glide of a fraction of a pixel.
void BM_FullRepaint(benchmark::State& state, IsnadTree tree, double scale) {
  TreeWindow window;
  window.view()->setTree(tree);
  window.view()->_zoomBy(scale);
  window.paintNow();
  IsnadTreeCanvas* canvas = window.view()->canvas();
  const qint64 paintsBefore = window.paints();
  for (auto _ : state) {
    canvas->update();
    window.paintNow();
  }
  state.counters["paints_per_step"] = double(window.paints() - paintsBefore) / double(state.iterations());
}

void BM_SearchNarrators(benchmark::State& state, OrvaneDatabase* database, QString query) {
  qsizetype found = 0;
  for (auto _ : state) {
    const QList<NarratorRecord> narrators = database->searchNarrators(query, std::nullopt);
    found = narrators.size();
    benchmark::DoNotOptimize(narrators.data());
  }
  state.counters["results"] = double(found);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QString synthetic = takeOption(&argc, argv, "--db=");
  if (synthetic.isEmpty()) synthetic = qEnvironmentVariable("VELMORA_BENCH_DB");
  QString sample = takeOption(&argc, argv, "--sample=");
  QApplication app(argc, argv);
  if (sample.isEmpty()) {
    sample = QDir(QCoreApplication::applicationDirPath()).filePath("../bundle/data/assets/db/orvane.sqlite");
  }
  benchmark::Initialize(&argc, argv);
  UiTheme::apply(AppThemes::forMode(AppThemeMode::warmPaper));

  std::unique_ptr<OrvaneDatabase> sampleDb;
  if (QFileInfo(sample).isFile()) sampleDb = OrvaneDatabase::openAtPath(sample);
  std::unique_ptr<OrvaneDatabase> syntheticDb;
  if (!synthetic.isEmpty() && QFileInfo(synthetic).isFile()) syntheticDb = OrvaneDatabase::openAtPath(synthetic);

  const IsnadTree generated = generatedTree();
  if (sampleDb) {
    const IsnadTree largest = largestTree(*sampleDb);
    benchmark::RegisterBenchmark("tree/largest_sample/build_and_paint", BM_BuildAndPaint, largest, 1.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tree/largest_sample/pan_repaint", BM_PanRepaint, largest, 1.0)
        ->Unit(benchmark::kMillisecond);
  } else {
    std::printf("isnad_tree_bench: no sample database at %s; its tree is left out\n", qPrintable(sample));
  }
  benchmark::RegisterBenchmark("tree/300_nodes/build_and_paint", BM_BuildAndPaint, generated, 1.0)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("tree/300_nodes/build_and_paint_whole_at_0.35", BM_BuildAndPaint, generated, 0.35)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("tree/300_nodes/pan_repaint", BM_PanRepaint, generated, 1.0)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("tree/300_nodes/pan_repaint_whole_at_0.35", BM_PanRepaint, generated, 0.35)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("tree/300_nodes/full_repaint", BM_FullRepaint, generated, 1.0)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("tree/300_nodes/full_repaint_whole_at_0.35", BM_FullRepaint, generated, 0.35)
      ->Unit(benchmark::kMillisecond);
  for (const auto& [name, database] : {std::pair{"synthetic", syntheticDb.get()}, std::pair{"bundled", sampleDb.get()}}) {
    if (!database) continue;
    benchmark::RegisterBenchmark((std::string("searchNarrators/") + name + "/common_name").c_str(), BM_SearchNarrators,
                                 database, QString::fromUtf16(u"بن"))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("searchNarrators/") + name + "/rare_name").c_str(), BM_SearchNarrators,
                                 database, QString::fromUtf16(u"الزهري"))
        ->Unit(benchmark::kMillisecond);
  }
  if (!syntheticDb) std::printf("isnad_tree_bench: no --db=FILE; the narrator searches on it are left out\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
