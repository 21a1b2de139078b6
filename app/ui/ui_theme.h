#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <functional>

#include "core/theme.h"

// The theme in force for the whole app. apply() sets the application palette,
// style sheet and default font, then emits changed(); the design kit paints
// from colors() and repaints on changed(), so a switch takes effect at once.
class UiTheme : public QObject {
  Q_OBJECT

 public:
  // The QColor form of the theme's roles plus the tints every screen shares.
  struct Colors {
    QColor text, lines, primary, background, accent, surface, raisedSurface;
    QColor onPrimary, onAccent, error, onError;
    QColor mutedText;     // secondary text: the text colour at 70 % opacity
    QColor primaryTint;   // pale primary for pills, selected chips, icon squares (12 %)
    QColor hoverOverlay;  // drawn over a card or button under the mouse
    QColor pressOverlay;  // drawn over a card or button while pressed
    bool dark = false;
  };

  static UiTheme& instance();

  // Applies the theme to the running QApplication (palette, style sheet,
  // Amiri as the default family) and notifies. Cheap when nothing changed.
  static void apply(const AppTheme& theme);
  static const AppTheme& current();
  static const Colors& colors();
  // The colours of any theme, applied or not (a picture drawn in another theme).
  static Colors colorsFor(const AppTheme& theme);

  // "Amiri" (or the theme's family) at a size in logical pixels. Fractional
  // sizes stay fractional: QFont's pixel sizes are whole, so those are given
  // as the point size that is exactly that many pixels on the screen.
  static QFont font(qreal pixelSize, bool bold = false);

  // Runs onChange whenever the theme changes, for as long as receiver lives.
  static void onChanged(QObject* receiver, std::function<void()> onChange);

  static QColor argb(uint32_t value) { return QColor::fromRgba(value); }
  static QColor withAlpha(const QColor& color, qreal opacity);

 signals:
  void changed();

 private:
  UiTheme();
  AppTheme theme_;
  Colors colors_;
  bool applied_ = false;
};
