#pragma once

// Tests of level objects: the game's resource and sound managers launched on
// a device profile (sound into a loopback device), with the level-object
// pictures and the game's effects loaded, the random source seeded, and
// helpers to step objects and to read what they play and draw.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classes/app/GameSoundApp.h"
#include "classes/resources/GameResourcesFixture.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "platform/RgbaImage.h"
#include "platform/gl/GLBackend.h"
#include "support/ScopedGravity.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/media/OALSound.h"

// The device profiles and their device scale.
struct DeviceCase {
  const char* profile;
  int scale;
  bool retina;
};
inline constexpr DeviceCase kDevices[] = {
    {"phone", 1, false}, {"retina", 2, true}, {"tablet", 2, false}, {"retina-tablet", 4, true}};

// A point within a thousandth of a unit of where it should be.
inline void expectNear(Vector actual, Vector expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// The fixed step of the level.
inline constexpr float STEP = 0.016f;

class LevelObjectsTest : public ::testing::Test {
protected:
  // Launches on the profile unless already running on it (cases of a table
  // are grouped by profile to launch once per profile).
  void launch(const char* device = "phone") {
    if (app && profile == device) {
      return;
    }
    profile = device;
    app.reset();
    app = std::make_unique<LaunchedApp>(device, create<GameSoundApp>());
    ASSERT_TRUE(app->ready()) << app->error();
    // The level-object pictures as the screen maps them, and the objects'
    // sounds.
    std::vector<int> ids;
    for (int id : {19, 226, 231}) ids.push_back(KVBResourceMgr::mapResource(id));
    for (int id = 161; id <= 186; ++id) ids.push_back(KVBResourceMgr::mapResource(id));
    for (int id = 216; id <= 222; ++id) ids.push_back(KVBResourceMgr::mapResource(id));
    for (int id : {70, 75, 78, 84, 85, 86, 103, 104, 111}) ids.push_back(id);
    ids.push_back(RESOURCE_PACK_END);
    ResourceMgr* resources = Application::sharedResourceMgr();
    resources->initLoading();
    resources->loadPack(ids.data());
    resources->loadImmediately();
    Preferences::sharedSetBooleanForKey(true, "SOUND_ON");
    Random::shared().seed(7);
  }
  void TearDown() override { app.reset(); }

  // Whether an effect channel plays the sound of that id.
  static bool soundPlaying(int id) {
    SoundMgr* sounds = Application::sharedSoundMgr();
    Ref<OALSound> sound = refCast<OALSound>(Application::sharedResourceMgr()->getResource(id));
    if (sounds == nullptr || !sound || sound->buffer() == 0) {
      return false;
    }
    for (int channel = 1; channel < SoundMgr::kChannelCount; ++channel) {
      if (sounds->channelAt(channel).buffer == sound->buffer() &&
          sounds->isChannelPlaying(channel)) {
        return true;
      }
    }
    return false;
  }
  static void stopSounds() { Application::sharedSoundMgr()->stopAllSounds(); }

  // Steps an object n times by `dt`.
  template <class T>
  static void step(T& object, int n, float dt = STEP) {
    for (int i = 0; i < n; ++i) object.update(dt);
  }

  // A level element with these attributes.
  static Ref<XMLNode> element(const XMLNode::Attributes& attributes) {
    return create<XMLNode>("element", attributes, nullptr);
  }

  // The canvas cleared to opaque black, then what `draw` paints on it with
  // texturing and alpha blending on.
  template <class F>
  RgbaImage drawn(F draw) {
    gl().clearColor(0, 0, 0, 1);
    gl().clear(GL_COLOR_BUFFER_BIT);
    // What the level sets before it draws its objects.
    gl().enable(GL_TEXTURE_2D);
    gl().color4f(1, 1, 1, 1);
    gl().enable(GL_BLEND);
    gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw();
    return app->pixels();
  }

  // The number of pixels that are not black.
  static int paintedPixels(const RgbaImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = image.at(x, y);
        painted += (p[0] > 24 || p[1] > 24 || p[2] > 24) ? 1 : 0;
      }
    }
    return painted;
  }

  GeneratedResources resources;
  // The objects fall as outside any level, whatever a level built before left.
  ScopedGravity gravity;
  std::string profile;
  std::unique_ptr<LaunchedApp> app;
};
