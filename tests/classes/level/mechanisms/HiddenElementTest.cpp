// The hidden blue star by itself: nothing drawn until shown, shown and
// hidden only from the state each leaves, collected once with its sound and
// six petals fanning out and fading, and a bob of 3 or 6 pixels by the
// retina flag.

#include <cmath>

#include "../objects/LevelObjectsFixture.h"
#include "classes/level/mechanisms/HiddenElement.h"
#include "classes/resources/ResourcePacks.h"
#include "tillerkit/visual/Image.h"

namespace {

class HiddenElementTest : public LevelObjectsTest {
protected:
  void SetUp() override { launchWithEffects("phone"); }
  void launchWithEffects(const char* device) {
    launch(device);
    const int sound[] = {HiddenElement::COLLECT_SOUND, RESOURCE_PACK_END};
    for (const int* pack : {ResourcePacks::game(), static_cast<const int*>(sound)}) {
      Application::sharedResourceMgr()->loadPack(pack);
    }
    Application::sharedResourceMgr()->loadImmediately();
  }
  static Ref<HiddenElement> starAt(float x, float y) {
    Ref<HiddenElement> star = HiddenElement::create();
    star->setPosition(Vector{x, y});
    return star;
  }
  static Image& petal(HiddenElement& star, int i) {
    return *static_cast<Image*>(star.petalsContainer->getChild(i)->getChild(0));
  }
};

TEST_F(HiddenElementTest, ItShowsHidesAndIsCollectedOnlyFromTheRightState) {
  Ref<HiddenElement> star = starAt(160, 240);
  EXPECT_EQ(paintedPixels(drawn([&] { star->draw(); })), 0) << "a new star draws nothing";
  star->hideBlueStar();
  EXPECT_EQ(star->blueStarState, HiddenElement::HIDDEN);
  star->showBlueStar();
  EXPECT_EQ(star->blueStarState, HiddenElement::SHOWN);
  step(*star, 6);
  const float grown = star->blueStar->scaleX;
  EXPECT_GT(grown, 0.2f);
  star->showBlueStar();  // restarts nothing
  EXPECT_FLOAT_EQ(star->blueStar->scaleX, grown);
  step(*star, 20);
  EXPECT_GT(paintedPixels(drawn([&] { star->draw(); })), 200) << "grown, glowing, sparkling";
  star->hideBlueStar();
  EXPECT_EQ(star->blueStarState, HiddenElement::HIDDEN);
  EXPECT_EQ(paintedPixels(drawn([&] { star->draw(); })), 0) << "hidden at once";

  star->collectBlueStar();
  EXPECT_EQ(star->blueStarState, HiddenElement::COLLECTED);
  EXPECT_TRUE(soundPlaying(HiddenElement::COLLECT_SOUND));
  stopSounds();
  star->collectBlueStar();
  EXPECT_FALSE(soundPlaying(HiddenElement::COLLECT_SOUND)) << "collected once";
  star->showBlueStar();
  star->hideBlueStar();
  EXPECT_EQ(star->blueStarState, HiddenElement::COLLECTED) << "collected is final";
}

// The first three petals fly 0.8 s to (-30, 32) of their turned container,
// the later three 1.0 s to (-45, 36); the star and its glow are gone after
// 0.8 s while the element still draws.
TEST_F(HiddenElementTest, CollectedThePetalsFanOutAndFade) {
  Ref<HiddenElement> star = starAt(160, 240);
  star->collectBlueStar();
  const float turns[] = {30, 150, 270, 90, 210, 330};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(star->petalsContainer->getChild(i)->rotation, turns[i]) << i;
  }
  step(*star, 44, 0.016f);  // 0.704 s
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(petal(*star, i).x, -30, 0.01f) << i;
    EXPECT_NEAR(petal(*star, i).y, 32, 0.01f) << i;
    EXPECT_GT(petal(*star, i).color.a, 0.9f) << i;
  }
  step(*star, 7, 0.016f);  // 0.816 s
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(petal(*star, i).color.a > 0, i >= 3) << i;
  }
  EXPECT_FLOAT_EQ(star->blueStar->color.a, 0);
  EXPECT_FLOAT_EQ(star->glow->color.a, 0);
  step(*star, 13, 0.016f);  // 1.024 s
  for (int i = 3; i < 6; ++i) {
    EXPECT_NEAR(petal(*star, i).x, -45, 0.01f) << i;
    EXPECT_NEAR(petal(*star, i).y, 36, 0.01f) << i;
    EXPECT_FLOAT_EQ(petal(*star, i).color.a, 0) << i;
  }
}

// The bob goes 3 pixels up and down, 6 on a retina screen: by the retina
// flag alone, so 3 on the tablet although its positions double.
TEST_F(HiddenElementTest, ItBobsThreeOrSixPixelsByTheRetinaFlag) {
  for (const DeviceCase& device : {kDevices[1], kDevices[2]}) {
    SCOPED_TRACE(device.profile);
    launchWithEffects(device.profile);
    Ref<HiddenElement> star = starAt(100, 200);
    star->createAnimation();
    const float d = device.retina ? 6 : 3;
    step(*star, 1, 0.5f);
    EXPECT_FLOAT_EQ(star->y, 200 - d);
    step(*star, 1, 1.0f);
    EXPECT_FLOAT_EQ(star->y, 200 + d);
    EXPECT_FLOAT_EQ(star->x, 100);
  }
}

}  // namespace
