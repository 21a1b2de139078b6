#pragma once

#include <QIcon>

// The application icon in the sizes the window system asks a window for
// (64 at most, for task bars and window switchers); the larger pictures come
// from the icon theme.
QIcon velmoraAppIcon();
