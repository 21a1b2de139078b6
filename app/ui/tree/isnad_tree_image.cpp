#include "ui/tree/isnad_tree_image.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

#include "ui/tree/isnad_tree_drawing.h"

namespace {

enum class ImageFormat { svg, png, unknown };

ImageFormat formatOf(const QString& path) {
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return ImageFormat::svg;
  if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return ImageFormat::png;
  return ImageFormat::unknown;
}

[[noreturn]] void fail(const QString& path, const QString& reason) {
  throw IsnadTreeImageError(("cannot write " + path + ": " + reason).toStdString());
}

QSize pixelSize(const IsnadTreeDrawing& drawing) {
  const QSizeF size = drawing.pictureSize();
  return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void writeSvg(const IsnadTreeDrawing& drawing, const IsnadTreePalette& palette, QSaveFile& file) {
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(pixelSize(drawing));
  svg.setViewBox(QRectF(QPointF(0, 0), drawing.pictureSize()));
  svg.setResolution(96);  // so that font pixel sizes come out as on screen
  svg.setTitle(QStringLiteral("شجرة السند"));
  QPainter painter(&svg);
  drawing.paintPicture(painter, palette);
}

bool writePng(const IsnadTreeDrawing& drawing, const IsnadTreePalette& palette, QSaveFile& file) {
  QImage image(pixelSize(drawing), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    drawing.paintPicture(painter, palette);
  }
  QImageWriter writer(&file, "png");
  return writer.write(image);
}

}  // namespace

bool isIsnadTreeImagePath(const QString& path) { return formatOf(path) != ImageFormat::unknown; }

void saveIsnadTreeImage(const IsnadTreeDrawing& drawing, const IsnadTreePalette& palette, const QString& path) {
  const ImageFormat format = formatOf(path);
  if (format == ImageFormat::unknown) fail(path, QStringLiteral("the name must end in .svg or .png"));
  QSaveFile file(path);  // writes beside the target and renames it into place on commit
  if (!file.open(QIODevice::WriteOnly)) fail(path, file.errorString());
  bool written = true;
  if (format == ImageFormat::svg) {
    writeSvg(drawing, palette, file);
  } else {
    written = writePng(drawing, palette, file);
  }
  if (!written || file.error() != QFileDevice::NoError) {
    const QString reason = file.errorString();
    file.cancelWriting();
    fail(path, reason);
  }
  if (!file.commit()) fail(path, file.errorString());
}
