#include "host_window.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "host_logic.h"
#include "platform.h"

HostWindow::HostWindow() {
  setWindowTitle(QStringLiteral("Velmora"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  platformPlaceWindow(this, kInitialWindowRect);
}

HostWindow::~HostWindow() { platformStopPreparingWindowSurface(); }

void HostWindow::prepareSurface() {
  create();  // the native window owns the surface; showing it later keeps both
  platformPrepareWindowSurface(this);
  // Showing and mapping the window go on meanwhile, until its first paint.
  windowHandle()->installEventFilter(this);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
  // The expose comes before the paint that may resize the surface, or draw into it.
  if (event->type() == QEvent::Expose && watched == windowHandle()) {
    watched->removeEventFilter(this);
    platformStopPreparingWindowSurface();
  }
  return QWidget::eventFilter(watched, event);
}

void HostWindow::setRoot(QWidget* root) { layout()->addWidget(root); }

void HostWindow::showAfterFirstPaint() {
  // Polished and laid out before the window is mapped, so that its first
  // expose paints the app's page at its final size in one pass.
  ensurePolished();
  layout()->activate();
  // Before showing, so the title bar never flashes in the other colour.
  platformApplyTitleBarTheme(this);
  show();
}

bool HostWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  if (platformIsThemeChangeMessage(eventType, message)) platformApplyTitleBarTheme(this);
  return QWidget::nativeEvent(eventType, message, result);
}
