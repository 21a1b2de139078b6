#include "app_icon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

QIcon velmoraAppIcon(int largest) {
  QIcon icon;
  // The build renders the sizes into this resource folder, one PNG per size.
  const QDir sizes(QStringLiteral(":/velmora/icon"));
  for (const QString& file : sizes.entryList(QDir::Files)) {
    // Read as PNG by Qt's own reader: left to guess, it loads and asks every
    // image plugin first.
    QImageReader reader(sizes.filePath(file), "png");
    reader.setAutoDetectImageFormat(false);
    // Only the header is read for a size left out.
    if (reader.size().width() > largest) continue;
    if (const QImage picture = reader.read(); !picture.isNull()) icon.addPixmap(QPixmap::fromImage(picture));
  }
  return icon;
}
