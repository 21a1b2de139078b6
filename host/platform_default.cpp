#include "platform.h"

#include <QWidget>

#include "host_logic.h"

void platformStart() {}

void platformFinish() {}

std::vector<std::string> platformArguments(int argc, char** argv) { return appArguments(argc, argv); }

void platformPlaceWindow(QWidget* window, const QRect& logical) {
  // The window system scales logical pixels by the screen's DPI itself.
  window->move(logical.topLeft());
  window->resize(logical.size());
}

void platformApplyTitleBarTheme(QWidget*) {}

bool platformIsThemeChangeMessage(const QByteArray&, void*) { return false; }
