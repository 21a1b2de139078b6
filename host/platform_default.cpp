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
  // Two heaps: the UI thread's, and one that every other thread shares,
  // instead of one more for each thread that starts. The UI thread does not
  // wait for the others' allocations, and their leftovers are not kept apart.
  mallopt(M_ARENA_MAX, 2);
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
