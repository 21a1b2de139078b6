#pragma once

#include <QWidget>

class AppSettings;
class QAbstractButton;
class QLabel;

// The reading-size controls: "أ-" (decrease), the current size, "أ+"
// (increase). Follows every change of the settings; a button at the end of
// the range is disabled.
class FontControlButtons : public QWidget {
  Q_OBJECT

 public:
  explicit FontControlButtons(AppSettings& settings, QWidget* parent = nullptr);

  QAbstractButton* decreaseButton() const;
  QAbstractButton* increaseButton() const;
  QLabel* sizeLabel() const { return size_; }

 private:
  void refresh();
  AppSettings& settings_;
  QAbstractButton* decrease_;
  QLabel* size_;
  QAbstractButton* increase_;
};
