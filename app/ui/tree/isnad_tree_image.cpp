/*
 * Saves a tree drawing as SVG or PNG, chosen by the file name's suffix. saveIsnadTreeImage checks
 * in order that the suffix is known, that an existing target is a regular file and that the
 * picture fits the format's size limits. Only then does it write through QSaveFile, cancelling on
 * a write error and committing otherwise, so the target is replaced only by a complete file. Each
 * failure is thrown as IsnadTreeImageError with a message and a Reason sorted by reasonOf, and
 * isnadTreeImageFailureText maps that Reason to the message shown to the user.
 */
#include "ui/tree/isnad_tree_image.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>
#include <optional>

#include "core/durable_file.h"
#include "ui/tree/isnad_tree_drawing.h"

namespace {

using Reason = IsnadTreeImageError::Reason;

enum class ImageFormat { svg, png, unknown };

// Far beyond any tree; keeps the sizes well inside int.
constexpr double kMaxSvgSide = 1 << 24;

// Case does not matter: "Tree.PNG" is a PNG. Any other ending, ".svgz" included, is unknown.
ImageFormat formatOf(const QString& path) {
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return ImageFormat::svg;
  if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return ImageFormat::png;
  return ImageFormat::unknown;
}

[[noreturn]] void fail(const QString& path, const QString& reason, Reason kind) {
  // The message reads "cannot write <path>: <reason>".
  throw IsnadTreeImageError(("cannot write " + path + ": " + reason).toStdString(), kind);
}

// The canvas in whole pixels, or absent when the format cannot hold it.
std::optional<QSize> pixelSize(const IsnadTreeDrawing& drawing, ImageFormat format) {
  const QSizeF size = drawing.pictureSize();
  // Rounds up so a fractional edge is not cut off: a width of 1000.2 becomes 1001.
  const double width = std::ceil(size.width());
  const double height = std::ceil(size.height());
  const double maxSide = format == ImageFormat::png ? kMaxPngSide : kMaxSvgSide;
  // Written as a negated test so a NaN side also fails.
  if (!(width >= 0 && width <= maxSide && height >= 0 && height <= maxSide)) return std::nullopt;
  // PNG is also limited by area: 10000 × 10000 is 100 million pixels, above the 67,108,864
  // allowed, even though each side is within 16384.
  if (format == ImageFormat::png && width * height > double(kMaxPngPixels)) return std::nullopt;
  return QSize(int(width), int(height));
}

void checkSize(const IsnadTreeDrawing& drawing, ImageFormat format, const QString& path) {
  // Returns only when the picture fits. Both branches below throw.
  if (pixelSize(drawing, format)) return;
  const QSizeF size = drawing.pictureSize();
  const QString measure = QStringLiteral("%1 x %2 px").arg(size.width(), 0, 'f', 0).arg(size.height(), 0, 'f', 0);
  if (format == ImageFormat::png) {
    fail(path,
         QStringLiteral("the picture is too large for a PNG (%1; at most %2 px a side and %3 million pixels); save it as SVG")
             .arg(measure)
             .arg(kMaxPngSide)
             .arg(kMaxPngPixels / (1024 * 1024)),
         Reason::tooLarge);
  }
  fail(path, QStringLiteral("the picture is too large (%1)").arg(measure), Reason::tooLarge);
}

void writeSvg(const IsnadTreeDrawing& drawing, const IsnadTreePalette& palette, QSaveFile& file) {
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  // checkSize has already passed for this format, so the optional holds a size.
  svg.setSize(*pixelSize(drawing, ImageFormat::svg));
  // The view box is in canvas units, matching the size in pixels one to one.
  svg.setViewBox(QRectF(QPointF(0, 0), drawing.pictureSize()));
  svg.setResolution(96);  // so that font pixel sizes come out as on screen
  svg.setTitle(QStringLiteral("شجرة السند"));
  // The painter ends when it goes out of scope, before the caller checks the file's error state.
  QPainter painter(&svg);
  drawing.paintPicture(painter, palette);
}

bool writePng(const IsnadTreeDrawing& drawing, const IsnadTreePalette& palette, QSaveFile& file) {
  QImage image(*pixelSize(drawing, ImageFormat::png), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return false;  // no memory for it
  // Anything paintPicture leaves unpainted stays transparent.
  image.fill(Qt::transparent);
  {
    // The painter is scoped so it is finished with the image before encoding starts.
    QPainter painter(&image);
    drawing.paintPicture(painter, palette);
  }
  QImageWriter writer(&file, "png");
  return writer.write(image);
}

Reason reasonOf(const QSaveFile& file, const QString& path) {
  // A resource error counts as a full disk. Otherwise a read-only target, a missing folder or a
  // read-only folder counts as not writable.
  if (file.error() == QFileDevice::ResourceError) return Reason::diskFull;
  const QFileInfo target(path);
  const QFileInfo folder(target.absolutePath());
  if ((target.exists() && !target.isWritable()) || !folder.exists() || !folder.isWritable()) return Reason::notWritable;
  return Reason::other;
}

}  // namespace

bool isIsnadTreeImagePath(const QString& path) { return formatOf(path) != ImageFormat::unknown; }

void saveIsnadTreeImage(const IsnadTreeDrawing& drawing, const IsnadTreePalette& palette, const QString& path) {
  const ImageFormat format = formatOf(path);
  if (format == ImageFormat::unknown) fail(path, QStringLiteral("the name must end in .svg or .png"), Reason::badName);
  if (nonRegularTargetReason(path)) {
    fail(path, QStringLiteral("not a regular file; it was left as it is"), Reason::notRegularFile);
  }
  // The size is checked before opening, so a picture that would be refused never creates a
  // temporary file.
  checkSize(drawing, format, path);
  QSaveFile file(path);  // writes beside the target and renames it into place on commit
  if (!file.open(QIODevice::WriteOnly)) fail(path, file.errorString(), reasonOf(file, path));
  bool written = true;
  if (format == ImageFormat::svg) {
    writeSvg(drawing, palette, file);
  } else {
    written = writePng(drawing, palette, file);
  }
  // For SVG, `written` stays true and only the file's error state decides.
  if (!written || file.error() != QFileDevice::NoError) {
    const QString reason = file.errorString();
    // The reason text and kind are read before cancelWriting discards the temporary file.
    const Reason kind = reasonOf(file, path);
    file.cancelWriting();
    fail(path, reason, kind);
  }
  // A failed commit leaves the target as it was.
  if (!file.commit()) fail(path, file.errorString(), reasonOf(file, path));
}

QString isnadTreeImageFailureText(IsnadTreeImageError::Reason reason) {
  switch (reason) {
    case Reason::notRegularFile:
      return QStringLiteral("تعذّر حفظ الصورة: الاسم المختار ليس ملفاً عادياً. اختر اسماً آخر.");
    case Reason::tooLarge:
      return QStringLiteral("الشجرة أكبر من أن تُحفظ صورة PNG. احفظها بصيغة SVG.");
    case Reason::diskFull:
      return QStringLiteral("تعذّر حفظ الصورة: القرص ممتلئ.");
    case Reason::notWritable:
      return QStringLiteral("تعذّر حفظ الصورة في هذا الموضع. اختر مجلداً يمكن الكتابة فيه.");
    case Reason::badName:
    // These two have no specific advice and get the general message below.
    case Reason::other:
      break;
  }
  return QStringLiteral("تعذّر حفظ الصورة.");
}
