#include "classes/level/objects/BungeeDrawer.h"

#include <gtest/gtest.h>

#include <vector>

#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuArtFixture.h"
#include "platform/gl/GLBackend.h"
#include "support/GLTestContext.h"
#include "support/ScopedGravity.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Image.h"

namespace {

class Presses : public ButtonDelegate {
public:
  void onButtonPressed(int buttonID) override { ids.push_back(buttonID); }
  std::vector<int> ids;
};

// A rolled-up curtain on a phone with its cord: the rope hangs 60 from the
// curtain's rope point and ends in the handle.
class BungeeDrawerTest : public ::testing::Test {
protected:
  void SetUp() override {
    curtain->width = SCREEN_WIDTH;
    curtain->height = 300;
    curtain->y = BungeeDrawer::closedParentY();
    curtain->addChild(drawer.get());
    curtain->addChild(fade.get());
    drawer->bid = 2;
    drawer->delegate = &presses;
    drawer->fadeElement = fade;
    calculateTopLeft(curtain.get());
    const Vector top = getQuadCenter(MenuArt::PROMO, 9);
    const Vector head{curtain->drawX + top.x, curtain->drawY + top.y};
    Ref<Bungee> rope = create<Bungee>(nullptr, head.x, head.y, nullptr, head.x, head.y + 60, 60);
    rope->bungeeAnchor->setPin(head);
    rope->alternateColors = true;
    drawer->setBungee(rope.get());
    frames(30);
  }
  // Frames as the element tree runs them: the curtain is placed when drawn.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      curtain->update(1.0f / 60);
      calculateTopLeft(curtain.get());
    }
  }
  Vector handle() const { return drawer->bungee->tail->pos; }
  // Grabs the handle and drags it by (dx, dy) in small steps.
  void drag(float dx, float dy, int steps = 20) {
    Vector at = handle();
    ASSERT_TRUE(drawer->onTouchDownXY(at.x, at.y));
    for (int i = 0; i < steps && drawer->down; ++i) {
      at = Vector{at.x + dx / steps, at.y + dy / steps};
      drawer->onTouchMoveXY(at.x, at.y);
      frames(1);
    }
    last = at;
  }

  MenuArtScope art{"phone"};
  ScopedGravity gravity;  // the rope hangs as outside any level
  Ref<BaseElement> curtain = create<BaseElement>();
  Ref<BungeeDrawer> drawer = create<BungeeDrawer>();
  Ref<BaseElement> fade = create<BaseElement>();
  Presses presses;
  Vector last{0, 0};
};

TEST(BungeeDrawerOffsets, TheClosedOffsetFollowsTheScreen) {
  const struct {
    const char* profile;
    float closed;
    float lowest;
  } cases[] = {
      {"phone", -305, 100},  {"retina", -610, 200},         {"tall", -552, 200},
      {"tablet", -572, 200}, {"retina-tablet", -1144, 400},
  };
  for (const auto& c : cases) {
    MenuArtScope art(c.profile);
    EXPECT_EQ(BungeeDrawer::closedParentY(), c.closed) << c.profile;
    EXPECT_EQ(BungeeDrawer::lowestParentY(), c.lowest) << c.profile;
  }
}

// However far the handle goes, the curtain stays between its closed offset
// and its lowest place; letting go presses once.
TEST_F(BungeeDrawerTest, PullingMovesTheCurtainWithinItsRangeAndLettingGoPresses) {
  drag(0, 2000, 60);
  EXPECT_GT(curtain->y, BungeeDrawer::closedParentY());
  EXPECT_LE(curtain->y, BungeeDrawer::lowestParentY());
  EXPECT_GT(fade->color.a, 0);
  EXPECT_TRUE(presses.ids.empty());
  EXPECT_TRUE(drawer->onTouchUpXY(last.x, last.y));
  EXPECT_EQ(presses.ids, std::vector<int>{2});
  EXPECT_FALSE(drawer->onTouchUpXY(last.x, last.y));
  EXPECT_EQ(presses.ids, std::vector<int>{2});

  drag(0, -4000, 60);
  EXPECT_GE(curtain->y, BungeeDrawer::closedParentY());
}

// Stretching the cord sideways at the head's height is a tug: it presses at
// once and the drag is over.
TEST_F(BungeeDrawerTest, ASidewaysTugAtTheHeadsHeightPressesOnce) {
  const Vector head = drawer->bungee->parts[0]->pos;
  drag(-150, head.y - handle().y, 40);
  EXPECT_FALSE(drawer->down);
  EXPECT_EQ(presses.ids, std::vector<int>{2});
  EXPECT_FALSE(drawer->onTouchUpXY(last.x, last.y));
  EXPECT_EQ(presses.ids, std::vector<int>{2});
}

TEST_F(BungeeDrawerTest, ATouchAwayFromTheHandleIsNotTaken) {
  const Vector at = handle();
  EXPECT_FALSE(drawer->onTouchDownXY(at.x + 60, at.y));
  EXPECT_FALSE(drawer->down);
}

// The cord is drawn where the rope hangs, the GL state left as found.
TEST_F(BungeeDrawerTest, TheCordIsDrawnDownFromItsHead) {
  GLTestContext context(320, 480);
  ASSERT_TRUE(context.ready()) << context.error();
  const Vector head = drawer->bungee->parts[0]->pos;
  curtain->y = 0;
  frames(60);
  const Vector top = drawer->bungee->parts[0]->pos;
  context.clear(0.5f, 0.5f, 1, 1);  // the cord's dark stripes show on blue
  drawer->draw();
  RgbaImage image = context.pixels();
  const PixelBox box = boundingBox(image, [](Rgba p) { return p.b < 200; });
  EXPECT_NEAR(box.left, top.x, 6);
  EXPECT_NEAR(box.top, top.y, 6);
  EXPECT_GT(box.bottom - box.top, 40);
  EXPECT_GT(top.y, head.y);
  EXPECT_TRUE(gl().isEnabled(GL_TEXTURE_2D));
}

}  // namespace
