#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

class QWidget;

// Steps only one platform needs. On Windows: the parent's console, COM, the
// command line as UTF-16, the window's physical placement by monitor DPI and
// the title bar that follows the system's light/dark setting. Elsewhere they
// do the plain thing.

// Before the QApplication exists, on the thread that will make it.
void platformStart();
// Once the QApplication exists: what needs it may go on beside the main thread,
// the registration of the fonts in bundledFontsDir with the application among it.
void platformApplicationStarted(const QString& bundledFontsDir);
// Before the app's first text is measured, and before the QApplication goes:
// waits for whatever platformStart() began beside the main thread.
void platformAwaitStartWork();
// Once that is awaited: how many bundled fonts were registered beside the
// main thread. None: the app registers them itself.
int platformBundledFontsRegistered();
// Once the placed window has its native window, well before it is shown: makes
// its drawing surface and readies it beside the main thread instead of a page
// at a time while the first picture is drawn.
void platformPrepareWindowSurface(QWidget* window);
// Before the window's first paint, and before it goes: ends that where it is.
void platformStopPreparingWindowSurface();
// After the event loop has ended.
void platformFinish();
// The command-line arguments for the app, without the program path, UTF-8.
std::vector<std::string> platformArguments(int argc, char** argv);
// Places the (still hidden) window at the logical rectangle.
void platformPlaceWindow(QWidget* window, const QRect& logical);
// Once the native window exists, and again when the system theme changes.
void platformApplyTitleBarTheme(QWidget* window);
// A native message for the window; true when it asked for the title bar
// theme to be applied again.
bool platformIsThemeChangeMessage(const QByteArray& eventType, void* message);
