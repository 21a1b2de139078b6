#pragma once

// The application icon's window sizes as premultiplied RGBA bytes, size × size
// each, smallest first; generated at build time from the icon's SVG.
struct AppIconPixels {
  int size;
  const unsigned char* rgba;
};
extern const AppIconPixels kAppIconPixels[];
extern const int kAppIconPixelsCount;
