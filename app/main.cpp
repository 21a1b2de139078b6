/*
 * Exported entry point the host calls to start the app. It builds the app paths from the host's
 * services, using its assets folder from version 2 and skipping font registration when a version 3
 * host says it has already done it. It then creates the root view and returns it. With
 * "--screenshots DIR" it also wires the tour to the root's ready and failed signals, so the run
 * ends with an exit code. Any exception is printed to stderr and yields a null widget.
 */
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "core/app_paths.h"
#include "host_api.h"
#include "orvane_app.h"
#include "ui/app_fonts.h"
#include "ui/screenshot_tour.h"

namespace {

QStringList argumentList(int argc, const char* const* argv) {
  QStringList args;
  // A null argv entry becomes an empty string.
  for (int i = 0; i < argc; ++i) args.append(QString::fromUtf8(argv[i] ? argv[i] : ""));
  return args;
}

// "--screenshots DIR": the folder the tour writes to, or empty.
QString screenshotDir(const QStringList& args) {
  // Only the first "--screenshots" counts. For {"app", "--screenshots", "out"}, at is 1 and 2 < 3,
  // so the result is "out". A trailing "--screenshots" with no folder gives an empty string and no
  // tour.
  const qsizetype at = args.indexOf(QStringLiteral("--screenshots"));
  return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// Once start-up has finished, renders the tour and ends the program with its result.
void runTourWhenReady(OrvaneApp* root, const QString& dir) {
  QObject::connect(root, &OrvaneApp::failed, root, [](const QString& failure) {
    std::fprintf(stderr, "Velmora: start-up failed: %s\n", failure.toUtf8().constData());
    QCoreApplication::exit(1);
  });
  QObject::connect(root, &OrvaneApp::ready, root, [root, dir] {
    // A zero-delay timer runs the tour from the event loop, after the call that emitted ready has
    // returned.
    QTimer::singleShot(0, root, [root, dir] {
      QString error;
      bool ok = false;
      try {
        // The tour can fail by returning false with a text, or by throwing. Both paths end in the
        // same message and exit code 1.
        ok = ScreenshotTour(*root->database(), root->settings(), *root->catalogRepository()).run(dir, &error);
      } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
      }
      if (!ok) std::fprintf(stderr, "Velmora: screenshots failed: %s\n", error.toUtf8().constData());
      QCoreApplication::exit(ok ? 0 : 1);
    });
  });
}

}  // namespace

extern "C" __attribute__((visibility("default"))) QWidget* velmora_app_main(
    int argc, const char* const* argv, const VelmoraHostServices* services) {
  try {
    // With no services or no program folder, paths are resolved from the current directory.
    const QString programDir = services && services->programDir ? QString::fromUtf8(services->programDir)
                                                                 : QDir::currentPath();
    AppPaths paths = AppPaths::standard(programDir);
    if (services && services->version >= 2 && services->assetsDir) paths.assetsDir = QString::fromUtf8(services->assetsDir);
    if (!services || services->version < 3 || services->bundledFontsRegistered == 0) {
      registerBundledFonts(QDir(paths.assetsDir).filePath(QStringLiteral("fonts")));
    }
    // The root has no parent; the caller owns it once it is returned.
    auto* root = new OrvaneApp(paths);
    if (const QString dir = screenshotDir(argumentList(argc, argv)); !dir.isEmpty()) runTourWhenReady(root, dir);
    return root;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Velmora: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Velmora: the app could not start\n");
  }
  // A null return tells the host that start-up failed; the reason is already on stderr.
  return nullptr;
}
