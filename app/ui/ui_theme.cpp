/*
 * Holds the app's one theme: a singleton keeps the AppTheme and the QColor Colors derived from it.
 * apply() replaces both, installs AppStyle once, sets the application font, palette and tooltip
 * palette and font, then emits changed(), which onChanged() subscribers hear. Until apply() first
 * runs, colors() serve a built-in fallback theme. font() builds fonts sized in logical pixels in
 * the current theme's family.
 */
#include "ui/ui_theme.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QToolTip>

#include "ui/app_style.h"

namespace {

QPalette paletteFor(const UiTheme::Colors& c) {
  QPalette p;
  const QColor disabledText = UiTheme::withAlpha(c.text, 0.38);
  p.setColor(QPalette::Window, c.background);
  p.setColor(QPalette::WindowText, c.text);
  p.setColor(QPalette::Base, c.surface);
  p.setColor(QPalette::AlternateBase, c.raisedSurface);
  p.setColor(QPalette::Text, c.text);
  p.setColor(QPalette::Button, c.surface);
  p.setColor(QPalette::ButtonText, c.text);
  p.setColor(QPalette::BrightText, c.error);
  p.setColor(QPalette::Highlight, c.primary);
  p.setColor(QPalette::HighlightedText, c.onPrimary);
  // Tooltips are inverted: text colour behind, background colour for their text.
  p.setColor(QPalette::ToolTipBase, c.text);
  p.setColor(QPalette::ToolTipText, c.background);
  p.setColor(QPalette::PlaceholderText, c.mutedText);
  p.setColor(QPalette::Link, c.primary);
  p.setColor(QPalette::LinkVisited, c.primary);
  p.setColor(QPalette::Light, c.surface.lighter(110));
  p.setColor(QPalette::Midlight, c.raisedSurface);
  p.setColor(QPalette::Mid, c.lines);
  p.setColor(QPalette::Dark, c.lines.darker(130));
  p.setColor(QPalette::Shadow, QColor(0, 0, 0, 60));
  // Disabled text in all three text roles is the text colour at 38 % opacity.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, disabledText);
  }
  return p;
}

UiTheme::Colors themeColors(const AppTheme& t) {
  UiTheme::Colors c;
  c.text = UiTheme::argb(t.text);
  c.lines = UiTheme::argb(t.lines);
  c.primary = UiTheme::argb(t.primary);
  c.background = UiTheme::argb(t.background);
  c.accent = UiTheme::argb(t.accent);
  c.surface = UiTheme::argb(t.surface);
  c.raisedSurface = UiTheme::argb(t.raisedSurface);
  c.onPrimary = UiTheme::argb(t.onPrimary);
  c.onAccent = UiTheme::argb(t.onAccent);
  c.error = UiTheme::argb(t.error);
  c.onError = UiTheme::argb(t.onError);
  // withAlpha multiplies the existing alpha, so an opaque text colour gives 0.70 here.
  c.mutedText = UiTheme::withAlpha(c.text, 0.70);
  c.primaryTint = UiTheme::withAlpha(c.primary, 0.12);
  c.hoverOverlay = UiTheme::withAlpha(c.text, 0.05);
  c.pressOverlay = UiTheme::withAlpha(c.text, 0.10);
  c.dark = t.dark;
  return c;
}

bool sameTheme(const AppTheme& a, const AppTheme& b) {
  // apply() uses this to return early when the same theme arrives again.
  return a.mode == b.mode && a.dark == b.dark && a.text == b.text && a.lines == b.lines &&
         a.primary == b.primary && a.background == b.background && a.accent == b.accent &&
         a.surface == b.surface && a.raisedSurface == b.raisedSurface && a.fontFamily == b.fontFamily;
}

// The palette before any theme is applied, from the built-in warm paper values,
// so widgets built before start-up finishes still paint sensibly.
AppTheme fallbackTheme() {
  AppTheme t;
  t.text = 0xFF1F1A14;
  t.lines = 0xFFDFD5C5;
  t.primary = 0xFF1B5E4A;
  t.background = 0xFFFAF6EE;
  t.accent = 0xFFB68D40;
  t.surface = 0xFFFFFDF8;
  t.raisedSurface = 0xFFF3ECE0;
  t.onPrimary = 0xFFFFFFFF;
  t.onAccent = 0xFFFFFFFF;
  t.error = 0xFFB91C1C;
  t.onError = 0xFFFFFFFF;
  return t;
}

}  // namespace

UiTheme::UiTheme() : theme_(fallbackTheme()), colors_(themeColors(theme_)) {}

UiTheme& UiTheme::instance() {
  static UiTheme* theme = new UiTheme();  // lives as long as the process
  return *theme;
}

void UiTheme::apply(const AppTheme& theme) {
  UiTheme& self = instance();
  // The first call always goes through, even with a theme equal to the fallback, so the palette
  // and style are installed at least once.
  if (self.applied_ && sameTheme(self.theme_, theme)) return;
  self.applied_ = true;
  self.theme_ = theme;
  self.colors_ = themeColors(theme);
  // Without a QApplication only the stored theme and colours change, and changed() is still
  // emitted.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // Scroll bars and tooltips come from the style, which reads the colours
    // when it paints: a new theme needs only the new palette.
    if (!qobject_cast<AppStyle*>(app->style())) app->setStyle(new AppStyle());
    QApplication::setFont(font(16));
    const QPalette palette = paletteFor(self.colors_);
    QApplication::setPalette(palette);
    QToolTip::setPalette(palette);
    QToolTip::setFont(font(13));
  }
  emit self.changed();
}

const AppTheme& UiTheme::current() { return instance().theme_; }

const UiTheme::Colors& UiTheme::colors() { return instance().colors_; }

UiTheme::Colors UiTheme::colorsFor(const AppTheme& theme) { return themeColors(theme); }

QFont UiTheme::font(qreal pixelSize, bool bold) {
  QFont f(current().fontFamily);
  // Sizes below 1 are raised to 1.
  const qreal size = qMax<qreal>(1, pixelSize);
  // Whole sizes set the pixel size directly; 11.5 at 96 dpi becomes 11.5 * 72 / 96 = 8.625 points,
  // and 96 is assumed when there is no screen.
  if (size == qFloor(size)) {
    f.setPixelSize(int(size));
  } else {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
    f.setPointSizeF(size * 72 / dpi);
  }
  f.setBold(bold);
  // The outlines as drawn: the joined Arabic letters keep the font's own
  // shapes, and no glyph waits for the auto-hinter, which was a large part of
  // the work before the first screen.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void UiTheme::onChanged(QObject* receiver, std::function<void()> onChange) {
  // With receiver as the context, Qt drops the connection when receiver is destroyed.
  QObject::connect(&instance(), &UiTheme::changed, receiver, std::move(onChange));
}

QColor UiTheme::withAlpha(const QColor& color, qreal opacity) {
  QColor c = color;
  // A colour already at alpha 0.5 given opacity 0.38 ends at 0.19.
  c.setAlphaF(float(color.alphaF() * opacity));
  return c;
}
