#include "ui/app_fonts.h"

#include <QDir>
#include <QFontDatabase>

int registerBundledFonts(const QString& fontsDir) {
  int registered = 0;
  // The system's fonts first: a bundled font registered after them takes the
  // place of a system font of the same family and style. Registered before,
  // it gave way to it: the system's copy of the icon font is a compressed web
  // font, unpacked at every start.
  (void)QFontDatabase::families();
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
