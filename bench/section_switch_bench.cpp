// The first visit to each home-shell section: the section is built only then,
// so choosing it costs building its screen, laying it out and painting it
// into the window. Measured per section on a fresh shell in a 1280x720
// window, against the frame budget of 16.7 ms. Beside it: the first visit to
// a section built in advance with the shell but never shown (laid out and
// painted only), and a return to a section already shown.
//
//   section_switch_bench --db=build/bundle/data/assets/db/orvane.sqlite

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

#include "bench_database.h"
#include "core/app_settings.h"
#include "core/theme.h"
#include "data/catalog_repository.h"
#include "data/orvane_db.h"
#include "ui/app_fonts.h"
#include "ui/home_shell.h"
#include "ui/navigator.h"
#include "ui/ui_theme.h"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

// A window holding the navigator and a shell, as the app shows them.
class ShellWindow {
 public:
  explicit ShellWindow(const ShellContext& context) : context_(context) {
    frame_.resize(kWindowWidth, kWindowHeight);
    context_.navigator.setParent(&frame_);
    context_.navigator.setGeometry(0, 0, kWindowWidth, kWindowHeight);
    frame_.show();
    while (!frame_.windowHandle() || !frame_.windowHandle()->isExposed()) QApplication::processEvents();
  }
  // The navigator belongs to the caller (it lives on main's stack): the frame
  // must not delete it with its children.
  ~ShellWindow() { context_.navigator.setParent(nullptr); }
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;

  // A new shell: only its search section is built.
  HomeShell* freshShell() {
    auto* shell = new HomeShell(context_);
    context_.navigator.setRoot(shell);
    paintNow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shell;
  }

  // A new shell with all five sections built up front.
  HomeShell* prebuiltShell() {
    QList<QWidget*> sections;
    for (const SectionFactory& build : homeSectionFactories(context_)) sections.append(build());
    auto* shell = new HomeShell(context_.settings, context_.navigator, sections,
                                [this] { return createBookmarksPage(context_); });
    context_.navigator.setRoot(shell);
    paintNow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shell;
  }

  // Lays out and paints what the window shows now, as the next frame would.
  void paintNow() {
    for (int pass = 0; pass < 3; ++pass) QApplication::sendPostedEvents();
    frame_.repaint();
  }

 private:
  QWidget frame_;
  ShellContext context_;
};

void BM_FirstVisit(benchmark::State& state, ShellWindow* window) {
  const int index = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    HomeShell* shell = window->freshShell();
    state.ResumeTiming();
    shell->setSelectedIndex(index);
    window->paintNow();
  }
}

void BM_FirstVisitPrebuilt(benchmark::State& state, ShellWindow* window) {
  const int index = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    HomeShell* shell = window->prebuiltShell();
    state.ResumeTiming();
    shell->setSelectedIndex(index);
    window->paintNow();
  }
}

void BM_Return(benchmark::State& state, ShellWindow* window) {
  const int index = int(state.range(0));
  HomeShell* shell = window->freshShell();
  shell->setSelectedIndex(index);
  window->paintNow();
  for (auto _ : state) {
    state.PauseTiming();
    shell->setSelectedIndex(index == 0 ? 1 : 0);
    window->paintNow();
    state.ResumeTiming();
    shell->setSelectedIndex(index);
    window->paintNow();
  }
}

std::unique_ptr<CatalogRepository> bundledCatalog() {
  QFile file(QStringLiteral(VELMORA_ASSETS_DIR "/catalog/orvane_books_catalog.json"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the bundled catalog");
  return std::make_unique<CatalogRepository>(CatalogData::fromJson(CatalogJson::parse(file.readAll().toStdString())));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setLayoutDirection(Qt::RightToLeft);
  const QString path = benchDatabasePath(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (path.isEmpty()) return 0;
  registerBundledFonts(QStringLiteral(VELMORA_ASSETS_DIR "/fonts"));
  UiTheme::apply(AppThemes::forMode(AppThemeMode::warmPaper));
  std::unique_ptr<OrvaneDatabase> database = OrvaneDatabase::openAtPath(path);
  std::unique_ptr<CatalogRepository> catalog = bundledCatalog();
  AppSettings settings;
  Navigator navigator;
  ShellWindow window(ShellContext{*database, settings, *catalog, navigator});

  for (int index = 1; index < 5; ++index) {
    benchmark::RegisterBenchmark("section/first_visit", BM_FirstVisit, &window)
        ->Arg(index)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
    benchmark::RegisterBenchmark("section/first_visit_prebuilt", BM_FirstVisitPrebuilt, &window)
        ->Arg(index)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
    benchmark::RegisterBenchmark("section/return", BM_Return, &window)
        ->Arg(index)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
