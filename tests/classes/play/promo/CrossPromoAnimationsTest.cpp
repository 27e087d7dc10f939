#include "classes/play/promo/CrossPromoAnimations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/widgets/MenuArtFixture.h"
#include "support/GLTestContext.h"
#include "support/ScopedDeviceFlags.h"
#include "support/ScopedScreen.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"

namespace {

// The key frame `index` of a timeline's track.
const KeyFrame& keyFrame(Timeline* timeline, int track, int index) {
  return timeline->getTrack(track)->keyFrames[static_cast<size_t>(index)];
}
Vector position(Timeline* timeline, int index) {
  const KeyFrame& frame = keyFrame(timeline, TRACK_POSITION, index);
  return Vector{frame.value.pos.x, frame.value.pos.y};
}
Vector lastPosition(Timeline* timeline) {
  return position(timeline, timeline->getTrack(TRACK_POSITION)->keyFramesCount - 1);
}

Ref<BaseElement> named(const char* name) {
  Ref<BaseElement> element = create<BaseElement>();
  element->setName(name);
  return element;
}

// Bare popups with every part the builders look for: the letter popup's
// thirteen (and no hat), or the release popup's (no bottom flash, no decor).
const std::vector<std::string> LETTER_PARTS = {
    "background",  "prtc_glow_back", "glow",          "papaer_l",     "papaer_r",
    "papaer_topr", "papaer_topl",    "envelop_front", "flash_bottom", "paperDecor",
    "paper_1_fx",  "envelope_right", "envelope_left"};
const std::vector<std::string> RELEASE_ONLY_PARTS = {
    "hat",  "zovi_1", "zovi_2", "feather", "gem_1",         "gem_2",       "gem_3",
    "bird", "dragon", "gulpo",  "kaboom",  "kaboom_dragon", "kaboom_bird", "closeButton"};

Ref<BaseElement> barePopup(bool release) {
  Ref<BaseElement> popup = named("POPUP_TEASER_LETTER");
  for (const std::string& part : LETTER_PARTS) {
    if (release && (part == "flash_bottom" || part == "paperDecor")) continue;
    popup->addChild(named(part.c_str()).get());
  }
  if (release) {
    for (const std::string& part : RELEASE_ONLY_PARTS) popup->addChild(named(part.c_str()).get());
  }
  return popup;
}

int timelinesIn(BaseElement* popup) {
  int count = 0;
  for (int i = 0; i < popup->childsCount(); ++i) {
    BaseElement* part = popup->getChild(i);
    if (part != nullptr && part->getCurrentTimeline() != nullptr) ++count;
  }
  return count;
}

class Listener : public TimelineDelegate {
public:
  void timelineFinished(Timeline* timeline) override { finished.push_back(timeline); }
  std::vector<Timeline*> finished;
};

}  // namespace

// The four placement rules on every screen: the centred design frame (the
// glow's start), the screen's centre (the backdrop's end), the design frame
// scaled to the width (the transformation) and the raw design frame (the
// letter, not centred, doubled on a retina tablet).
TEST(CrossPromoAnimationsTest, DesignPositionsLandByTheirRuleOnEveryScreen) {
  const struct {
    const char* device;
    float width, height;
    bool ipad, retina, tall;
    Vector glowStart, backdropEnd, scaled312x662, shineStart, letterStart;
  } cases[] = {
      // The phone shows the retina phone's layout at half size.
      {"phone",
       320,
       480,
       false,
       false,
       false,
       {170, 565.5f},
       {160, 274},
       {156, 331},
       {160, 331},
       {-68, 171.5f}},
      {"retina phone",
       640,
       960,
       false,
       true,
       false,
       {340, 1131},
       {320, 548},
       {312, 662},
       {320, 662},
       {-136, 343}},
      {"tall phone",
       640,
       1136,
       false,
       true,
       true,
       {340, 1219},
       {320, 636},
       {312, 662},
       {320, 750},
       {-136, 343}},
      {"tablet",
       768,
       1024,
       true,
       false,
       false,
       {404, 1163},
       {384, 580},
       {374, 662},
       {384, 662},
       {-136, 343}},
      {"retina tablet",
       1536,
       2048,
       true,
       true,
       false,
       {830, 2262},
       {768, 1194},
       {748, 1423},
       {768, 1423},
       {-272, 686}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    ScopedDeviceFlags flags(c.ipad, c.retina, c.tall);
    ScopedScreen screen(c.width, c.height);
    Ref<BaseElement> popup = barePopup(false);
    CrossPromoAnimations::addPopupAppearTimelines(popup.get(), nullptr);
    EXPECT_EQ(position(popup->getChildWithName("glow")->getCurrentTimeline(), 0), c.glowStart);
    EXPECT_EQ(lastPosition(popup->getChildWithName("background")->getCurrentTimeline()),
              c.backdropEnd);

    const KeyFrame scaled = CrossPromoAnimations::makeScaledPositionKeyFrame(0, 312, 662, 0);
    EXPECT_EQ((Vector{scaled.value.pos.x, scaled.value.pos.y}), c.scaled312x662);
    Ref<BaseElement> effects = named("gulpoMagic");
    effects->addChild(named("gulpoShine").get());
    CrossPromoAnimations::addMagicTransformTimelines(effects.get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(position(effects->getChild(0)->getCurrentTimeline(), 0), c.shineStart);

    Ref<Timeline> letter = CrossPromoAnimations::createLetterTimeline();
    EXPECT_EQ(position(letter.get(), 0), c.letterStart);
  }
}

// The letter popup (no hat) gets its thirteen timelines and no close-button
// animation; the release popup gets the 25 of the parts it has, its close
// button ending at 5/8 of its own scale. The delegate hears the right
// envelope half settle at 115/42 s.
TEST(CrossPromoAnimationsTest, PopupsGetTheTimelinesOfThePartsTheyHave) {
  ScopedDeviceFlags flags(false, true, false);
  ScopedScreen screen(640, 960);
  Listener listener;
  Ref<BaseElement> letter = barePopup(false);
  letter->addChild(named("closeButton").get());
  CrossPromoAnimations::addPopupAppearTimelines(letter.get(), &listener);
  EXPECT_EQ(timelinesIn(letter.get()), 13);
  EXPECT_EQ(letter->getChildWithName("closeButton")->getCurrentTimeline(), nullptr);

  Ref<BaseElement> release = barePopup(true);
  BaseElement* close = release->getChildWithName("closeButton");
  close->setScale(1.3f);
  CrossPromoAnimations::addPopupAppearTimelines(release.get(), nullptr);
  EXPECT_EQ(timelinesIn(release.get()), 25);

  for (int frame = 0; frame < 200; ++frame) {
    letter->update(1.0f / 60);
    release->update(1.0f / 60);
  }
  EXPECT_FLOAT_EQ(close->scaleX, 0.8125f);
  EXPECT_FLOAT_EQ(close->scaleY, 0.8125f);
  EXPECT_EQ((Vector{close->x, close->y}), (Vector{529, 194}));
  ASSERT_EQ(listener.finished.size(), 1u);
  EXPECT_EQ(listener.finished[0]->element, letter->getChildWithName("envelope_right"));
  EXPECT_NEAR(listener.finished[0]->length, 115.0f / 42, 1e-4);
  // Parts settle where the design frame puts them; the mirrored corner stays mirrored.
  BaseElement* corner = release->getChildWithName("papaer_topl");
  EXPECT_EQ((Vector{corner->x, corner->y}), (Vector{211, 483}));
  EXPECT_FLOAT_EQ(corner->scaleX, -1);
  EXPECT_FLOAT_EQ(release->getChildWithName("kaboom")->color.a, 0.5f);
}

// The portal flashes end hidden after 51/42 s; the letter's flight lasts
// 132/42 s, turns all the way and falls out below the screen.
TEST(CrossPromoAnimationsTest, PortalAndLetterScriptsEndWhereTheyShould) {
  ScopedDeviceFlags flags(false, true, false);
  ScopedScreen screen(640, 960);
  for (Ref<Timeline> portal : {CrossPromoAnimations::createPortalTimeline1(),
                               CrossPromoAnimations::createPortalTimeline2()}) {
    Ref<BaseElement> flash = create<BaseElement>();
    flash->playTimeline(flash->addTimeline(portal.get()));
    for (int frame = 0; frame < 90; ++frame) flash->update(1.0f / 60);
    EXPECT_EQ(portal->state, TIMELINE_STOPPED);
    EXPECT_NEAR(portal->length, 51.0f / 42, 1e-4);
    EXPECT_EQ(flash->scaleX, 0);
    EXPECT_EQ(flash->color.a, 0);
    EXPECT_EQ((Vector{flash->x, flash->y}), (Vector{320, 480}));
  }
  Ref<Timeline> letter = CrossPromoAnimations::createLetterTimeline();
  EXPECT_EQ(letter->getTrack(TRACK_POSITION)->keyFramesCount, 45);
  EXPECT_EQ(letter->maxKeyFrames, 144);
  EXPECT_NEAR(letter->getTrack(TRACK_ROTATION)->getFrameTime(44), 132.0f / 42, 1e-4);
  EXPECT_EQ(lastPosition(letter.get()), (Vector{477, 2000}));
  // Every stored rotation stays within a half turn either way.
  for (int row = 0; row < 45; ++row) {
    const float angle = keyFrame(letter.get(), TRACK_ROTATION, row).value.rotation.angle;
    EXPECT_GE(angle, -180) << row;
    EXPECT_LE(angle, 180) << row;
  }
}

namespace {

// The scripts on a retina phone's screen, drawn with the campaign's art.
class CrossPromoScriptsPictureTest : public ::testing::Test {
protected:
  CrossPromoScriptsPictureTest() {
    // The retina copies: a pack the game does not know is loaded as it is.
    const int pack[] = {KVBResourceMgr::handleRetinaResource(246),
                        KVBResourceMgr::handleRetinaResource(247),
                        KVBResourceMgr::handleRetinaResource(248), RESOURCE_PACK_END};
    art.resources().initLoading();
    art.resources().loadPack(pack);
    art.resources().loadImmediately();
  }
  // Runs the screen for `frames` frames of 1/60 s, then draws it.
  RgbaImage play(int frames) {
    for (int frame = 0; frame < frames; ++frame) screen->update(1.0f / 60);
    context.clear(0, 0, 0, 1);
    screen->draw();
    return context.pixels();
  }
  Ref<Image> picture(int res, int quad, int blending) {
    Ref<Image> image = Image::createWithResIDQuad(res, quad);
    image->anchor = CENTER;
    image->blendingMode = blending;
    screen->addChild(image.get());
    return image;
  }

  MenuArtScope art{"retina"};
  GLTestContext context{640, 960};
  Ref<BaseElement> screen = create<BaseElement>();
};

struct Rgb {
  int r, g, b;
};
Rgb at(const RgbaImage& image, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

}  // namespace

// The first portal flash bursts white over the screen's centre at 4/42 s and
// is gone when it ends; the flying letter (a tan envelope) passes the left
// edge at 51/42 s, where its path loops back.
TEST_F(CrossPromoScriptsPictureTest, ThePortalFlashesAndTheLetterFlies) {
  ASSERT_TRUE(context.ready()) << context.error();
  Ref<Image> flash = picture(247, 1, BLENDING_ALPHA);
  Ref<Timeline> portal = CrossPromoAnimations::createPortalTimeline1();
  flash->playTimeline(flash->addTimeline(portal.get()));
  Ref<Image> letter = picture(247, 5, BLENDING_PREMULTIPLIED);
  Ref<Timeline> flight = CrossPromoAnimations::createLetterTimeline();
  letter->playTimeline(letter->addTimeline(flight.get()));

  const RgbaImage burst = play(7);  // 7/60 s: just past 4/42 s
  const Rgb centre = at(burst, 320, 480);
  EXPECT_GT(centre.r + centre.g + centre.b, 3 * 230);

  const RgbaImage loop = play(66);  // 73/60 s: the letter near row 17, (52, 610)
  const Rgb middle = at(loop, 320, 480);
  EXPECT_LT(middle.r + middle.g + middle.b, 3 * 20);  // the flash has ended
  int tan = 0;
  for (int y = 560; y < 660; ++y) {
    for (int x = 0; x < 110; ++x) {
      const Rgb p = at(loop, x, y);
      if (p.r > 150 && p.g > 100 && p.b < p.g && p.r > p.b + 40) ++tan;
    }
  }
  EXPECT_GT(tan, 300);
}
