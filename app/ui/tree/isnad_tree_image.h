#pragma once

#include <QString>
#include <stdexcept>

class IsnadTreeDrawing;
struct IsnadTreePalette;

// A tree picture that could not be written; what() says which file and why.
class IsnadTreeImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the picture of a tree (its legend above the whole canvas, drawn as
// the screen draws them) to `path`: SVG when the name ends in ".svg", PNG (one
// pixel per logical pixel) when it ends in ".png". The file appears only once it is complete; on
// failure no file is left behind and an existing one is kept.
void saveIsnadTreeImage(const IsnadTreeDrawing& drawing, const IsnadTreePalette& palette, const QString& path);

// Whether the name asks for a format saveIsnadTreeImage writes.
bool isIsnadTreeImagePath(const QString& path);
