// Each kind of level object drawn on the phone's canvas: it paints where it
// stands and nowhere else.

#include <cmath>
#include <functional>
#include <string>

#include "LevelObjectsFixture.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Rocket.h"
#include "classes/level/objects/Sock.h"
#include "classes/level/objects/Spikes.h"
#include "classes/level/objects/Star.h"
#include "classes/services/GameRoot.h"

namespace {

// The painted area, edges included. A left of -1 stands for nothing painted, as no pixel has a
// negative x.
struct Box {
  int left = -1, top = -1, right = -1, bottom = -1;
  bool empty() const { return left < 0; }
};

// Channels up to 24 of 255 count as black, the same limit as in paintedPixels, so that both agree
// on what is painted.
bool painted(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return p[0] > 24 || p[1] > 24 || p[2] > 24;
}

Box paintedBox(const RgbaImage& image) {
  Box box;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!painted(image, x, y)) continue;
      // The first painted pixel seeds all four sides; starting from -1, the minima for left and
      // top would never leave it.
      if (box.empty()) {
        box = Box{x, y, x, y};
      }
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

class LevelObjectsPixelsTest : public LevelObjectsTest {
protected:
  void SetUp() override { launch("phone"); }
};

TEST_F(LevelObjectsPixelsTest, EachObjectPaintsAroundItsPlaceOnly) {
  struct Case {
    std::string what;
    std::function<void()> draw;
  };
  Ref<Grab> hook = create<Grab>();
  hook->x = 160;
  hook->y = 240;
  hook->setRadius(-1);
  Ref<Star> star = Star::createAt(160, 240, 5, Random::shared());
  Ref<Bubble> bubble = Bubble::createAt(160, 240);
  Ref<Bouncer> bouncer = Bouncer::createWithPosXYWidthAngle(160, 240, 2, 30);
  Ref<Pump> pump = Pump::createAt(160, 240, 0);
  Ref<Rocket> rocket = Rocket::createAt(160, 240, 45, 1, 1);
  Ref<Sock> sock = Sock::createAt(160, 240, 1);
  Ref<Spikes> spikes = Spikes::createWithPosXYWidthAngleToggled(160, 240, 2, 0, 1);
  Ref<Spikes> electric = Spikes::createWithPosXYWidthAngleToggled(160, 240, 5, 90, -1);
  Ref<LightBulb> bulb = LightBulb::createForLevel("first", Vector{160, 240}, 30);
  const Case cases[] = {
      {"hook",
       [&] {
         hook->drawBack();
         hook->draw();
       }},
      {"star", [&] { star->draw(); }},
      {"bubble", [&] { bubble->draw(); }},
      {"bouncer", [&] { bouncer->draw(); }},
      {"pump", [&] { pump->draw(); }},
      {"rocket", [&] { rocket->draw(); }},
      {"sock", [&] { sock->draw(); }},
      {"turning spikes", [&] { spikes->draw(); }},
      {"electric spikes", [&] { electric->draw(); }},
      {"light bulb", [&] { bulb->draw(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RgbaImage image = drawn(c.draw);
    const Box box = paintedBox(image);
    ASSERT_FALSE(box.empty());
    EXPECT_GT(paintedPixels(image), 60);
    // Near the object's place, and nowhere far from it.
    EXPECT_LE(box.left, 175);
    // The left edge may lie at most 15 units right of x 160, and the right edge at most 15 units
    // left of it, so a picture drawn wholly to one side fails.
    EXPECT_GE(box.right, 145);
    EXPECT_LE(box.top, 255);
    EXPECT_GE(box.bottom, 215);
    // The outer window reaches 120 units from (160, 240) on each side: 40 to 280 across and 120 to
    // 360 down.
    EXPECT_GE(box.left, 40);
    EXPECT_LE(box.right, 280);
    EXPECT_GE(box.top, 120);
    EXPECT_LE(box.bottom, 360);
  }
}

// The star's frames are stored cut to their pictures, where they lie in its
// picture: the star, its look and its timer's ring are each drawn where
// their whole frame lies, the same pixels as the whole frames drawn there.
TEST_F(LevelObjectsPixelsTest, AStarDrawsItsWholeFramesAroundItsPlace) {
  Ref<Star> star = Star::createAt(160, 240, 5, Random::shared());
  // The whole frames below are centred on exactly (160, 240), so the star must stand there with no
  // timeline moving it.
  star->stopCurrentTimeline();
  star->y = 240;
  Texture2D* texture = star->texture.get();
  const Vector frame = texture->preCutSize;
  // Draws a frame as if it had not been cut: the cut's offset within the frame is taken off its
  // place in the texture to find the frame's corner, so a cut at x 100 with offset 8 starts at 92.
  // The surroundings of the cut are drawn too, so they must be blank in the texture for the images
  // to match.
  const auto drawWholeFrame = [&](int q) {
    const Rectangle& cut = texture->quadRects[static_cast<size_t>(q)];
    const Vector offset = texture->quadOffsets[static_cast<size_t>(q)];
    drawTexturePart(texture, cut.x - offset.x, cut.y - offset.y, frame.x, frame.y,
                    160 - frame.x / 2, 240 - frame.y / 2);
  };
  const RgbaImage drawnStar = drawn([&] { star->draw(); });
  const RgbaImage wholeFrames = drawn([&] {
    // The order matters because the layers blend: the timer's ring first, then the star's quad 0,
    // then the idle look on top.
    drawWholeFrame(star->timedAnim->getDrawQuad());
    drawWholeFrame(0);
    drawWholeFrame(star->idle->getDrawQuad());
  });
  // If quad 0 filled its frame, the cut and the whole drawing would be the same, and the
  // comparison would prove nothing about its offset.
  EXPECT_LT(texture->quadRects[0].w * texture->quadRects[0].h, frame.x * frame.y);
  EXPECT_GT(paintedPixels(drawnStar), 60);
  EXPECT_EQ(drawnStar.pixels, wholeFrames.pixels);
}

TEST_F(LevelObjectsPixelsTest, ABubbleOnABeltDrawsOnlyItsShine) {
  Ref<Bubble> bubble = Bubble::createAt(160, 240);
  bubble->withoutShadow = true;
  EXPECT_GT(paintedPixels(drawn([&] { bubble->draw(); })), 0);
  // Without its shine nothing of it is left.
  bubble->getChild(0)->visible = false;
  EXPECT_EQ(paintedPixels(drawn([&] { bubble->draw(); })), 0);
  // The shine is still hidden here, so whatever is painted now is the bubble's own picture.
  bubble->withoutShadow = false;
  EXPECT_GT(paintedPixels(drawn([&] { bubble->draw(); })), 0);
}

TEST_F(LevelObjectsPixelsTest, AHookDrawsItsRopeBetweenItsBackAndFront) {
  Ref<Grab> hook = create<Grab>();
  hook->x = 100;
  hook->y = 100;
  hook->setRadius(-1);
  Ref<Bungee> rope = create<Bungee>(nullptr, 100, 100, nullptr, 100, 300, 200);
  // The anchor is pinned where it stands, so that the rope's update does not carry its upper end
  // away from the hook.
  rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
  hook->setZovi(rope);
  rope->update(STEP);
  const RgbaImage image = drawn([&] {
    hook->drawBack();
    hook->draw();
  });
  for (int y : {180, 220, 260}) {
    EXPECT_TRUE(painted(image, 100, y)) << y;
    EXPECT_FALSE(painted(image, 120, y)) << y;
  }
  // The hook's pictures are round: the corners of their frame stay clear.
  const Vector size = hook->back->size();
  const int left = static_cast<int>(100 - size.x / 2);
  const int top = static_cast<int>(100 - size.y / 2);
  EXPECT_TRUE(painted(image, 100, 100));
  EXPECT_FALSE(painted(image, left, top));
  EXPECT_FALSE(painted(image, left + static_cast<int>(size.x) - 1, top));
  // The rope is still attached, so an empty canvas means that the flag hides it along with the
  // hook's own pictures.
  hook->invisible = true;
  EXPECT_EQ(paintedPixels(drawn([&] {
              hook->drawBack();
              hook->draw();
            })),
            0);
}

// The box whose ring is drawn lighter.
class PackSix : public GameRoot {
public:
  int getPack() const override { return 6; }
};

TEST_F(LevelObjectsPixelsTest, TheGrabRingIsDashedInThePacksBlue) {
  Ref<Grab> hook = create<Grab>();
  hook->x = 160;
  hook->y = 240;
  hook->setRadius(60);  // 60 vertices, 30 dashes
  // drawBack paints the hook's back as well as the ring; hiding the back leaves the ring alone on
  // the canvas.
  hook->back->visible = false;
  const auto ring = [&] { hook->drawBack(); };
  const RgbaImage image = drawn(ring);
  // Every other chord is drawn: the first from angle 0, the second not.
  const double step = 2 * 3.14159265358979 / 60;
  // The middle of a chord lies just inside the circle, at 60 * cos(3 degrees), about 59.9. At 6
  // degrees a chord, chord 10 has its middle at 63 degrees, pixel (187, 293), and is drawn, being
  // even; chord 11, at 69 degrees, pixel (181, 295), falls in a gap.
  const auto chordMiddle = [&](int k) {
    const double a = (k + 0.5) * step;
    return std::pair<int, int>{static_cast<int>(160 + 59.9 * std::cos(a)),
                               static_cast<int>(240 + 59.9 * std::sin(a))};
  };
  const auto [dx, dy] = chordMiddle(10);
  const auto [gx, gy] = chordMiddle(11);
  const std::uint8_t* dash = image.at(dx, dy);
  EXPECT_GT(dash[2], dash[0]) << "blue";
  EXPECT_GT(dash[2], 40);
  EXPECT_FALSE(painted(image, gx, gy));
  // In box 6 the ring is lighter.
  PackSix six;
  GameRoot::install(&six);
  const RgbaImage light = drawn(ring);
  // The installed root is a local of this test, so it has to be taken out before the test ends.
  GameRoot::install(nullptr);
  EXPECT_GT(light.at(dx, dy)[0], dash[0]);
  EXPECT_GT(light.at(dx, dy)[2], dash[2]);
}

}  // namespace
