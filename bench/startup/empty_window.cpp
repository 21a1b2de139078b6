// The baseline of the start-up benchmark: an empty Qt Widgets window of the
// app's size, built with the same Qt, doing nothing but appear.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("empty"));
  window.setGeometry(10, 10, 1280, 720);
  window.show();
  return app.exec();
}
