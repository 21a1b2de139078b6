#pragma once

#include <QAbstractButton>

#include "ui/widgets/icons.h"

// A round, compact icon-only button (tooltip carries its meaning), in the
// theme's text colour unless given a colour. setBadgeCount() shows a count
// bubble on its corner; 0 hides it.
class IconButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit IconButton(IconGlyph glyph, const QString& toolTip = QString(), QWidget* parent = nullptr);

  void setGlyph(IconGlyph glyph);
  IconGlyph glyph() const { return glyph_; }
  void setIconColor(const QColor& color);  // invalid = theme text colour
  void setGlyphSize(int size);             // default 24
  void setBadgeCount(int count);
  int badgeCount() const { return badgeCount_; }
  bool isBadgeVisible() const { return badgeCount_ > 0; }
  // Where the count bubble is drawn, always inside the button; empty without one.
  QRectF badgeRect() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QString badgeLabel() const;
  static QFont badgeFont();
  IconGlyph glyph_;
  QColor color_;
  int glyphSize_ = 24;
  int badgeCount_ = 0;
  bool hovered_ = false;
};
