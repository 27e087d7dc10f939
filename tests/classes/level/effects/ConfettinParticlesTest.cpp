/*
 * Throws bursts of confetti and checks their spread, their end and the size of the pieces. Both
 * tests go through burst(), which loads the atlas, cuts the pieces from it and starts the system,
 * so a launch has to come first. The spread is measured on the drawn picture and the sizes are
 * read from the particles.
 */
#include "classes/level/effects/ConfettinParticles.h"

#include "../objects/LevelObjectsFixture.h"
#include "tillerkit/visual/Image.h"

namespace {

class ConfettinParticlesTest : public LevelObjectsTest {
protected:
  // A burst of 15 pieces of the confetti atlas thrown from (160, 240).
  Ref<ConfettinParticles> burst() {
    // The atlas is loaded here and not in a SetUp because the size test launches anew for each
    // device and needs it after every launch.
    const int pieces[] = {KVBResourceMgr::mapResource(kConfetti), RESOURCE_PACK_END};
    ResourceMgr* resources = Application::sharedResourceMgr();
    resources->loadPack(pieces);
    resources->loadImmediately();
    Ref<Image> grid = Image::createWithResID(kConfetti);
    grid->doRestoreCutTransparency();
    Ref<ConfettinParticles> confetti = create<ConfettinParticles>(15, grid.get());
    confetti->x = 160;
    confetti->y = 240;
    confetti->startSystem(15);
    return confetti;
  }

  static constexpr int kConfetti = 228;
};

TEST_F(ConfettinParticlesTest, ABurstScattersPiecesThatFadeAway) {
  launch();
  Ref<ConfettinParticles> confetti = burst();
  step(*confetti, 20);
  const RgbaImage shown = drawn([&] { confetti->draw(); });
  // The bounds start inside out, so a picture with nothing lit gives a negative width and fails
  // the check below.
  int left = shown.width;
  int right = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const std::uint8_t* p = shown.at(x, y);
      if (p[0] > 24 || p[1] > 24 || p[2] > 24) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(right - left, 60) << "the pieces spread out";
  step(*confetti, 160);  // their 2.5 s, stepped twice a frame
  EXPECT_EQ(confetti->particleCount, 0);
  EXPECT_EQ(paintedPixels(drawn([&] { confetti->draw(); })), 0);
}

TEST_F(ConfettinParticlesTest, PiecesAreSizedByTheRetinaFlagAlone) {
  for (const DeviceCase& device : kDevices) {
    launch(device.profile);
    Ref<ConfettinParticles> confetti = burst();
    // The flag decides, not the device's scale: a device whose positions are doubled but which is
    // not retina still gets pieces of 16.
    const float side = device.retina ? 32 : 16;
    for (int i = 0; i < confetti->particleCount; ++i) {
      EXPECT_EQ(confetti->particles[static_cast<size_t>(i)].width, side) << device.profile;
      EXPECT_EQ(confetti->particles[static_cast<size_t>(i)].height, side) << device.profile;
    }
  }
}

}  // namespace
