#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <cstdio>
#include <memory>

#include "app_icon.h"
#include "host_api.h"
#include "host_logic.h"
#include "host_window.h"
#include "platform.h"

namespace {

int failStart(const QString& reason) {
  // One line, whatever the system library says.
  std::fprintf(stderr, "Velmora: %s\n", reason.simplified().toUtf8().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = platformArguments(argc, argv);
  if (wantsVersion(args)) {
    std::printf("%s\n", kVelmoraVersionLine);
    return 0;
  }
  platformStart();
  // The tour draws nothing on screen, so it needs no display either.
  if (wantsScreenshots(args) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QString programDir = QCoreApplication::applicationDirPath();
  const AppLayout layout = findAppLayout(programDir);
  platformApplicationStarted(QDir(layout.assetsDir).filePath(QStringLiteral("fonts")));
  // Whatever way main ends, the start-up work is awaited before the application goes.
  struct AwaitStartWorkOnExit {
    ~AwaitStartWorkOnExit() { platformAwaitStartWork(); }
  } awaitStartWorkOnExit;
  // These name the per-user data folder: <data>/Velmora/Velmora.
  QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
  QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0+1"));

  // Matches the desktop entry, so the window is the menu entry's and shows its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
  // The window system copies every size into the window's icon property at start-up.
  QApplication::setWindowIcon(velmoraAppIcon());

  // "app" becomes libapp.so here and app.dll on Windows.
  QLibrary library(layout.library);
  if (!library.load()) return failStart(QStringLiteral("cannot load the app library: ") + library.errorString());
  auto entry = reinterpret_cast<VelmoraEntryFn>(library.resolve(kVelmoraEntryName));
  if (!entry) return failStart(QStringLiteral("the app library has no entry point: ") + library.errorString());

  std::vector<const char*> entryArgs;
  for (const std::string& arg : args) entryArgs.push_back(arg.c_str());
  const QByteArray programDirUtf8 = programDir.toUtf8();
  const QByteArray assetsDirUtf8 = layout.assetsDir.toUtf8();
  int exitCode = 0;
  {
    HostWindow window;
    // Its surface is readied while the app builds its first page.
    if (!wantsScreenshots(args)) window.prepareSurface();
    platformAwaitStartWork();
    const VelmoraHostServices services{3, programDirUtf8.constData(), assetsDirUtf8.constData(),
                                       platformBundledFontsRegistered()};
    QWidget* root = entry(int(entryArgs.size()), entryArgs.data(), &services);
    if (!root) return failStart(QStringLiteral("the app returned no view"));
    window.setRoot(root);
    if (wantsScreenshots(args)) {
      // The tour renders off screen and ends the program itself.
      window.setAttribute(Qt::WA_DontShowOnScreen);
      window.show();
    } else {
      window.showAfterFirstPaint();
    }
    exitCode = application.exec();
  }  // the app's views go before its library
  platformFinish();
  return exitCode;
}
