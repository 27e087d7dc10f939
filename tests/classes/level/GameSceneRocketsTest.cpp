// Rockets and weights in the level's step: a rocket the candy touches
// takes over its flight (no gravity, half its speed, a steady push that
// turns with the candy) for its time or until another rocket ignites; the
// candy picks up one weight a step and shows that it carries them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "classes/level/objects/Rocket.h"
#include "kiln/ConstraintedPoint.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

class GameSceneRocketsTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }
  Rocket& rocket(int i) const { return *at<Rocket>(scene->rockets, i); }
  ConstraintedPoint& point() const { return *scene->candy->matPoint; }
  static Vector velocity(const ConstraintedPoint& p) { return vectSub(p.pos, p.prevPos); }
};

// The candy falls onto a rocket pushing right without end, which carries it
// into a rocket pushing up for 0.3 s: the second ignites, the first is
// spent, and when its time is over the candy falls again.
TEST_F(GameSceneRocketsTest, ARocketPushesTheCandyForItsTimeOrUntilAnotherIgnites) {
  build(
      levelText("<candy x='60' y='120'/><rocket x='60' y='200' angle='0' impulse='300' time='-1'/>"
                "<rocket x='200' y='200' angle='-90' impulse='200' time='0.3'/>"
                "<target x='300' y='440'/>"));
  Rocket& right = rocket(0);
  Rocket& up = rocket(1);
  // Falling until it touches the first.
  Vector before = point().pos;
  while (right.state == Rocket::WAITING) {
    ASSERT_LT(point().pos.y, 260) << "it reaches the rocket";
    before = point().pos;
    scene->update(0);
  }
  EXPECT_TRUE(point().disableGravity);
  // Its speed halves at the ignition: the step's move, halved.
  const Vector moved = vectSub(point().pos, before);
  EXPECT_NEAR(velocity(point()).x, moved.x / 2, 1e-3f);
  EXPECT_NEAR(velocity(point()).y, moved.y / 2, 1e-3f);
  // Flying: 300 * 0.016 more speed to the right each step, none downwards.
  for (int i = 0; i < 5; ++i) {
    const Vector v = velocity(point());
    scene->update(0);
    EXPECT_NEAR(velocity(point()).x - v.x, 300 * GameScene::STEP, 1e-2f) << i;
    EXPECT_NEAR(velocity(point()).y - v.y, 0, 1e-2f) << i;
  }
  EXPECT_FLOAT_EQ(right.time, -1) << "an endless rocket does not count down";
  while (up.state == Rocket::WAITING) {
    ASSERT_LT(point().pos.x, 300) << "it reaches the second rocket";
    scene->update(0);
  }
  EXPECT_EQ(right.state, Rocket::SPENT);
  // The push turns with the candy: a quarter turn of its picture sends it
  // right instead of up.
  scene->candyMain->rotation += 90;
  const Vector v = velocity(point());
  scene->update(0);
  EXPECT_NEAR(velocity(point()).x - v.x, 200 * GameScene::STEP, 1e-2f);
  EXPECT_NEAR(velocity(point()).y - v.y, 0, 1e-2f);
  scene->candyMain->rotation -= 90;
  runFor(0.3f);
  EXPECT_EQ(up.state, Rocket::SPENT);
  EXPECT_FALSE(point().disableGravity) << "it falls again";
  EXPECT_FLOAT_EQ(up.time, 0);
}

// Falling through two weights at one place, the candy takes one a step,
// each 3 heavier, and turns red: the whole candy, its stripes still showing
// on its round body. A weight is an iron weight in its own colours, in the
// bubble's box.
TEST_F(GameSceneRocketsTest, TheCandyTakesOneWeightAStepAndTurnsRed) {
  build(
      levelText("<candy x='160' y='120'/><load x='160' y='120'/><load x='160' y='120'/>"
                "<load x='60' y='300'/><target x='300' y='440'/>"));
  ASSERT_EQ(count(scene->loads), 3);
  auto* lying = at<GameObject>(scene->loads, 2);
  EXPECT_EQ(lying->bb.w, 57);
  EXPECT_EQ(lying->bb.h, 57);
  EXPECT_FLOAT_EQ(scene->candy->color.g, 1);
  scene->update(0);
  EXPECT_EQ(count(scene->loads), 2);
  EXPECT_FLOAT_EQ(point().weight(), 4);
  const RGBAColor red{1, 0, 0, 1};
  EXPECT_FLOAT_EQ(scene->candy->color.r, red.r);
  EXPECT_FLOAT_EQ(scene->candy->color.g, red.g);
  EXPECT_FLOAT_EQ(scene->candy->color.b, red.b);
  scene->update(0);
  EXPECT_EQ(count(scene->loads), 1);
  EXPECT_FLOAT_EQ(point().weight(), 7);

  const RgbaImage shown = drawn([&] { scene->draw(); });
  const auto around = [&](Vector c, int half, auto&& count) {
    int n = 0;
    for (int y = static_cast<int>(c.y) - half; y < c.y + half; ++y) {
      for (int x = static_cast<int>(c.x) - half; x < c.x + half; ++x) n += count(shown.at(x, y));
    }
    return n;
  };
  // The weight: dark bluish iron, not a tinted bubble.
  EXPECT_GT(around(lying->position(), 20,
                   [](const std::uint8_t* p) { return p[2] > p[0] + 15 && p[0] < 120 ? 1 : 0; }),
            100);
  // The candy: red only, its swirl still showing as light and dark reds. A
  // circle round its middle crosses each of its five light stripes (a flat
  // disc, or stripes the tint washes out, gives no such rise and fall).
  const Vector middle = scene->candy->matPoint->pos;
  std::vector<int> reds;
  for (int i = 0; i < 120; ++i) {
    const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / 120;
    const std::uint8_t* p = shown.at(static_cast<int>(std::lround(middle.x + 9 * std::cos(angle))),
                                     static_cast<int>(std::lround(middle.y + 9 * std::sin(angle))));
    EXPECT_LT(p[1], 40) << "red only";
    reds.push_back(p[0]);
  }
  std::vector<int> sorted = reds;
  std::sort(sorted.begin(), sorted.end());
  const int median = sorted[sorted.size() / 2];
  int stripes = 0;
  bool inStripe = reds.back() > median + 15;
  for (int red : reds) {
    if (!inStripe && red > median + 15) ++stripes;
    if (red > median + 15) inStripe = true;
    if (red < median - 15) inStripe = false;
  }
  EXPECT_EQ(stripes, 5);
}

}  // namespace
