#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

// The application icon's pictures in every size the program carries (the same
// pictures the icon theme gets) up to `largest` pixels. Decoding needs no
// QApplication and may run on any thread.
QList<QImage> velmoraAppIconPictures(int largest = 256);

// Those pictures as the icon for the window and the task bar.
QIcon velmoraAppIcon(const QList<QImage>& pictures);
inline QIcon velmoraAppIcon(int largest = 256) { return velmoraAppIcon(velmoraAppIconPictures(largest)); }
