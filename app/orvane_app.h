#pragma once

#include <QWidget>

// The root view: runs start-up and shows the home shell.
class OrvaneApp : public QWidget {
  Q_OBJECT
 public:
  explicit OrvaneApp(QWidget* parent = nullptr);
};
