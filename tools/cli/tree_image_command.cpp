#include "tree_image_command.h"

#include <QDir>
#include <QGuiApplication>
#include <memory>

#include "core/theme.h"
#include "data/orvane_db.h"
#include "ui/app_fonts.h"
#include "ui/tree/isnad_tree_drawing.h"
#include "ui/tree/isnad_tree_image.h"
#include "ui/ui_theme.h"

namespace {

AppThemeMode themeOf(const CliArguments& arguments) {
  const QString name = arguments.values.value("--theme", "warmPaper");
  if (name == QLatin1String("warmPaper")) return AppThemeMode::warmPaper;
  if (name == QLatin1String("light")) return AppThemeMode::light;
  if (name == QLatin1String("dark")) return AppThemeMode::dark;
  throw CliError("--theme must be warmPaper, light or dark, got \"" + shownArgument(name) + "\"");
}

// Fonts and text shaping need a GUI application; the tool never opens a
// window, so it asks for the offscreen platform unless one was chosen.
std::unique_ptr<QGuiApplication> startDrawing() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's own start-up remarks (no runtime directory...) are not the tool's
  // output: a failure stays the one line the tool writes.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static int argc = 1;
  static char name[] = "velmora-cli";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  registerBundledFonts(QDir(QCoreApplication::applicationDirPath()).filePath("data/assets/fonts"));
  return app;
}

}  // namespace

void runTreeImageCommand(const CliArguments& arguments, OrvaneDatabase* database, std::ostream& out) {
  const qint64 id = parseId("HADITH_ID", arguments.texts[0]);
  if (!arguments.values.contains("--out")) throw CliUsageError("tree-image needs --out FILE.svg|FILE.png");
  const QString path = arguments.values.value("--out");
  if (!isIsnadTreeImagePath(path)) throw CliError("--out must name a .svg or .png file, got \"" + shownArgument(path) + "\"");
  const AppThemeMode mode = themeOf(arguments);
  const std::optional<IsnadTree> tree = database->getIsnadTree(id);
  if (!tree) throw CliError("no isnad tree for hadith " + std::to_string(id));

  const std::unique_ptr<QGuiApplication> app = startDrawing();
  const IsnadTreeDrawing drawing(*tree);
  saveIsnadTreeImage(drawing, IsnadTreePalette::fromColors(UiTheme::colorsFor(AppThemes::forMode(mode))), path);
  const QSizeF size = drawing.canvasSize();
  out << path.toStdString() << ' ' << size.width() << 'x' << size.height() << '\n';
}
