#pragma once

#include <QAbstractButton>

#include "ui/widgets/icons.h"

// The two labelled buttons of the kit: a stadium-shaped button, 40 high,
// label in Amiri 15, optional leading icon. Filled: primary fill, on-primary
// label. Outlined: transparent with a lines-coloured outline, primary label.
class KitButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Variant { filled, outlined };

  KitButton(Variant variant, const QString& text, QWidget* parent = nullptr);

  void setGlyph(IconGlyph glyph);
  Variant variant() const { return variant_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Variant variant_;
  bool hasGlyph_ = false;
  IconGlyph glyph_ = IconGlyph::check;
  bool hovered_ = false;
};

class FilledButton : public KitButton {
  Q_OBJECT
 public:
  explicit FilledButton(const QString& text, QWidget* parent = nullptr)
      : KitButton(Variant::filled, text, parent) {}
};

class OutlinedButton : public KitButton {
  Q_OBJECT
 public:
  explicit OutlinedButton(const QString& text, QWidget* parent = nullptr)
      : KitButton(Variant::outlined, text, parent) {}
};
