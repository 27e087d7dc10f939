#include "classes/level/effects/AntimagnetFlash.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "../objects/LevelObjectsFixture.h"
#include "classes/level/effects/PulseWaves.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

class AntimagnetFlashTest : public LevelObjectsTest {
protected:
  // A beam switched on and faded in from the caster to the pulse.
  Ref<AntimagnetFlash> litBeam(Vector caster, Vector pulse) {
    Ref<AntimagnetFlash> beam = create<AntimagnetFlash>(caster, pulse);
    beam->setIsActive(true);
    step(*beam, 25);
    return beam;
  }

  static bool lit(const RgbaImage& image, Vector p) {
    const std::uint8_t* pixel = image.at(static_cast<int>(p.x), static_cast<int>(p.y));
    return pixel[0] > 24 || pixel[1] > 24 || pixel[2] > 24;
  }
};

Vector midpoint(Vector a, Vector b) { return Vector{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The strip runs from the finger to the caster whichever way the finger
// lies, straight above, level with or beside the caster included; moved,
// it leaves its old path dark.
TEST_F(AntimagnetFlashTest, TheBeamRunsFromTheCasterToTheFingerItFollows) {
  launch();
  const Vector caster{160, 80};
  const struct {
    Vector pulse;
    Vector movedTo;
  } cases[] = {{{160, 420}, {40, 300}},   // straight below (dx 0)
               {{300, 80}, {20, 80}},     // level with it (dy 0), then across
               {{40, 400}, {280, 400}},   // below left, then below right
               {{250, 10}, {160, 300}}};  // above right
  for (const auto& c : cases) {
    Ref<AntimagnetFlash> beam = litBeam(caster, c.pulse);
    const RgbaImage before = drawn([&] { beam->draw(); });
    EXPECT_TRUE(lit(before, midpoint(caster, c.pulse))) << c.pulse.x << "," << c.pulse.y;
    EXPECT_TRUE(lit(before, c.pulse));
    EXPECT_TRUE(lit(before, caster));
    EXPECT_FALSE(lit(before, midpoint(caster, c.movedTo)));

    beam->setPulsePosition(c.movedTo);
    step(*beam, 1);
    const RgbaImage after = drawn([&] { beam->draw(); });
    EXPECT_TRUE(lit(after, midpoint(caster, c.movedTo))) << c.movedTo.x << "," << c.movedTo.y;
    EXPECT_FALSE(lit(after, midpoint(caster, c.pulse)));
  }
}

// Whatever the scroll, the strip covers exactly its length: a part of a
// tile, whole tiles, whole tiles and a part.
TEST_F(AntimagnetFlashTest, TheStripEndsExactlyAtItsLength) {
  launch();
  Ref<Texture2D> texture = textureForResource(AntimagnetFlash::RESOURCE);
  ASSERT_TRUE(texture);
  const float tile = getQuadSize(AntimagnetFlash::RESOURCE, AntimagnetFlash::BEAM_QUAD).y;
  const float x = 100;
  const float top = 40;
  for (const float length : {tile / 2, tile, 2 * tile + 7}) {
    for (const float phase : {0.0f, tile / 4, tile - 1}) {
      const RgbaImage strip = drawn([&] {
        AntimagnetFlash::drawBeamStrip(texture.get(), AntimagnetFlash::BEAM_QUAD, x, top, length,
                                       phase);
      });
      const Vector centre{x + 22, 0};
      EXPECT_TRUE(lit(strip, Vector{centre.x, top})) << length << " " << phase;
      EXPECT_TRUE(lit(strip, Vector{centre.x, top + length - 1})) << length << " " << phase;
      EXPECT_FALSE(lit(strip, Vector{centre.x, top + length + 1})) << length << " " << phase;
      EXPECT_FALSE(lit(strip, Vector{centre.x, top - 2})) << length << " " << phase;
    }
  }
}

TEST_F(AntimagnetFlashTest, AnOffBeamDrawsNothingButItsRingsFadeOutWhereTheFingerWas) {
  launch();
  Ref<AntimagnetFlash> beam = litBeam(Vector{160, 80}, Vector{160, 300});
  beam->setIsActive(false);
  EXPECT_EQ(paintedPixels(drawn([&] { beam->draw(); })), 0);
  EXPECT_GT(paintedPixels(drawn([&] { beam->drawFadingWaves(); })), 0);
  step(*beam, 10);  // the rings' 0.1 s
  EXPECT_EQ(beam->fadeTime(), 0);
  EXPECT_EQ(paintedPixels(drawn([&] { beam->drawFadingWaves(); })), 0);
}

TEST_F(AntimagnetFlashTest, SwitchingOnAgainKeepsTheScrollAndTheFade) {
  launch();
  Ref<AntimagnetFlash> beam = create<AntimagnetFlash>(Vector{0, 0}, Vector{0, 100});
  beam->setIsActive(true);
  step(*beam, 5);
  const float phase = beam->beamPhase();
  const float fade = beam->fadeTime();
  beam->setIsActive(true);
  EXPECT_EQ(beam->beamPhase(), phase);
  EXPECT_EQ(beam->fadeTime(), fade);
  EXPECT_GT(fade, 0);
}

// The phase stays within one tile; a broken tile height is reported and
// leaves the phase at 0 instead of looping for ever.
TEST_F(AntimagnetFlashTest, ThePhaseIsKeptWithinOneTile) {
  launch();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float tile;
    float phase;
    float expected;
    bool reported;
  } cases[] = {{32, 10, 10, false}, {32, 32, 32, false},        {32, 40, 8, false},
               {32, 64, 32, false}, {32, 1000.5f, 8.5f, false}, {0, 10, 0, true},
               {-5, 10, 0, true},   {nan, 10, 0, true},         {32, nan, 0, true}};
  Ref<AntimagnetFlash> beam = create<AntimagnetFlash>(Vector{0, 0}, Vector{0, 100});
  for (const auto& c : cases) {
    AssertionCapture reports;
    beam->setBeamTileHeight(c.tile);
    beam->setBeamPhase(c.phase);
    EXPECT_EQ(beam->beamPhase(), c.expected) << c.tile << " " << c.phase;
    EXPECT_EQ(reports.count() > 0, c.reported) << c.tile << " " << c.phase;
  }
  beam->setBeamTileHeight(0);
  AssertionCapture reports;
  beam->setIsActive(true);
  step(*beam, 3);
  EXPECT_EQ(beam->beamPhase(), 0);
}

TEST_F(AntimagnetFlashTest, RingsRestartAfterAQuarterTurnAndFadeWithTheirOwner) {
  launch();
  Ref<PulseWaves> waves = create<PulseWaves>();
  const float quarter = std::numbers::pi_v<float> / 2;
  waves->setPhase(quarter);
  EXPECT_EQ(waves->phase(), quarter);
  waves->setPhase(quarter + 0.001f);
  EXPECT_EQ(waves->phase(), 0);
  waves->setPhase(1);
  waves->setPosition(Vector{160, 240});
  EXPECT_GT(paintedPixels(drawn([&] { waves->draw(); })), 0);
  waves->color.a = 0;
  EXPECT_EQ(paintedPixels(drawn([&] { waves->draw(); })), 0);
}

}  // namespace
