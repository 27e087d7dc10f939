#pragma once

// Whether the device has a retina screen (screen scale 2). The application
// sets it once at start-up from its device values, before any level object is
// made; game classes whose constants follow the retina flag alone (not the
// device scale) read it when they are created. Main thread only; false until
// set.
bool isRetinaScreen();
void setRetinaScreen(bool retina);
