#pragma once

#include <string>

#include "tillerkit/visual/BaseElement.h"

class ButtonDelegate;

// The panel of the gift popups: the superpowers picture at the top, the
// title on one line (shrunk to fit 270 units), the message wrapped below it
// and an OK button (id 0) at the bottom; 250 units high, and 1.3 times wider
// on a tablet (the panel alone: its contents keep their size). The texts are
// shown as they are, never read as formats.
Ref<BaseElement> createGiftPanel(const std::string& title, const std::string& message,
                                 ButtonDelegate* delegate);
