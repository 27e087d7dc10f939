#pragma once

#include "tillerkit/visual/font/Text.h"

// A tutorial text of a level, tied to the tutorial step it waits for.
class TutorialText : public Text {
public:
  using Text::Text;

  int special = 0;  // the tutorial step (0: shown from the start)
};
