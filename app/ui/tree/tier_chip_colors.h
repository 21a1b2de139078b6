#pragma once

#include <QColor>

// The colours of a tier's name on its pale chip, the same on every screen.
// The light themes use the tier's colour itself. In the dark theme the darker
// tier colours would sink into the chip, so the text (and its tint) is made
// lighter, in the same hue, just far enough to read at 4.5 : 1.
struct TierChipColors {
  QColor text;
  QColor fill;

  static TierChipColors of(const QColor& tierColor, const QColor& surface, bool dark);
};
