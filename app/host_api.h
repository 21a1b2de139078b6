#pragma once

// The contract between the host program and libapp.so. The host resolves
// kVelmoraEntryName with QLibrary and calls it once; the entry returns the
// root view to embed (or null on failure).

class QWidget;

struct VelmoraHostServices {
  int version = 3;
  const char* programDir = nullptr;  // folder of the host program (UTF-8)
  // Since version 2: the packaged assets (UTF-8); an installed program keeps
  // them apart from itself. Absent: data/assets beside the program.
  const char* assetsDir = nullptr;
  // Since version 3: how many of the fonts in the assets' fonts/ the host has
  // registered with the application already. None: the app registers them.
  int bundledFontsRegistered = 0;
};

using VelmoraEntryFn = QWidget* (*)(int argc, const char* const* argv, const VelmoraHostServices* services);

inline constexpr const char* kVelmoraEntryName = "velmora_app_main";
