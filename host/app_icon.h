#pragma once

#include <QIcon>

// The application icon in every size the program carries (the same pictures
// the icon theme gets) up to `largest` pixels, for the window and the task bar.
QIcon velmoraAppIcon(int largest = 256);
