#pragma once

// In the sanitizer build, the graphics driver and its loaders are loaded
// once and never unloaded, so that LeakSanitizer can name the library behind
// the allocations the driver keeps for the process's life (an unloaded
// library's frames have no name and no suppression matches them). Elsewhere
// it does nothing.
void keepGraphicsDriversLoaded();
