#pragma once

#include "tillerkit/visual/font/Text.h"

// A tutorial text of a level, tied to the tutorial step it waits for. Its
// dark letters stand on a light halo drawn round them, so that they read on
// every box's background, dark wood and night as well as paper.
class TutorialText : public Text {
public:
  explicit TutorialText(FontGeneric* font);

  void draw() override;

  int special = 0;         // the tutorial step (0: shown from the start)
  float haloRadius = 0;    // how far the halo reaches beyond the letters (0: none)
  RGBAColor haloColour{};  // straight colour, its alpha times the text's

private:
  void drawHalo();
};
