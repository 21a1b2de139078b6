#pragma once

#include <QWidget>

// A surface panel with radius 14 and a 1-px border in the lines colour.
// Give it a layout for its content (default margins 16). When clickable it
// shows a hover/press overlay and a hand cursor, takes keyboard focus, and
// emits clicked() on a mouse click or on Enter/Space.
class Card : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRadius = 14;

  explicit Card(QWidget* parent = nullptr);

  void setClickable(bool clickable);
  bool isClickable() const { return clickable_; }
  // Fill with another colour than the theme's surface (invalid = surface).
  void setFillColor(const QColor& color);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool clickable_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
  QColor fill_;
};
