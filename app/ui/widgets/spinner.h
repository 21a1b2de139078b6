#pragma once

#include <QWidget>

class QVariantAnimation;

// An indeterminate circular progress indicator in the primary colour.
class Spinner : public QWidget {
  Q_OBJECT

 public:
  explicit Spinner(int diameter = 40, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QVariantAnimation* rotation_;
};
