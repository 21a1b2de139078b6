#include "platform.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <QWidget>
#include <thread>

#include "host_logic.h"

namespace {

// Reading the font configuration (tens of XML files) is the largest single
// step before the first text can be measured, and nothing before that needs
// it: it runs beside the toolkit's own start-up instead of after it.
struct FontConfigReader {
  std::thread thread;
  void await() {
    if (thread.joinable()) thread.join();
  }
  ~FontConfigReader() { await(); }  // a start that fails early still ends cleanly
} fontConfigReader;

}  // namespace

void platformStart() {
  // One heap for every thread: the start-up threads hand what they free to
  // the UI thread's next allocations instead of each keeping an arena of its own.
  mallopt(M_ARENA_MAX, 1);
  fontConfigReader.thread = std::thread([] { FcInit(); });
}

void platformAwaitFonts() { fontConfigReader.await(); }

void platformFinish() {}

std::vector<std::string> platformArguments(int argc, char** argv) { return appArguments(argc, argv); }

void platformPlaceWindow(QWidget* window, const QRect& logical) {
  // The window system scales logical pixels by the screen's DPI itself.
  window->move(logical.topLeft());
  window->resize(logical.size());
}

void platformApplyTitleBarTheme(QWidget*) {}

bool platformIsThemeChangeMessage(const QByteArray&, void*) { return false; }
