/*
 * Follows a tip through its life: hidden at first, faded in by showWithMessage, held, faded out
 * and hidden again. Time passes only through frames(), which updates and then lays out the tip.
 * Both halves matter, as some of the look is settled while drawing.
 */
#include "classes/level/effects/SuperpowerTip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "classes/widgets/ElementTree.h"
#include "classes/widgets/MenuArtFixture.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// The tip as the level runs it: updated and drawn every frame, here of
// 1/20 s.
class SuperpowerTipTest : public ::testing::Test {
protected:
  static constexpr int kFramesPerSecond = 20;

  void frames(float seconds) {
    // Rounded because differences such as 5.9f - 3.0f are not exact, and cutting off the fraction
    // could lose a frame.
    const int count = static_cast<int>(std::lround(seconds * kFramesPerSecond));
    for (int i = 0; i < count; ++i) {
      tip->update(1.0f / kFramesPerSecond);
      layOut(*tip);
    }
  }

  // Declared before the tip so that the art is set up first and torn down last.
  MenuArtScope art{"phone"};
  Ref<SuperpowerTip> tip = create<SuperpowerTip>();
};

TEST_F(SuperpowerTipTest, TextAndSparksFadeInStayAndFadeOutThenTheTipHides) {
  EXPECT_FALSE(tip->visible);
  tip->showWithMessage("Superpowers make any level easier.");
  // Both fades fit a start at 5.5 s, the text losing 1 a second and the sparks 1.25. At 5.9 s that
  // gives 1 - 0.4 = 0.6 and 1 - 0.5 = 0.5; at 6.25 s the sparks are at 1 - 0.9375 = 0.0625.
  const struct {
    float at;
    bool visible;
    float textAlpha;
    float sparkAlpha;
  } cases[] = {
      {0.25f, true, 0.5f, 1},      {3.0f, true, 1, 1}, {5.9f, true, 0.6f, 0.5f},
      {6.4f, true, 0.1f, 0.0625f},  // the sparks keep their colour of 6.25 s
      {6.6f, false, 0, 0.0625f},
  };
  float now = 0;
  for (const auto& c : cases) {
    frames(c.at - now);
    now = c.at;
    SCOPED_TRACE(c.at);
    EXPECT_EQ(tip->visible, c.visible);
    EXPECT_NEAR(tip->text()->color.a, c.textAlpha, 0.02f);
    EXPECT_NEAR(tip->sparkColor().a, c.sparkAlpha, 0.02f);
  }
}

TEST_F(SuperpowerTipTest, SparksGrowInOverTheFirstSevenTenths) {
  tip->showWithMessage("Hello");
  frames(0.35f);
  const float half = tip->glowPartImage()->scaleX;
  frames(0.35f);
  const float full = tip->glowPartImage()->scaleX;
  EXPECT_NEAR(half * 2, full, 0.05f);
  EXPECT_FLOAT_EQ(full, tip->glowPartsAttrs().back().scale);
}

TEST_F(SuperpowerTipTest, ShowingItAgainStartsOverAndAPausedTipKeepsItsLook) {
  tip->showWithMessage("First");
  frames(3);
  tip->showWithMessage("Second");
  EXPECT_EQ(tip->text()->getString(), "Second");
  // This is 8 s after the first showing, so a clock that had not started over would have hidden
  // the tip by now.
  frames(5);
  EXPECT_TRUE(tip->visible) << "6.5 s count from the second showing";

  const float state = tip->state();
  layOut(*tip);  // drawn, not updated: a paused level
  layOut(*tip);
  EXPECT_EQ(tip->state(), state);
  frames(2);
  EXPECT_FALSE(tip->visible);
}

}  // namespace
