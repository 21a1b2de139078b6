#pragma once

#include <QAbstractButton>

#include "ui/widgets/icons.h"
#include "ui/widgets/shaped_line.h"

// A compact labelled button with a 1-px lines border, label in Amiri 15.
// ChoiceChip is checkable and shows its selected state (tinted fill and a
// check mark); ActionChip runs an action on click, optionally with an icon.
class Chip : public QAbstractButton {
  Q_OBJECT

 public:
  explicit Chip(const QString& text, QWidget* parent = nullptr);

  void setGlyph(IconGlyph glyph);  // leading icon, drawn in the primary colour
  void setLabelStyle(qreal pixelSize, bool bold);  // default 15, regular
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hasGlyph_ = false;
  IconGlyph glyph_ = IconGlyph::check;
  bool hovered_ = false;
  qreal labelSize_ = 15;
  bool labelBold_ = false;
  // The label shaped once for its text and font.
  const ShapedLine& shapedLabel() const;
  mutable QString labelText_;
  mutable QFont labelFont_;
  mutable ShapedLine label_;
};

class ChoiceChip : public Chip {
  Q_OBJECT

 public:
  explicit ChoiceChip(const QString& text, QWidget* parent = nullptr);
  // Keeps the chip selected when clicked while already selected (filter chips).
  void setStaysSelectedOnClick(bool stays);

 protected:
  void nextCheckState() override;

 private:
  bool staysSelected_ = false;
};

class ActionChip : public Chip {
  Q_OBJECT

 public:
  explicit ActionChip(const QString& text, QWidget* parent = nullptr);
};
