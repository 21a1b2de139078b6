#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QVarLengthArray>
#include <utility>

// A plain-text, word-wrapping label that remembers the heights it has
// measured. QLabel lays its text out afresh for every heightForWidth(), and
// the layouts above it ask several times per pass for the same widths; each
// answer shapes the whole paragraph again.
class WrappingLabel : public QLabel {
 public:
  explicit WrappingLabel(const QString& text = QString(), QWidget* parent = nullptr);

  int heightForWidth(int width) const override;

 private:
  // What the height depends on besides the width; a change forgets the heights.
  struct Shape {
    QString text;
    QFont font;
    QMargins contents;
    int margin = 0;
    int indent = 0;
    bool operator==(const Shape&) const = default;
  };
  mutable Shape shape_;
  mutable QVarLengthArray<std::pair<int, int>, 4> heights_;  // width, height
};
