#pragma once

#include "classes/popups/Popup.h"

// The dimming, touch-swallowing holder of the campaign's letter popup when it
// is opened from the result panel's letter. It is put into the tree as it is
// (not opened with showPopup): the letter popup brings its own entrance.
class PopupTeaser : public Popup {};
