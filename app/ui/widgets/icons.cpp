#include "ui/widgets/icons.h"

#include <QGuiApplication>
#include <QPainter>

QString Icons::fontFamily() { return QStringLiteral("Material Design Icons"); }

QString Icons::text(IconGlyph glyph) { return QString(QChar(char16_t(glyph))); }

QFont Icons::font(int size) {
  QFont f(fontFamily());
  f.setPixelSize(size);
  f.setStyleStrategy(QFont::NoFontMerging);  // a missing glyph must not become a letter
  return f;
}

QPixmap Icons::pixmap(IconGlyph glyph, const QColor& color, int size) {
  const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font(size));
  p.setPen(color);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text(glyph));
  return pm;
}

QIcon Icons::icon(IconGlyph glyph, const QColor& color, int size) {
  QIcon icon;
  icon.addPixmap(pixmap(glyph, color, size), QIcon::Normal);
  QColor disabled = color;
  disabled.setAlphaF(color.alphaF() * 0.38f);
  icon.addPixmap(pixmap(glyph, disabled, size), QIcon::Disabled);
  return icon;
}
