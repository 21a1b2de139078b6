#include "app_icon.h"

#include <QDir>
#include <QImageReader>

QIcon velmoraAppIcon(int largest) {
  QIcon icon;
  // The build renders the sizes into this resource folder, one file per size.
  const QDir sizes(QStringLiteral(":/velmora/icon"));
  for (const QString& file : sizes.entryList(QDir::Files)) {
    // Each picture is decoded as it is added, so a size left out costs nothing.
    if (QImageReader(sizes.filePath(file)).size().width() > largest) continue;
    icon.addFile(sizes.filePath(file));
  }
  return icon;
}
