#include "host_window.h"

#include <QVBoxLayout>

#include "host_logic.h"
#include "platform.h"

HostWindow::HostWindow(QWidget* root) {
  setWindowTitle(QStringLiteral("Velmora"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(root);
  platformPlaceWindow(this, kInitialWindowRect);
}

void HostWindow::showAfterFirstPaint() {
  // Polished and laid out before the window is mapped, so that its first
  // expose paints the app's page at its final size in one pass.
  ensurePolished();
  layout()->activate();
  // Before showing, so the title bar never flashes in the other colour.
  platformApplyTitleBarTheme(this);
  show();
  platformPrepareWindowSurface(this);
}

bool HostWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  if (platformIsThemeChangeMessage(eventType, message)) platformApplyTitleBarTheme(this);
  return QWidget::nativeEvent(eventType, message, result);
}
