#pragma once

#include <QLabel>

#include "ui/widgets/icons.h"

// Which theme colour a label is drawn in.
enum class TextRole { text, muted, primary };

// A plain-text, word-wrapping label in Amiri whose font and colour are
// re-read from the theme on every theme change.
QLabel* makeThemedLabel(const QString& text, qreal pixelSize, bool bold, TextRole role, QWidget* parent = nullptr);

// An icon of the icon font in a theme colour, repainted on theme changes.
QLabel* makeThemedIcon(IconGlyph glyph, int size, TextRole role, QWidget* parent = nullptr);
