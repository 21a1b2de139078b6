#pragma once

#include <QWidget>

#include "ui/widgets/icons.h"

// One short text (13.5 px) in a fully rounded pill on a pale primary tint,
// with an optional small leading icon in the primary colour.
class InfoPill : public QWidget {
  Q_OBJECT

 public:
  explicit InfoPill(const QString& text, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const { return text_; }
  void setGlyph(IconGlyph glyph);
  // Overrides for pills that carry their own colour (invalid = theme default).
  void setColors(const QColor& fill, const QColor& foreground, const QColor& border = QColor());
  void setBold(bool bold);
  QColor fillColor() const { return fill_; }
  QColor foregroundColor() const { return foreground_; }
  QColor borderColor() const { return border_; }
  void setTextSize(qreal pixelSize);  // default 13.5
  // Lets the pill shrink below its text, which is then cut with an ellipsis.
  void setElidable(bool elidable);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool hasGlyph_ = false;
  IconGlyph glyph_ = IconGlyph::info;
  QColor fill_, foreground_, border_;
  bool bold_ = false;
  bool elidable_ = false;
  qreal textSize_ = 13.5;
};
