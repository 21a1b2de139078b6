#include "app_icon.h"

#include <QImage>
#include <QPixmap>

#include "app_icon_pixels.h"

QIcon velmoraAppIcon() {
  QIcon icon;
  // The pixels as the build drew them: nothing to decode while the program starts.
  for (int i = 0; i < kAppIconPixelsCount; ++i) {
    const AppIconPixels& picture = kAppIconPixels[i];
    const QImage image(picture.rgba, picture.size, picture.size, picture.size * 4,
                       QImage::Format_RGBA8888_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
