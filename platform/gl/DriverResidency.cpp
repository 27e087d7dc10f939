/*
 * Pins libraries in a sanitizer build by opening them with RTLD_NODELETE, so later closes cannot
 * unmap them.
 */
#include "platform/gl/DriverResidency.h"

#ifdef GULPO_SANITIZER_BUILD
#include <dlfcn.h>

#include <initializer_list>
#endif

void keepGraphicsDriversLoaded() {
#ifdef GULPO_SANITIZER_BUILD
  // The static's initialiser runs once, so later calls load nothing.
  static const bool kept = [] {
    // A library that is not installed is simply not kept.
    for (const char* library : {GULPO_DRI_DIR "/swrast_dri.so", "libEGL_mesa.so.0", "libglapi.so.0",
                                "libgbm.so.1", "libGLESv1_CM.so.1", "libEGL.so.1"}) {
      dlopen(library, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
    }
    return true;
  }();
  (void)kept;
#endif
}
