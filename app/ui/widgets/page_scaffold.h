#pragma once

#include <QWidget>

class QVBoxLayout;
class TopBar;

// A full page: top bar, body filling the rest, and the host for snack-bar
// messages. Every page pushed on the Navigator is one (or derives from one);
// the Navigator shows its back control.
class PageScaffold : public QWidget {
  Q_OBJECT

 public:
  explicit PageScaffold(const QString& title = QString(), QWidget* parent = nullptr);

  TopBar* topBar() const { return topBar_; }
  // Replaces the body; the scaffold takes ownership.
  void setBody(QWidget* body);
  QWidget* body() const { return body_; }
  void showSnackBar(const QString& text, int durationMs);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TopBar* topBar_;
  QVBoxLayout* layout_;
  QWidget* body_ = nullptr;
  bool placeholderBody_ = true;  // the empty body a new scaffold starts with
};
