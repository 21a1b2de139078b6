#include "ui/app_fonts.h"

#include <QDir>
#include <QFontDatabase>

int registerBundledFonts(const QString& fontsDir) {
  int registered = 0;
  const QDir dir(fontsDir);
  // Suffixes compared by hand: name filters would compile wildcard patterns,
  // loading the regular expression library for this alone.
  for (const QString& name : dir.entryList(QDir::Files)) {
    if (!name.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
        !name.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive)) {
      continue;
    }
    if (QFontDatabase::addApplicationFont(dir.filePath(name)) >= 0) ++registered;
  }
  return registered;
}
