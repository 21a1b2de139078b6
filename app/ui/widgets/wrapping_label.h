#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QVarLengthArray>
#include <optional>
#include <utility>

#include "ui/widgets/wrapped_paragraph.h"

// A plain-text, word-wrapping label. QLabel lays its text out afresh, and so
// shapes it again, for every size it is asked: five or more layouts for its
// size hints, one per width for heightForWidth(), one more to paint. A
// right-to-left text is shaped here once, into a WrappedParagraph that
// answers every width and paints; it measures as QLabel does. Any other text
// goes to QLabel, with the heights it measured remembered per width.
class WrappingLabel : public QLabel {
 public:
  explicit WrappingLabel(const QString& text = QString(), QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const WrappedParagraph* paragraph() const;  // null when QLabel draws the text
  QSize sizeForWidth(const WrappedParagraph& paragraph, int width) const;
  Qt::Alignment visualAlignment() const;
  int labelHeightForWidth(int width) const;

  mutable std::optional<WrappedParagraph> paragraph_;

  // What QLabel's height depends on besides the width; a change forgets the heights.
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
