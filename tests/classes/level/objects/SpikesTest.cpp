/*
 * Checks the geometry, electric cycle, group turning, collision and glow of the level's bars,
 * without building a whole level. Each test launches a device profile, makes bars through a helper
 * that ties them to a small delegate, then moves time on in fixed steps and reads the bars' public
 * state. A button press travels from the bar to the delegate and back to the bars of the same
 * group, while the glow depends on the delegate's superpower answer. The launch has to come first,
 * since textures and positions depend on the device.
 */
#include "classes/level/objects/Spikes.h"

#include <vector>

#include "LevelObjectsFixture.h"
#include "tillerkit/visual/Timeline.h"

namespace {

// The level's side of the bars: turns every bar of a group, and says
// whether a superpower is on.
class SpikesLevel : public SpikesDelegate {
public:
  // The pressed bar gets its own turn through this loop too, together with the rest of its group.
  void rotateAllSpikesWithID(int toggledID) override {
    for (Spikes* bar : bars) {
      if (bar->getToggled() == toggledID) bar->rotateSpikes();
    }
  }
  bool isSuperpowerActive() override { return superpower; }

  // Plain pointers that are not removed when a bar goes, so a group may be turned only while the
  // test still holds the Refs of its bars.
  std::vector<Spikes*> bars;
  bool superpower = false;
};

class SpikesTest : public LevelObjectsTest {
protected:
  // The angle is in degrees, and group -1 makes a bar without a button. A failed creation is
  // returned unregistered, for the caller to assert on.
  Ref<Spikes> bar(float x, float y, int kind, double angle, int group) {
    Ref<Spikes> spikes = Spikes::createWithPosXYWidthAngleToggled(x, y, kind, angle, group);
    if (spikes) {
      spikes->delegate = &level;
      level.bars.push_back(spikes);
    }
    return spikes;
  }
  static float quadWidth(const Spikes& s) {
    return s.texture->quadRects[static_cast<size_t>(s.getDrawQuad())].w;
  }
  // The bars keep its address as their delegate; as a fixture member it outlasts the Refs in a
  // test's body.
  SpikesLevel level;
};

// Five units off on the phones and the tablet, ten on the retina tablet,
// whose level is the retina phone's twice as large.
TEST_F(SpikesTest, TheEdgesAreTheDrawnWidthLongAndFiveUnitsOffAsTheLevelIsMagnified) {
  for (const DeviceCase& d : kDevices) {
    SCOPED_TRACE(d.profile);
    launch(d.profile);
    const float off = d.scale == 4 ? 10 : 5;
    for (int kind = 1; kind <= 4; ++kind) {
      Ref<Spikes> spikes = bar(100, 100, kind, 0, -1);
      ASSERT_TRUE(spikes);
      EXPECT_EQ(spikes->texture, textureForResource(160 + kind));
      const float half = quadWidth(*spikes) / 2;
      // y grows downwards, so the top edge t1 to t2 has the smaller y: 95 against 105 where the
      // offset is 5.
      expectNear(spikes->t1, Vector{100 - half, 100 - off});
      expectNear(spikes->t2, Vector{100 + half, 100 - off});
      expectNear(spikes->b1, Vector{100 - half, 100 + off});
      expectNear(spikes->b2, Vector{100 + half, 100 + off});
      EXPECT_EQ(spikes->boundsWidth, spikes->width);
      EXPECT_EQ(spikes->touchIndex, -1);
      EXPECT_FALSE(spikes->rotateButton);
    }
    Ref<Spikes> turning = bar(0, 0, 3, 0, 2);
    // Belonging to a group changes the picture: kind 3 draws 163 without one and 168 with one.
    EXPECT_EQ(turning->texture, textureForResource(168));
    ASSERT_TRUE(turning->rotateButton);
    EXPECT_EQ(turning->rotateButton->delegate, turning.get());
  }
}

TEST_F(SpikesTest, AnElectricBarIsFirstLiveAfterOffTimeAndDelayThenAlternates) {
  launch("retina");
  Ref<Spikes> spikes = bar(300, 300, Spikes::ELECTRIC_KIND, 0, -1);
  ASSERT_TRUE(spikes->startElectric(0.5f, 1, 2));
  EXPECT_FALSE(spikes->electroOn);
  EXPECT_EQ(spikes->getCurrentTimelineIndex(), 0);
  // The live zone lies between the electrodes: 130 (times the scale) less.
  EXPECT_NEAR(spikes->t2.x - spikes->t1.x, spikes->width - 260, 1e-3);
  // One entry for each 0.25 s step. The bar goes live at step 10 (2 + 0.5 s), stays so for 4
  // steps, is off for 8 and is live again at step 22, or 5.5 s. A quarter second is exact in
  // binary, so the sums land on the switching times without rounding.
  const bool expected[] = {
      false, false, false, false, false, false, false, false, false, true,   // 2.5 s
      true,  true,  true,  false, false, false, false, false, false, false,  // 1 s on, 2 s off
      false, true};
  for (size_t i = 0; i < std::size(expected); ++i) {
    spikes->update(0.25f);
    EXPECT_EQ(spikes->electroOn, expected[i]) << "at " << (i + 1) * 0.25 << " s";
  }
  EXPECT_EQ(spikes->getCurrentTimelineIndex(), 1) << "sparks while live";
  EXPECT_TRUE(soundPlaying(Spikes::ELECTRIC_SOUND));
  spikes->turnElectroOff();
  EXPECT_FALSE(soundPlaying(Spikes::ELECTRIC_SOUND));
}

TEST_F(SpikesTest, PressingAButtonTurnsItsGroupAndPressingAgainTurnsItBack) {
  launch();
  Ref<Spikes> a = bar(100, 100, 1, 0, 1);
  Ref<Spikes> b = bar(300, 100, 2, 30, 1);
  Ref<Spikes> other = bar(200, 300, 1, 0, 2);
  Ref<Spikes> plain = bar(200, 400, 1, 0, -1);
  a->onButtonPressed(0);
  EXPECT_TRUE(soundPlaying(85));
  EXPECT_TRUE(a->spikesNormal && b->spikesNormal);
  EXPECT_FALSE(other->spikesNormal || plain->spikesNormal);
  EXPECT_EQ(a->rotateButton->scaleX, -1) << "the button is mirrored";
  // Halfway through the 0.3 s turn the edges follow the drawn rotation.
  step(*a, 10, 0.015f);
  // Half the time has passed but more than half of the 90 degrees is done, so the turn is not
  // linear.
  EXPECT_GT(a->rotation, 45);
  EXPECT_LT(a->rotation, 90);
  EXPECT_NEAR(a->angle, a->rotation * 3.14159265358979 / 180, 1e-6);
  step(*a, 15, 0.015f);
  step(*b, 25, 0.015f);
  EXPECT_EQ(a->rotation, 90);
  EXPECT_EQ(b->rotation, 120);
  EXPECT_FALSE(a->keepUpdatingRotation);
  const float half = quadWidth(*a) / 2;
  // The left end of the top edge lay at (-half, -5) from the centre; a quarter turn takes it to
  // (5, -half), hence x = 105.
  expectNear(a->t1, Vector{105, 100 - half});  // upright now
  EXPECT_EQ(other->rotation, 0);

  stopSounds();
  // Pressing the other bar of the group also undoes the turn, and each bar returns to its own
  // starting angle, 30 for this one.
  b->onButtonPressed(0);
  EXPECT_TRUE(soundPlaying(86));
  step(*a, 25, 0.015f);
  step(*b, 25, 0.015f);
  EXPECT_EQ(a->rotation, 0);
  EXPECT_EQ(b->rotation, 30);
  EXPECT_EQ(a->rotateButton->scaleX, 1);
}

TEST_F(SpikesTest, AFastCandyCannotPassThroughABarBetweenTwoSteps) {
  launch();
  Ref<Spikes> spikes = bar(100, 100, 1, 0, -1);
  const float side = 10;
  struct Case {
    Vector prev;
    Vector pos;
    bool square;  // the square at pos alone
    // The square reaches 5 units either way from its centre and the edges lie at y 95 and 105. At
    // 115 it spans 110 to 120 and misses, though the path from 85 crosses both edges; at 92 it
    // spans 87 to 97 and meets the top one.
    bool swept;
  } cases[] = {
      {{100, 85}, {100, 115}, false, true},   // 30 units straight through
      {{100, 80}, {100, 92}, true, true},     // the square reaches the top edge
      {{100, 60}, {100, 80}, false, false},   // still above
      {{200, 85}, {200, 115}, false, false},  // beside the bar
      {{100, 100}, {100, 100}, true, true},   // between the edges
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spikes->isHittingRectWithCenterSize(c.pos, side), c.square) << c.pos.y;
    // The new position comes before the previous one; both are Vectors, so the compiler would not
    // notice a swap.
    EXPECT_EQ(spikes->isHittingRectWithPosPrevPosSize(c.pos, c.prev, side), c.swept) << c.pos.y;
  }
}

TEST_F(SpikesTest, HarmfulBarsGlowWhileASuperpowerIsOn) {
  launch();
  level.superpower = true;
  Ref<Spikes> spikes = bar(100, 100, Spikes::ELECTRIC_KIND, 0, -1);
  spikes->startElectric(0, 1, 1);
  EXPECT_EQ(spikes->getChildWithName("bounds"), nullptr) << "an electric bar that is off";
  spikes->turnElectroOn();
  BaseElement* glow = spikes->getChildWithName("bounds");
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->isEnabled());
  EXPECT_EQ(glow->childsCount(), Spikes::GLOW_BOXES);
  EXPECT_EQ(glow->width, spikes->boundsWidth);
  // The boxes start their pulses a third of a second apart.
  step(*spikes, 5, 0.1f);
  // At 0.5 s the second box is about 0.17 s into its pulse and the third, due at about 0.67 s, has
  // yet to begin.
  EXPECT_GT(glow->getChild(0)->scaleX, glow->getChild(1)->scaleX);
  EXPECT_GT(glow->getChild(1)->scaleX, glow->getChild(2)->scaleX);
  spikes->turnElectroOff();
  EXPECT_FALSE(glow->isEnabled());
  // Scale and colour are put back as well, so no half-finished pulse is left on the boxes when the
  // same element is enabled again.
  for (int i = 0; i < glow->childsCount(); ++i) {
    EXPECT_EQ(glow->getChild(i)->scaleX, 1);
    EXPECT_EQ(glow->getChild(i)->color, (RGBAColor{0, 0, 0, 0}));
  }
  spikes->turnElectroOn();
  EXPECT_EQ(spikes->getChildWithName("bounds"), glow) << "made once";
}

}  // namespace
