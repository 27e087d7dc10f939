#pragma once

#include <array>
#include <string>

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/TimelineDelegate.h"
#include "tillerkit/visual/font/Text.h"

// The speech-bubble tip of the in-level candy-magnet tutorial: a sign, a text
// to its right and a halo of thirteen glowing spots that grow in around
// them, laid out from the tip quads of the superpower atlas. The parts are
// drawn by the tip itself, in its parent's coordinates.
//
// Hidden when made; showWithMessage shows it, the text and the sign fade in
// and the spots grow for 0.7 s; when the text's fade (5.5 s) ends the tip
// stops updating and stays as it is until its container goes.
class TutorialTip : public BaseElement, public TimelineDelegate {
public:
  static constexpr int GLOW_SPOTS = 13;
  // The spots reach their full size after this many seconds.
  static constexpr float GROW_SECONDS = 0.7f;

  struct GlowSpot {
    float x;
    float y;
    float scale;  // at full size
  };

  TutorialTip();

  void showWithMessage(const std::string& message);
  void update(float delta) override;
  void draw() override;
  void timelineFinished(Timeline* timeline) override;

  float state = 0;  // seconds since shown, until the text has faded in
  Ref<Text> text;
  std::array<GlowSpot, GLOW_SPOTS> glowPartsAttrs{};
  Ref<Image> glowPartImage;
  Ref<Image> imgTip;

private:
  void layOut();
};
