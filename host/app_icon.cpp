#include "app_icon.h"

#include <QDir>

QIcon velmoraAppIcon() {
  QIcon icon;
  // The build renders the sizes into this resource folder, one file per size.
  const QDir sizes(QStringLiteral(":/velmora/icon"));
  for (const QString& file : sizes.entryList(QDir::Files)) icon.addFile(sizes.filePath(file));
  return icon;
}
