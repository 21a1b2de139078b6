/*
 * Builds labels and icons whose font and colour are read from the current theme and applied again
 * each time the theme changes.
 */
#include "ui/screens/themed_label.h"

#include "ui/ui_theme.h"
#include "ui/widgets/wrapping_label.h"

namespace {

QColor colorOf(TextRole role) {
  const auto& c = UiTheme::colors();
  switch (role) {
    case TextRole::muted:
      return c.mutedText;
    case TextRole::primary:
      return c.primary;
    case TextRole::text:
      break;
  }
  // TextRole::text, and any value not listed above, use the normal text colour.
  return c.text;
}

}  // namespace

QLabel* makeThemedLabel(const QString& text, qreal pixelSize, bool bold, TextRole role, QWidget* parent) {
  auto* label = new WrappingLabel(text, parent);
  const auto apply = [label, pixelSize, bold, role] {
    label->setFont(UiTheme::font(pixelSize, bold));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colorOf(role));
    label->setPalette(pal);
  };
  apply();
  // The same lambda runs on every theme change, so the label picks up that theme's font and
  // colour.
  UiTheme::onChanged(label, apply);
  return label;
}

QLabel* makeThemedIcon(IconGlyph glyph, int size, TextRole role, QWidget* parent) {
  auto* label = new QLabel(parent);
  const auto apply = [label, glyph, size, role] { label->setPixmap(Icons::pixmap(glyph, colorOf(role), size)); };
  apply();
  UiTheme::onChanged(label, apply);
  return label;
}
