#include "host_api.h"
#include "orvane_app.h"

extern "C" __attribute__((visibility("default"))) QWidget* velmora_app_main(
    int, const char* const*, const VelmoraHostServices*) {
  return new OrvaneApp();
}
