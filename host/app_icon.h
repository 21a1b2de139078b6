#pragma once

#include <QIcon>

// The application icon in every size the program carries (the same pictures
// the icon theme gets), for the window and the task bar.
QIcon velmoraAppIcon();
