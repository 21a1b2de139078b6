#include "ui/widgets/wrapping_label.h"

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

int WrappingLabel::heightForWidth(int width) const {
  const Shape now{text(), font(), contentsMargins(), margin(), indent()};
  if (!(now == shape_)) {
    shape_ = now;
    heights_.clear();
  }
  for (const auto& [measured, height] : heights_) {
    if (measured == width) return height;
  }
  const int height = QLabel::heightForWidth(width);
  if (heights_.size() == 4) heights_.remove(0);  // a few widths are live at a time
  heights_.append({width, height});
  return height;
}
