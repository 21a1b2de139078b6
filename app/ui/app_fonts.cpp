#include "ui/app_fonts.h"

#include <QDir>
#include <QFontDatabase>

int registerBundledFonts(const QString& fontsDir) {
  int registered = 0;
  const QDir dir(fontsDir);
  for (const QString& name : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
    if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0) ++registered;
  }
  return registered;
}
