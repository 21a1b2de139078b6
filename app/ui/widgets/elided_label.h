#pragma once

#include <QWidget>

// One line of text that is cut with an ellipsis when it does not fit, drawn
// in the label's font and the palette's window-text colour.
class ElidedLabel : public QWidget {
  Q_OBJECT

 public:
  explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  // The text as it is drawn at the current width.
  QString shownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};
