#include "platform.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QBackingStore>
#include <QDBusConnection>
#include <QImage>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host_logic.h"
#include "ui/app_fonts.h"

namespace {

// Reading the font configuration (tens of XML files), then the list of the
// system's fonts, then registering the bundled fonts, are the largest steps
// before the first text can be measured, and nothing before that needs them:
// they run beside the toolkit's start-up and the loading of the app instead
// of before the first text.
class FontWarmUp {
 public:
  void start() {
    thread_ = std::thread([this] { run(); });
  }
  void applicationStarted(const QString& bundledFontsDir) {
    {
      const std::lock_guard lock(mutex_);
      bundledFontsDir_ = bundledFontsDir;
    }
    advance(Stage::applicationStarted);
  }
  void await() {
    advance(Stage::abandoned);  // no application by now: the fonts are left to the app
    if (thread_.joinable()) thread_.join();
  }
  int bundledFontsRegistered() const { return registered_; }  // once awaited
  ~FontWarmUp() { await(); }  // a start that fails early still ends cleanly

 private:
  enum class Stage { waiting, applicationStarted, abandoned };

  void run() {
    FcInit();
    std::unique_lock lock(mutex_);
    advanced_.wait(lock, [this] { return stage_ != Stage::waiting; });
    if (stage_ != Stage::applicationStarted) return;
    const QString fontsDir = bundledFontsDir_;
    lock.unlock();
    // The font database needs the application; its functions are thread-safe.
    if (!fontsDir.isEmpty()) registered_ = registerBundledFonts(fontsDir);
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
  QString bundledFontsDir_;
  int registered_ = 0;
} fontWarmUp;

// Connects to the desktop's message bus. The accessibility bridge needs the
// connection for the first text a label shows, and waits for it on the main
// thread: without a bus in the environment, libdbus starts a helper process to
// look for one, ~6 ms here. Begun before the QApplication, while the process
// is still small to copy for that helper, it is done before the bridge asks.
class SessionBusWarmUp {
 public:
  void start() {
    // The toolkit takes the first thread that uses it for its main thread:
    // that must be this one, not the helper below.
    (void)QThread::currentThread();
    thread_ = std::thread([] { (void)QDBusConnection::sessionBus(); });
  }
  void await() {
    if (thread_.joinable()) thread_.join();
  }
  ~SessionBusWarmUp() { await(); }

 private:
  std::thread thread_;
} sessionBusWarmUp;

// Maps the window's drawing surface and touches its pages, so that the first
// paint finds them ready. A new page costs a fault at its first touch, slow on
// a virtual machine (~12 µs; ~5 µs even when mapped in bulk): ~900 of them for
// a 1280×720 window. Another thread takes that cost in the time the others
// leave it, and stops where it is when the paint begins: the paint maps the
// rest itself.
class SurfaceWarmUp {
 public:
  void start(uchar* begin, uchar* end) {
    stop();
    stopping_ = false;
    thread_ = std::thread([this, begin, end] { warm(begin, end); });
  }
  void stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
  }
  ~SurfaceWarmUp() { stop(); }

 private:
  void warm(uchar* begin, uchar* end) const {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    const auto pageSize = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t stepSize = 16 * pageSize;  // a stop waits for one step at most
    auto* page = reinterpret_cast<uchar*>(quintptr(begin) & ~quintptr(pageSize - 1));
    while (page < end && !stopping_.load(std::memory_order_relaxed)) {
      uchar* const stepEnd = page + std::min(stepSize, std::size_t(end - page));
      // A kernel older than 5.14 refuses the advice; the reads below map the pages then.
      madvise(page, std::size_t(stepEnd - page), MADV_POPULATE_WRITE);
      // A read, not a write: it readies the page for the paint's writes as well.
      for (; page < stepEnd; page += pageSize) (void)__atomic_load_n(std::max(page, begin), __ATOMIC_RELAXED);
    }
  }

  std::thread thread_;
  std::atomic<bool> stopping_ = false;
} surfaceWarmUp;

}  // namespace

void platformStart() {
  // One heap for every thread. The threads beside the UI thread (fonts, the
  // database) allocate for a moment at start-up; what they free is then
  // reused by the UI thread instead of staying resident in a heap of their
  // own (0.4 MB at idle). Their allocations overlap the UI thread's little.
  mallopt(M_ARENA_MAX, 1);
  sessionBusWarmUp.start();
  fontWarmUp.start();
}

void platformApplicationStarted(const QString& bundledFontsDir) { fontWarmUp.applicationStarted(bundledFontsDir); }

void platformAwaitStartWork() {
  fontWarmUp.await();
  sessionBusWarmUp.await();
}

int platformBundledFontsRegistered() { return fontWarmUp.bundledFontsRegistered(); }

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
  // constBits(): bits() could detach the surface's image from its memory.
  const auto* image = static_cast<const QImage*>(device);
  auto* bits = const_cast<uchar*>(image->constBits());
  surfaceWarmUp.start(bits, bits + image->sizeInBytes());
}

void platformStopPreparingWindowSurface() { surfaceWarmUp.stop(); }

void platformApplyTitleBarTheme(QWidget*) {}

bool platformIsThemeChangeMessage(const QByteArray&, void*) { return false; }
