/*
 * Steps the two curtain bands by hand through update and checks that they wait just outside the
 * screen, take one second to slide in or out, and vanish at once when told to. A separate test
 * checks that the stock pictures built from mirrored pieces and the scaled backgrounds fill the
 * space they should.
 */
#include "classes/widgets/Curtains.h"

#include <gtest/gtest.h>

#include "MenuArtFixture.h"
#include "classes/widgets/Factory.h"
#include "tillerkit/visual/Image.h"

namespace {

class CurtainsTest : public ::testing::Test {
protected:
  // Seconds of frames of 1/8 s.
  void run(float seconds) {
    // 1/8 is exact in binary, so the steps add up without rounding and positions can be compared
    // with EXPECT_EQ: run(0.5f) makes four updates, run(1) eight.
    for (float t = 0; t < seconds; t += 0.125f) curtains->update(0.125f);
  }
  float h() { return curtains->topCurtain->height; }
  float top() { return curtains->topCurtain->y; }
  float bottom() { return curtains->botCurtain->y; }

  // Must stay above curtains: members are built in order and destroyed in reverse, so the art is
  // installed for the curtains' whole life.
  MenuArtScope art{"retina"};
  Ref<Curtains> curtains = create<Curtains>();
};

TEST_F(CurtainsTest, BandsWaitOutsideTheScreenAndSlideInInOneSecond) {
  EXPECT_FALSE(curtains->visible);
  EXPECT_EQ(top(), -h());
  EXPECT_EQ(bottom(), SCREEN_HEIGHT + h());
  EXPECT_EQ(curtains->topCurtain->scaleY, -1) << "the top band is the bottom one turned over";
  EXPECT_EQ(curtains->botCurtain->anchor, LEFT | BOTTOM);

  curtains->show();
  EXPECT_TRUE(curtains->visible);
  run(0.5f);
  EXPECT_EQ(top(), -h() / 2);
  run(0.5f);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(bottom(), SCREEN_HEIGHT);
}

TEST_F(CurtainsTest, HidingSlidesOutVisiblyOrVanishesAtOnce) {
  curtains->show();
  run(1);
  curtains->hide(false);
  EXPECT_TRUE(curtains->visible);
  run(1);
  EXPECT_EQ(top(), -h());
  EXPECT_EQ(bottom(), SCREEN_HEIGHT + h());

  curtains->show();
  run(1);
  curtains->hide(true);
  EXPECT_FALSE(curtains->visible);
  curtains->show();
  EXPECT_EQ(top(), -h()) << "shown again, the bands come from outside the screen";
  EXPECT_EQ(bottom(), SCREEN_HEIGHT + h());
}

TEST(StockPictures, MirroredImagesAndTheBackgroundFillTheirSpace) {
  MenuArtScope art{"phone"};
  const Vector quad = getQuadSize(139, 9);
  Ref<BaseElement> frame = Factory::createImageWithQuarterQuad(139, 9);
  EXPECT_EQ(frame->width, 2 * quad.x);
  EXPECT_EQ(frame->height, 2 * quad.y);
  // Each piece is pinned at the frame's centre by one corner: child 0, held by its bottom right,
  // fills the upper left quarter unflipped, and child 3 fills the lower right, flipped both ways.
  const int anchors[] = {RIGHT | BOTTOM, LEFT | BOTTOM, RIGHT | TOP, LEFT | TOP};
  const float scales[][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frame->getChild(i)->anchor, anchors[i]);
    EXPECT_EQ(frame->getChild(i)->parentAnchor, CENTER);
    EXPECT_EQ(frame->getChild(i)->scaleX, scales[i][0]);
    EXPECT_EQ(frame->getChild(i)->scaleY, scales[i][1]);
  }

  Ref<BaseElement> plate = Factory::createImageWithLeftPartQuad(139, 12);
  EXPECT_EQ(plate->width, 2 * getQuadSize(139, 12).x);
  EXPECT_EQ(plate->getChild(1)->scaleX, -1);

  Ref<BaseElement> plain = Factory::createBackgroundWithResQuadPattern(139, 2, -1);
  EXPECT_EQ(plain->childsCount(), 0);
  EXPECT_FLOAT_EQ(plain->width * plain->scaleX, SCREEN_WIDTH);
  EXPECT_FLOAT_EQ(plain->height * plain->scaleY, SCREEN_HEIGHT);
  Ref<BaseElement> patterned = Factory::createBackgroundWithResQuadPattern(139, 2, 23);
  ASSERT_EQ(patterned->childsCount(), 1);
  EXPECT_EQ(patterned->getChild(0)->width, SCREEN_WIDTH);
  // The pattern is already as wide as the screen, so the background's own scale must not reach it.
  EXPECT_FALSE(patterned->passTransformationsToChilds);
}

}  // namespace
