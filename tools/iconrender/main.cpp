// velmora-iconrender SVG OUT_DIR NAME SIZE...
// Renders the application icon into the icon theme's layout:
// OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for every size.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Prints the message to stderr with the tool's prefix and returns 1, so main can return it
// directly as a failing exit status.
int fail(const QString& message) {
  std::fprintf(stderr, "velmora-iconrender: %s\n", message.toUtf8().constData());
  return 1;
}

bool renderAt(QSvgRenderer& renderer, int size, const QString& file) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage's pixels are uninitialised, so clearing to transparent keeps areas the SVG leaves
  // empty see-through.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  renderer.render(&painter, QRectF(0, 0, size, size));
  painter.end();
  // Creates the size's directory first; if that fails, the image is not saved and false is
  // returned.
  return QDir().mkpath(QFileInfo(file).absolutePath()) && image.save(file, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return fail(QStringLiteral("usage: velmora-iconrender SVG OUT_DIR NAME SIZE..."));
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) return fail(QStringLiteral("cannot read the icon %1").arg(QString::fromLocal8Bit(argv[1])));
  const QString outDir = QString::fromLocal8Bit(argv[2]);
  const QString name = QString::fromLocal8Bit(argv[3]);
  for (int i = 4; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    // Rejects non-numbers and sizes outside 1 to 4096; earlier sizes stay written, because
    // processing stops at the first bad one.
    if (!ok || size < 1 || size > 4096) return fail(QStringLiteral("not a size: %1").arg(argv[i]));
    // Each arg fills the lowest remaining placeholder, so both %2 take the size: "icons", 48,
    // "app" gives icons/48x48/apps/app.png.
    const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(outDir).arg(size).arg(name);
    if (!renderAt(renderer, size, file)) return fail(QStringLiteral("cannot write %1").arg(file));
  }
  return 0;
}
