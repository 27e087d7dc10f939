/*
 * Checks that the effect stays disabled after activate(false) and that activate(true) enables it
 * and starts its stars in turn. The fixture launches and loads the star atlas before an effect is
 * created. The test then advances the effect in batches of steps and compares a snapshot of the
 * stars' timelines after each batch.
 */
#include "classes/level/effects/CandyMagnetEffect.h"

#include "../objects/LevelObjectsFixture.h"
#include "tillerkit/visual/Timeline.h"

namespace {

class CandyMagnetEffectTest : public LevelObjectsTest {
protected:
  void SetUp() override {
    launch();
    const int stars[] = {KVBResourceMgr::mapResource(CandyMagnetEffect::RESOURCE),
                         RESOURCE_PACK_END};
    ResourceMgr* resources = Application::sharedResourceMgr();
    resources->loadPack(stars);
    resources->loadImmediately();
  }

  // Which of the four stars play their timeline.
  static std::vector<bool> playing(CandyMagnetEffect& effect) {
    std::vector<bool> shown;
    for (int i = 0; i < CandyMagnetEffect::STARS; ++i) {
      // A star that has not popped yet may have no current timeline, so null counts as not
      // playing.
      Timeline* t = effect.starsArray()->objectAs<BaseElement>(i)->getCurrentTimeline();
      shown.push_back(t != nullptr && t->state == TIMELINE_PLAYING);
    }
    return shown;
  }
};

// Each star pops 0.3 s after the one before it.
TEST_F(CandyMagnetEffectTest, TheStarsPopOneAfterAnother) {
  Ref<CandyMagnetEffect> effect = CandyMagnetEffect::create();
  effect->activate(false);
  EXPECT_FALSE(effect->isEnabled());
  effect->activate(true);
  EXPECT_TRUE(effect->isEnabled());
  const struct {
    int steps;
    std::vector<bool> playing;
  } moments[] = {{0, {true, false, false, false}},
                 {20, {true, true, false, false}},  // 0.32 s
                 {19, {true, true, true, false}},   // 0.62 s
                 {19, {true, true, true, true}}};   // 0.93 s
  // The step counts add up, as the effect is not restarted between moments: 20, 39 and then 58
  // steps since activation.
  for (const auto& moment : moments) {
    step(*effect, moment.steps);
    EXPECT_EQ(playing(*effect), moment.playing);
  }
  effect->setPosition(Vector{160, 240});
  EXPECT_GT(paintedPixels(drawn([&] { effect->draw(); })), 0);
}

}  // namespace
