#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class IconButton;

// The bar at the top of every page: an optional back control, the title in
// Amiri 21 bold, then action widgets at the end side (left in right-to-left).
// Surface colour, a 1-px lines divider below.
class TopBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 64;

  explicit TopBar(const QString& title = QString(), QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const;
  // Actions keep the order in which they are added, from the title outwards.
  void addAction(QWidget* action);
  void setBackVisible(bool visible);
  bool isBackVisible() const;
  QLabel* titleLabel() const { return title_; }

 signals:
  void backRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  IconButton* back_;
  QLabel* title_;
  QHBoxLayout* actions_;
};
