#pragma once

#include <QString>
#include <stdexcept>

class IsnadTreeDrawing;
struct IsnadTreePalette;

// A tree picture that could not be written; what() says which file and why,
// reason() what a user can do about it.
class IsnadTreeImageError : public std::runtime_error {
 public:
  enum class Reason { badName, notRegularFile, tooLarge, diskFull, notWritable, other };
  IsnadTreeImageError(const std::string& message, Reason reason) : std::runtime_error(message), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

// A PNG is held whole in memory while it is drawn and encoded: beyond these
// it would take gigabytes and minutes. SVG has no pixels and no such limit.
inline constexpr int kMaxPngSide = 16384;
inline constexpr qint64 kMaxPngPixels = qint64(64) * 1024 * 1024;

// Writes the picture of a tree (its legend above the whole canvas, drawn as
// the screen draws them) to `path`: SVG when the name ends in ".svg", PNG (one
// pixel per logical pixel) when it ends in ".png". The file appears only once
// it is complete; on failure no file is left behind and an existing one is
// kept. An existing target that is not a regular file (or a link to one) is
// refused.
void saveIsnadTreeImage(const IsnadTreeDrawing& drawing, const IsnadTreePalette& palette, const QString& path);

// Whether the name asks for a format saveIsnadTreeImage writes.
bool isIsnadTreeImagePath(const QString& path);

// The short Arabic message for a picture that could not be saved.
QString isnadTreeImageFailureText(IsnadTreeImageError::Reason reason);
