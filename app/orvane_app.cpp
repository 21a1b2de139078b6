#include "orvane_app.h"

OrvaneApp::OrvaneApp(QWidget* parent) : QWidget(parent) {}
