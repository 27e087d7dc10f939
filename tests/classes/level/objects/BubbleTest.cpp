/*
 * Checks the looks a free bubble can have and how a body takes a bubble on. The bubble owns a
 * flight animation that already plays while it is free; setting the bubble on a body makes that
 * animation the body's child, and replacing or clearing the bubble detaches it again.
 */
#include "classes/level/objects/Bubble.h"

#include <set>

#include "LevelObjectsFixture.h"
#include "classes/level/objects/BindableGameObject.h"
#include "tillerkit/visual/Timeline.h"

namespace {

using BubbleTest = LevelObjectsTest;

TEST_F(BubbleTest, AFreeBubbleHasOneOfThreeLooksAndItsFlightPictureReady) {
  launch();
  std::set<int> looks;
  // One bubble shows one look, so the set needs many tries: with even random picks, 30 bubbles
  // miss a look about once in 64,000 runs.
  for (int i = 0; i < 30; ++i) {
    Ref<Bubble> bubble = Bubble::createAt(50, 60);
    ASSERT_TRUE(bubble);
    looks.insert(bubble->getDrawQuad());
    EXPECT_FALSE(bubble->popped);
    EXPECT_EQ(bubble->handledObject, nullptr);
    ASSERT_TRUE(bubble->animation);
    EXPECT_EQ(bubble->animation->texture, textureForResource(Bubble::FLIGHT_RESOURCE));
    EXPECT_EQ(bubble->animation->getCurrentTimeline()->state, TIMELINE_PLAYING);
    EXPECT_EQ(bubble->collisionRadius(), bubble->width * 0.33f);
  }
  EXPECT_EQ(looks, (std::set<int>{1, 2, 3}));
}

TEST_F(BubbleTest, ABodyWearsTheBubbleThatHoldsIt) {
  launch();
  Ref<BindableGameObject> candy = Image::createWithResIDQuad<BindableGameObject>(226, 0);
  EXPECT_EQ(candy->candyNumber, -1);
  EXPECT_FALSE(candy->matPoint);
  Ref<Bubble> first = Bubble::createAt(0, 0);
  Ref<Bubble> second = Bubble::createAt(0, 0);
  candy->setBubble(first);
  EXPECT_EQ(candy->bubble(), first.get());
  EXPECT_EQ(first->animation->parent, candy.get());
  candy->setBubble(second);
  EXPECT_EQ(first->animation->parent, nullptr) << "the old picture is taken off";
  EXPECT_EQ(second->animation->parent, candy.get());
  // Two bubbles were set but one child remains, so a swap replaces the picture and does not stack
  // a second one.
  EXPECT_EQ(candy->childsCount(), 1);
  candy->setBubble(nullptr);
  EXPECT_EQ(second->animation->parent, nullptr);
  EXPECT_EQ(candy->bubble(), nullptr);
}

}  // namespace
