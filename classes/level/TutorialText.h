#pragma once

#include <cstdint>
#include <vector>

#include "tillerkit/visual/font/Text.h"

class StillLayer;

// A tutorial text of a level, tied to the tutorial step it waits for. Its
// dark letters stand on a light halo drawn round them, so that they read on
// every box's background, dark wood and night as well as paper.
//
// The halo is the letters drawn eight times round them, so the text costs
// nine drawings of its glyphs (on the retina phone a tip of three lines
// filled about as many pixels as the whole screen). While it stands still
// (its place on the screen, its colour, its letters), it is laid from a
// picture kept of what those drawings add to the screen (StillLayer), one
// read of its tiles a frame; while it fades or moves it is drawn as it is.
class TutorialText : public Text {
public:
  explicit TutorialText(FontGeneric* font);
  ~TutorialText() override;

  void draw() override;

  int special = 0;         // the tutorial step (0: shown from the start)
  float haloRadius = 0;    // how far the halo reaches beyond the letters (0: none)
  RGBAColor haloColour{};  // straight colour, its alpha times the text's

  // How many times the kept picture has been made (for tests).
  int keptDrawings() const { return keptDrawings_; }

private:
  bool drawKept();
  void drawLetters();
  void drawHalo();

  Ref<StillLayer> kept_;
  std::vector<std::uint32_t> lastState_;  // as the last frame drew the text
  std::vector<std::uint32_t> keptState_;  // as the kept picture shows it
  bool keptMade_ = false;                 // whether the picture shows keptState_
  int keptDrawings_ = 0;
};
