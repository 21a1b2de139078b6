// From a settings change to the next painted frame of a view that listens to
// the settings, as every reading view does, with a real preferences file.
//
//   settings_bench [--prefs-dir=FOLDER]
//
// The preferences file goes into a temporary folder inside FOLDER (default:
// the current folder), so that it lives on the disk being measured: a write
// that waits for the disk shows up here only if the frame waits for it.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "core/app_settings.h"
#include "core/preferences_store.h"

namespace {

// A paragraph of reading text drawn at the settings' font size.
class ReadingView : public QWidget {
 public:
  explicit ReadingView(AppSettings& settings) : settings_(settings) {
    QObject::connect(&settings, &AppSettings::changed, this, [this] { update(); });
    resize(900, 600);
    show();
    while (!windowHandle() || !windowHandle()->isExposed()) QApplication::processEvents();
  }

  bool painted = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QFont font(QStringLiteral("Amiri"));
    font.setPixelSize(int(settings_.fontSize()));
    painter.setFont(font);
    painter.drawText(rect(), Qt::TextWordWrap,
                     QString::fromUtf16(u"إنما الأعمال بالنيات، وإنما لكل امرئ ما نوى، فمن كانت هجرته إلى "
                                        u"دنيا يصيبها أو إلى امرأة ينكحها فهجرته إلى ما هاجر إليه"));
    painted = true;
  }

 private:
  AppSettings& settings_;
};

QString prefsParent = QDir::currentPath();

// Runs `change` and the event loop until the view has painted once more.
template <typename Change>
void measureChangeToFrame(benchmark::State& state, AppSettings& settings, Change change) {
  ReadingView view(settings);
  for (auto _ : state) {
    view.painted = false;
    QElapsedTimer clock;
    clock.start();
    change();
    while (!view.painted) QApplication::processEvents();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
  }
}

std::unique_ptr<AppSettings> settingsIn(const QTemporaryDir& dir, int bookmarks) {
  auto prefs = PreferencesStore::open(dir.path());
  QStringList ids;
  for (int i = 0; i < bookmarks; ++i) ids.append(QString::number(1000100 + i * 100));
  prefs->setStringList(QStringLiteral("orvane_bookmarks"), ids);
  return AppSettings::load(prefs);
}

void BM_FontSizeChangeToFrame(benchmark::State& state) {
  QTemporaryDir dir(QDir(prefsParent).filePath(QStringLiteral("settings_bench-XXXXXX")));
  auto settings = settingsIn(dir, int(state.range(0)));
  bool up = true;
  measureChangeToFrame(state, *settings, [&] {
    up ? settings->increaseFont() : settings->decreaseFont();
    up = !up;
  });
}

void BM_BookmarkToggleToFrame(benchmark::State& state) {
  QTemporaryDir dir(QDir(prefsParent).filePath(QStringLiteral("settings_bench-XXXXXX")));
  auto settings = settingsIn(dir, int(state.range(0)));
  measureChangeToFrame(state, *settings, [&] { settings->toggleBookmark(7); });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--prefs-dir=", 12) == 0) prefsParent = QString::fromLocal8Bit(argv[i] + 12);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("settings/font_size_change_to_frame", BM_FontSizeChangeToFrame)
      ->Arg(20)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("settings/bookmark_toggle_to_frame", BM_BookmarkToggleToFrame)
      ->Arg(20)
      ->Arg(5000)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
