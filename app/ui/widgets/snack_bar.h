#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// A short message shown over the bottom of a page for a while. A page that
// can host messages marks itself with makeHost(); showMessage() finds the nearest
// host above the given widget, and a new message replaces the current one.
class SnackBar : public QWidget {
  Q_OBJECT

 public:
  static void makeHost(QWidget* page);
  // Shows text over the host page of `from` for durationMs milliseconds.
  static SnackBar* showMessage(QWidget* from, const QString& text, int durationMs = 4000);
  // The message currently shown on the host page of `from`, or null.
  static SnackBar* current(QWidget* from);

  QString text() const;
  int durationMs() const { return durationMs_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit SnackBar(QWidget* host);
  void present(const QString& text, int durationMs);
  void place();
  QLabel* label_;
  QTimer* timer_;
  int durationMs_ = 0;
};
