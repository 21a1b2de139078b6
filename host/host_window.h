#pragma once

#include <QWidget>

// The main window: titled "Velmora", it holds the app's root view filling it,
// and re-applies the title bar theme when the system's theme changes.
class HostWindow : public QWidget {
  Q_OBJECT

 public:
  HostWindow();
  ~HostWindow() override;

  // Makes the native window and readies its drawing surface while the app
  // builds its page (before showAfterFirstPaint, when the window will be shown).
  void prepareSurface();
  // The app's root view, filling the window.
  void setRoot(QWidget* root);

  // Lays the root out, then shows the window: its first frame on screen is
  // the app's page, painted once.
  void showAfterFirstPaint();

 protected:
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
