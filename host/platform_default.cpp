#include "platform.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QFontDatabase>
#include <QImage>
#include <QWidget>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host_logic.h"

namespace {

// Reading the font configuration (tens of XML files), then the list of the
// system's fonts, are the largest steps before the first text can be
// measured, and nothing before that needs them: they run beside the toolkit's
// start-up and the loading of the app instead of before the first text.
class FontWarmUp {
 public:
  void start() {
    thread_ = std::thread([this] { run(); });
  }
  void applicationStarted() { advance(Stage::applicationStarted); }
  void await() {
    advance(Stage::abandoned);  // no application by now: the font list is left to the app
    if (thread_.joinable()) thread_.join();
  }
  ~FontWarmUp() { await(); }  // a start that fails early still ends cleanly

 private:
  enum class Stage { waiting, applicationStarted, abandoned };

  void run() {
    FcInit();
    std::unique_lock lock(mutex_);
    advanced_.wait(lock, [this] { return stage_ != Stage::waiting; });
    if (stage_ != Stage::applicationStarted) return;
    lock.unlock();
    // The font database needs the application; its functions are thread-safe.
    (void)QFontDatabase::families();
  }

  void advance(Stage stage) {
    {
      const std::lock_guard lock(mutex_);
      if (stage_ != Stage::waiting) return;
      stage_ = stage;
    }
    advanced_.notify_one();
  }

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable advanced_;
  Stage stage_ = Stage::waiting;
} fontWarmUp;

}  // namespace

void platformStart() {
  // One heap for every thread. The threads beside the UI thread (fonts, the
  // database) allocate for a moment at start-up; what they free is then
  // reused by the UI thread instead of staying resident in a heap of their
  // own (0.4 MB at idle). Their allocations overlap the UI thread's little.
  mallopt(M_ARENA_MAX, 1);
  fontWarmUp.start();
}

void platformApplicationStarted() { fontWarmUp.applicationStarted(); }

void platformAwaitFonts() { fontWarmUp.await(); }

void platformFinish() {}

std::vector<std::string> platformArguments(int argc, char** argv) { return appArguments(argc, argv); }

void platformPlaceWindow(QWidget* window, const QRect& logical) {
  // The window system scales logical pixels by the screen's DPI itself.
  window->move(logical.topLeft());
  window->resize(logical.size());
}

void platformPrepareWindowSurface(QWidget* window) {
  QBackingStore* store = window->backingStore();
  if (!store) return;
  // The size the first paint would give it, so that paint keeps this surface.
  store->resize(window->size());
  const QPaintDevice* device = store->paintDevice();
  if (!device || device->devType() != QInternal::Image) return;
  // A new surface is mapped a page at a time as the first paint fills it: a
  // fault for each of its ~900 pages, slow on a virtual machine. One call maps
  // them all. A kernel older than 5.14 refuses the advice and the paint maps
  // the pages as before.
  const auto* image = static_cast<const QImage*>(device);
  const auto pageSize = quintptr(sysconf(_SC_PAGESIZE));
  const auto begin = quintptr(image->constBits()) & ~(pageSize - 1);
  const auto end = quintptr(image->constBits()) + quintptr(image->sizeInBytes());
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

void platformApplyTitleBarTheme(QWidget*) {}

bool platformIsThemeChangeMessage(const QByteArray&, void*) { return false; }
