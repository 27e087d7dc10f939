#pragma once

#include <array>
#include <string>

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

class Image;
class Text;

// The short message over the level while the superpowers are on: a line of
// text that fades in for 0.5 s, stays five seconds and fades out in one,
// amid a cluster of sparks that grow in over 0.7 s and fade between 5.5 s
// and 6.3 s. After 6.5 s the tip disables itself. Its owner keeps one tip,
// updates and draws it every frame (in screen coordinates) and shows it
// again with any message; while the owner stops updating it, it keeps its
// look. Texts and sparks are placed by the marks of the superpowers atlas.
class SuperpowerTip : public BaseElement, public TimelineDelegate {
public:
  static constexpr int RESOURCE = 19;
  static constexpr int SPARKS = 13;

  // One spark: where it is drawn and its full size.
  struct Spark {
    float x = 0;
    float y = 0;
    float scale = 1;
  };

  // Hidden until shown.
  SuperpowerTip();

  // Shows the message (plain text, wrapped to the tip's width) and starts
  // over from 0.
  void showWithMessage(const std::string& message);
  void timelineFinished(Timeline* timeline) override;
  // Only while updateable: the time and the text's fading.
  void update(float dt) override;
  // Only while visible: the sparks, then the text.
  void draw() override;

  float state() const { return state_; }
  Text* text() const { return text_.get(); }
  const std::array<Spark, SPARKS>& glowPartsAttrs() const { return glowPartsAttrs_; }
  Image* glowPartImage() const { return glowPartImage_.get(); }
  const RGBAColor& sparkColor() const { return sparkColor_; }

private:
  float state_ = 0;
  Ref<Text> text_;
  std::array<Spark, SPARKS> glowPartsAttrs_{};
  Ref<Image> glowPartImage_;
  RGBAColor sparkColor_{1, 1, 1, 1};
};
