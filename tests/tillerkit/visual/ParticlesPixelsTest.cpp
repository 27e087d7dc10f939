// Particle systems drawn on a real OpenGL ES 1.1 context: point sprites,
// quads and rotated quads, and the GL state each path leaves behind.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/Random.h"
#include "platform/gl/GLBackend.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "support/GLTestContext.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/MultiParticles.h"
#include "tillerkit/visual/Particles.h"
#include "tillerkit/visual/RotateableMultiParticles.h"

namespace {

// One still particle of the given colour at (20, 20).
template <class System>
void emitOneStill(System& system, RGBAColor colour) {
  // Everything is set before startSystem, because the burst takes the values at once; a caller
  // must likewise set the size, texture and angle first. Equal start and end colours rule out
  // fading, and a step of 0.01 against a life of 100 hardly ages the particle. The update is
  // needed before drawing, since stepping is what writes the vertices.
  system.setPosition(Vector{20, 20});
  system.life = 100;
  system.duration = -1;
  system.startColor = colour;
  system.endColor = colour;
  system.startSystem(1);
  system.update(0.01f);
}

bool isRed(Rgba p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool isGreen(Rgba p) { return p.g > 200 && p.r < 50 && p.b < 50; }
bool isBlack(Rgba p) { return p.r < 50 && p.g < 50 && p.b < 50; }

// The defaults are the opposite of what the tests expect after a draw, so a field that was never
// read fails its check instead of passing by chance.
struct DrawState {
  GLint blendSource = 0;
  GLint blendDestination = 0;
  GLint arrayBuffer = -1;
  bool colorArray = true;
  bool texCoordArray = false;
  bool pointSprites = true;
};

DrawState readState() {
  DrawState s;
  gl().getIntegerv(GL_BLEND_SRC, &s.blendSource);
  gl().getIntegerv(GL_BLEND_DST, &s.blendDestination);
  gl().getIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
  s.colorArray = gl().isEnabled(GL_COLOR_ARRAY) == GL_TRUE;
  s.texCoordArray = gl().isEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE;
  s.pointSprites = gl().isEnabled(GL_POINT_SPRITE_OES) == GL_TRUE;
  return s;
}

class ParticlesPixelsTest : public ::testing::Test {
protected:
  // A fatal failure here makes gtest skip the test body, so no test draws without a context. The
  // fixed seed makes emission repeatable.
  void SetUp() override {
    ASSERT_TRUE(context.ready()) << context.error();
    Random::shared().seed(99);
  }
  GLTestContext context{64, 64};
  // Declared after the context, so the texture is created once the context exists and released
  // before it goes.
  Ref<Texture2D> white = makeAtlas(8, 8, {{{0, 0, 8, 8}, {}}});
};

TEST_F(ParticlesPixelsTest, PointSpriteIsASquareOfItsSizeCentredOnTheParticle) {
  Ref<Particles> system = create<Particles>(4);
  system->texture = white;
  system->size = 8;
  emitOneStill(*system, RGBAColor{1, 0, 0, 1});
  system->draw();
  const RgbaImage image = context.pixels();
  // A size of 8 around (20, 20) covers pixels 16 to 23 both ways, 64 in all.
  EXPECT_EQ(boundingBox(image, isRed), (PixelBox{16, 16, 23, 23}));
  EXPECT_EQ(countPixels(image, isRed), 64);

  const DrawState state = readState();
  EXPECT_EQ(state.blendSource, GL_SRC_ALPHA);
  EXPECT_EQ(state.blendDestination, GL_ONE_MINUS_SRC_ALPHA);
  // A buffer left bound would make later vertex pointers count as offsets into it.
  EXPECT_EQ(state.arrayBuffer, 0);
  EXPECT_FALSE(state.colorArray);
  EXPECT_TRUE(state.texCoordArray);
  EXPECT_FALSE(state.pointSprites);
}

TEST_F(ParticlesPixelsTest, QuadParticleShowsItsPictureScaledBySize) {
  // Quad 0 is 4 x 2 pixels; size 2 makes it an 8 x 4 quad.
  Ref<Texture2D> atlas = makeAtlas(8, 8, {{{0, 0, 4, 2}, {}}});
  Ref<MultiParticles> system = create<MultiParticles>(4, Image::create(atlas));
  system->size = 2;
  emitOneStill(*system, RGBAColor{0, 1, 0, 1});
  system->draw();
  const RgbaImage image = context.pixels();
  // An 8 x 4 quad centred on (20, 20) spans 16 to 23 across and 18 to 21 down, which is 32 pixels.
  EXPECT_EQ(boundingBox(image, isGreen), (PixelBox{16, 18, 23, 21}));
  EXPECT_EQ(countPixels(image, isGreen), 32);

  const DrawState state = readState();
  // Quads blend with GL_ONE as the source factor, unlike the point sprites, which use
  // GL_SRC_ALPHA.
  EXPECT_EQ(state.blendSource, GL_ONE);
  EXPECT_EQ(state.blendDestination, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(state.arrayBuffer, 0);
  EXPECT_FALSE(state.colorArray);
  EXPECT_TRUE(state.texCoordArray);
}

TEST_F(ParticlesPixelsTest, RotatingQuadIsDrawnTurnedByItsAngle) {
  // A 16 x 4 bar turned a quarter turn stands 4 wide and 16 high.
  Ref<Texture2D> atlas = makeAtlas(16, 8, {{{0, 0, 16, 4}, {}}});
  Ref<RotateableMultiParticles> system = create<RotateableMultiParticles>(4, Image::create(atlas));
  system->size = 1;
  // The angle is in radians. Unturned, the bar would span 12 to 27 across and 18 to 21 down; the
  // quarter turn swaps the two ranges.
  system->initialAngle = static_cast<float>(std::numbers::pi / 2);
  emitOneStill(*system, RGBAColor{1, 0, 0, 1});
  system->draw();
  const RgbaImage image = context.pixels();
  EXPECT_EQ(boundingBox(image, isRed), (PixelBox{18, 12, 21, 27}));
  EXPECT_EQ(countPixels(image, isRed), 64);
}

TEST_F(ParticlesPixelsTest, AdditiveBlendingAddsOverlappingParticles) {
  Ref<Particles> system = create<Particles>(2);
  system->texture = white;
  system->size = 4;
  system->setBlendAdditive(true);
  system->setPosition(Vector{20, 20});
  system->life = 100;
  system->duration = -1;
  system->startColor = RGBAColor{0.5f, 0, 0, 1};
  system->endColor = system->startColor;
  // Both particles start at the same point, so their 4 x 4 squares overlap completely. Ordinary
  // alpha blending would leave the red at about 128, while adding the halves brings it to about
  // 255.
  system->startSystem(2);
  system->update(0.01f);
  system->draw();
  const Rgba centre = pixelAt(context.pixels(), 20, 20);
  EXPECT_GT(centre.r, 250);  // two halves of red
  EXPECT_TRUE(isBlack(pixelAt(context.pixels(), 30, 30)));
}

TEST(ParticlesDrawCallsTest, EachSystemDrawsWithOneCallAndUploadsEachBufferOnce) {
  GLRecorder recorder;
  ScopedGL scoped{recorder};
  Ref<Texture2D> atlas = makeAtlas(8, 8, {{{0, 0, 8, 8}, {}}});
  Ref<Particles> points = create<Particles>(50);
  points->texture = atlas;
  Ref<MultiParticles> quads = create<MultiParticles>(50, Image::create(atlas));
  // The cast gives both list entries the same pointer type, without which the list's type could
  // not be deduced. With a life of 10 and one step of 0.1, all 50 particles are still alive when
  // drawn.
  for (Particles* system : {points.get(), static_cast<Particles*>(quads.get())}) {
    system->life = 10;
    system->duration = -1;
    system->startSystem(50);
    system->update(0.1f);
  }
  // Drops the calls recorded during setup, so that the counts below belong to a single draw.
  recorder.reset();
  points->draw();
  EXPECT_EQ(recorder.drawCalls(), 1);
  EXPECT_EQ(recorder.count("bufferData"), 2);
  recorder.reset();
  quads->draw();
  EXPECT_EQ(recorder.drawCalls(), 1);
  EXPECT_EQ(recorder.count("bufferData"), 1);
}

}  // namespace
