#pragma once

#include <QString>

// Registers every font file in fontsDir (the bundle's Amiri and icon fonts)
// with the application, ahead of system fonts of the same family and style.
// Returns the number registered.
int registerBundledFonts(const QString& fontsDir);
