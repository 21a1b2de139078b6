#include "app_icon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

QList<QImage> velmoraAppIconPictures(int largest) {
  QList<QImage> pictures;
  // The build renders the sizes into this resource folder, one file per size.
  const QDir sizes(QStringLiteral(":/velmora/icon"));
  for (const QString& file : sizes.entryList(QDir::Files)) {
    QImageReader reader(sizes.filePath(file));
    // Only the header is read for a size left out.
    if (reader.size().width() > largest) continue;
    if (QImage picture = reader.read(); !picture.isNull()) pictures.append(picture);
  }
  return pictures;
}

QIcon velmoraAppIcon(const QList<QImage>& pictures) {
  QIcon icon;
  for (const QImage& picture : pictures) icon.addPixmap(QPixmap::fromImage(picture));
  return icon;
}
