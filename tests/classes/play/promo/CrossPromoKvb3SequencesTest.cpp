#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "classes/play/promo/CrossPromoKvb3Loader.h"
#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/play/promo/GulpoAnimController.h"
#include "classes/play/promo/MagicWandAnimController.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArtFixture.h"
#include "platform/Config.h"
#include "platform/PngWriter.h"
#include "support/GLTestContext.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "tillerkit/helpers/GameObject.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

#include "PromoRecord.h"

namespace {

using nlohmann::json;

json serverRecord(const json& changes) { return promoRecord(changes); }

// The campaign's sequences on a retina phone with the campaign's art, the
// first box's scene, and the promotion server on this machine. Time runs in
// frames of 1/60 s.
class CrossPromoSequencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The retina copies (a pack the game does not know is loaded as it is).
    std::vector<int> pack;
    for (int id : {224, 246, 247, 248, 284, 285}) {
      pack.push_back(KVBResourceMgr::handleRetinaResource(id));
    }
    pack.push_back(RESOURCE_PACK_END);
    art.resources().initLoading();
    art.resources().loadPack(pack.data());
    art.resources().loadImmediately();
    env.set(Config::environmentName(CrossPromoKvb3Loader::SERVER_ENTRY), server.url(""));
    Config::reload();
  }
  void TearDown() override {
    env.restore();
    Config::reload();
  }

  Ref<CrossPromoKvb3View> viewWith(const json& served) {
    server.serve("/promo", LoopbackReply::with(200, served.dump()));
    Ref<CrossPromoKvb3View> view = create<CrossPromoKvb3View>(loader.get());
    view->initMenu(nullptr);
    EXPECT_TRUE(drainMainThreadUntil([&] { return view->isReady(); }));
    view->setEnabled(true);
    return view;
  }
  // Advances the view to frame `frame` counted from the sequence's start.
  void runTo(BaseElement* view, int frame) {
    for (; frames < frame; ++frames) view->update(1.0f / 60);
  }
  RgbaImage draw(BaseElement* view) {
    context.clear(0, 0, 0, 1);
    view->draw();
    return context.pixels();
  }
  static std::string textOf(BaseElement* popup, const char* name) {
    auto* text = dynamic_cast<Text*>(popup->getChildWithName(name));
    return text != nullptr ? text->getString().value_or("") : "(none)";
  }
  static bool has(BaseElement* element, const char* name) {
    return element != nullptr && element->getChildWithName(name) != nullptr;
  }

  MenuArtScope art{"retina"};
  GLTestContext context{640, 960};
  ScopedEnv env;
  LoopbackServer server;
  Ref<CrossPromoKvb3Loader> loader = create<CrossPromoKvb3Loader>();
  int frames = 0;
};

struct Colour {
  int r, g, b;
};
Colour colourAt(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2]};
}

}  // namespace

// The teaser: the portal reveals the scene at 4/42 s and ends at 51/42 s,
// when the letter flies in; the creature looks up at it 1.4 s into its
// flight; it lands after 132/42 s and the letter popup rises, its days text
// and notify button coming 45/42 s later; the notify button leads to the
// choice between telephone and e-mail.
TEST_F(CrossPromoSequencesTest, TheTeaserRevealsTheSceneSendsTheLetterAndOpensThePopup) {
  Ref<CrossPromoKvb3View> view = viewWith(serverRecord({}));
  ASSERT_EQ(view->getPhaseData(), PROMO_PHASE_TEASER);
  view->playPortalAnimation();
  BaseElement* scene = view->getChildWithName("teaserLevel");
  ASSERT_NE(scene, nullptr);
  GameObject* creature = view->_controller->_gulpo;
  ASSERT_NE(creature, nullptr);

  runTo(view.get(), 3);
  EXPECT_FALSE(scene->visible);
  EXPECT_EQ(view->animId(), PROMO_ANIM_PORTAL);
  runTo(view.get(), 8);
  EXPECT_TRUE(scene->visible);
  EXPECT_FALSE(has(view.get(), "letter"));
  runTo(view.get(), 76);  // the second flash ended at 51/42 s (frame 73)
  EXPECT_EQ(view->animId(), PROMO_ANIM_TEASER_LETTER);
  EXPECT_TRUE(has(view.get(), "letter"));
  EXPECT_EQ(creature->getCurrentTimelineIndex(), GulpoAnimController::IDLING);
  runTo(view.get(), 76 + 90);  // 1.5 s into the flight
  EXPECT_EQ(creature->getCurrentTimelineIndex(), GulpoAnimController::LETTER);
  runTo(view.get(), 270);  // landed at 183/42 s (frame 262)
  EXPECT_EQ(view->animId(), PROMO_ANIM_POPUP_APPEARING);
  EXPECT_EQ(view->getPhaseData(), PROMO_PHASE_NOTIFY);
  BaseElement* popup = view->popupSlot();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->name, "POPUP_TEASER_LETTER");
  EXPECT_FALSE(has(popup, "ntextBox"));
  EXPECT_FALSE(has(popup, "hat"));
  runTo(view.get(), 340);  // 45/42 s after the popup came (frame 327)
  EXPECT_EQ(textOf(popup, "ntextBox"), formatGameString(gameStringID(315), {"62"}));
  EXPECT_TRUE(has(popup, "nbutton_1"));
  EXPECT_TRUE(has(popup, "closeButton"));

  view->onButtonPressed(PROMO_BUTTON_NOTIFY);
  EXPECT_EQ(textOf(popup, "itextBox"), gameString(gameStringID(322)));
  EXPECT_TRUE(has(popup, "ibutton_1"));
  EXPECT_TRUE(has(popup, "ibutton_2"));
  EXPECT_FALSE(popup->getChildWithName("nbutton_1")->touchable);
}

// A player who already left an address sees the days without the notify
// button; the thank-you stage follows valid input.
TEST_F(CrossPromoSequencesTest, AKnownAddressShowsTheDaysAloneAndThanksFollowInput) {
  Ref<CrossPromoKvb3View> view = viewWith(serverRecord({{"email", "ab@c.d"}}));
  view->showNotifyPopup();
  BaseElement* popup = view->popupSlot();
  runTo(view.get(), 70);  // the envelope's key frame at 45/42 s
  EXPECT_TRUE(has(popup, "ntextBox"));
  EXPECT_FALSE(has(popup, "nbutton_1"));
  const Vector place = getQuadCenter(247, 42);
  BaseElement* days = popup->getChildWithName("ntextBox");
  EXPECT_EQ((Vector{days->x, days->y}), place);
  view->showDonePopup();
  EXPECT_EQ(textOf(popup, "dtextBox"), formatGameString(gameStringID(331), {"62"}));
  EXPECT_TRUE(has(popup, "dbutton_1"));
  EXPECT_FALSE(view->_alertClose);
}

// The release level: the wand ignores touches while the portal plays; a
// touch beside the wand does not grab it; a drag let go away from the
// creature glides home in 0.7 s (the dotted path has faded for good); a drag
// onto the creature turns it into the bird, the letter flies in when the
// bird has settled, and the release popup follows with its text and play
// button.
TEST_F(CrossPromoSequencesTest, TheWandOnTheCreatureBringsTheBirdTheLetterAndTheReleasePopup) {
  Ref<CrossPromoKvb3View> view = viewWith(serverRecord({{"released", true}}));
  ASSERT_EQ(view->getPhaseData(), PROMO_PHASE_RELEASED);
  view->createReleasePromoLevel();
  MagicWandAnimController* wand = view->_wand;
  ASSERT_NE(wand, nullptr);
  const Vector home = MagicWandAnimController::home();

  runTo(view.get(), 10);
  view->onTouchDownXY(home.x, home.y);
  EXPECT_FALSE(wand->_pressed);  // the portal still plays
  runTo(view.get(), 80);
  view->onTouchDownXY(home.x + 100, home.y);
  EXPECT_FALSE(wand->_pressed);
  view->onTouchUpXY(home.x + 100, home.y);

  view->onTouchDownXY(home.x, home.y);
  EXPECT_TRUE(wand->_pressed);
  view->onTouchMoveXY(100, 500);
  EXPECT_EQ((Vector{wand->_wand->x, wand->_wand->y}), (Vector{100, 500}));
  view->onTouchUpXY(100, 500);
  EXPECT_FALSE(wand->_pressed);
  EXPECT_EQ(view->_controller->_animId, GulpoAnimController::IDLE);
  runTo(view.get(), 80 + 45);
  EXPECT_EQ((Vector{wand->_wand->x, wand->_wand->y}), home);
  EXPECT_EQ(wand->_wand->getCurrentTimelineIndex(), MagicWandAnimController::PULSE);
  EXPECT_FLOAT_EQ(wand->_wand->scaleX, 0.68f);  // grabbed before it had popped in
  EXPECT_FLOAT_EQ(wand->getChildWithName("wand_path")->color.a, 0);

  // Onto the creature, which stands at (320, 760).
  view->onTouchDownXY(home.x, home.y);
  view->onTouchMoveXY(420, 850);
  view->onTouchUpXY(420, 850);
  EXPECT_EQ(view->_controller->_animId, GulpoAnimController::WAND_TOUCHED);
  EXPECT_FALSE(wand->_wand->visible);
  EXPECT_TRUE(view->getChildWithName("magic_bird")->visible);
  EXPECT_TRUE(has(view.get(), "gulpoMagic"));
  view->onTouchDownXY(home.x, home.y);
  EXPECT_FALSE(wand->_pressed);  // the wand is spent

  const int hit = frames;
  runTo(view.get(), hit + 216);  // the bird settles 149/42 s (213 frames) after the hit
  EXPECT_EQ(view->animId(), PROMO_ANIM_MAGIC_LETTER);
  EXPECT_TRUE(has(view.get(), "letter"));
  runTo(view.get(), hit + 216 + 192);  // the letter flies for 132/42 s (189 frames)
  EXPECT_EQ(view->animId(), PROMO_ANIM_RELEASE_POPUP_APPEARING);
  EXPECT_EQ(view->getPhaseData(), PROMO_PHASE_FINISHED);
  BaseElement* popup = view->popupSlot();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(has(popup, "hat"));
  EXPECT_EQ(textOf(popup, "textBox"), gameString(gameStringID(338)));
  EXPECT_TRUE(has(popup->getChildWithName("container"), "button_1"));
  runTo(view.get(), frames + 80);  // the close button (scaled 1.3) settles at 50/42 s
  EXPECT_FLOAT_EQ(popup->getChildWithName("closeButton")->scaleX, 0.8125f);
}

// What the player sees: the teaser scene with the creature on its stand
// under the magic frame, and the letter popup once it has risen: the
// envelope's front at the bottom, the purple ribbon with the days over the
// cream sheet.
TEST_F(CrossPromoSequencesTest, TheSceneAndTheLetterPopupAreDrawnWithTheirArt) {
  ASSERT_TRUE(context.ready()) << context.error();
  Ref<CrossPromoKvb3View> view = viewWith(serverRecord({}));
  view->playPortalAnimation();
  runTo(view.get(), 76);
  const RgbaImage scene = draw(view.get());
  const Colour frameEdge = colourAt(scene, 320, 6);  // the purple frame along the top
  EXPECT_GT(frameEdge.b, frameEdge.g + 30);
  int creatureGreen = 0;  // Gulpo's body on its stand
  for (int y = 640; y < 780; ++y) {
    for (int x = 250; x < 390; ++x) {
      const Colour p = colourAt(scene, x, y);
      if (p.g > p.r + 30 && p.g > p.b + 30) ++creatureGreen;
    }
  }
  EXPECT_GT(creatureGreen, 2000);

  view->showNotifyPopup();
  runTo(view.get(), 76 + 150);
  const RgbaImage popup = draw(view.get());
  const Colour front = colourAt(popup, 100, 820);  // the envelope's card-coloured front
  EXPECT_GT(front.r, 170);
  EXPECT_GT(front.r, front.b + 50);
  const Colour ribbon = colourAt(popup, 150, 230);
  EXPECT_GT(ribbon.b, ribbon.g + 40);
  const Colour sheet = colourAt(popup, 200, 560);
  EXPECT_GT(sheet.r + sheet.g + sheet.b, 3 * 200);
}

// The days on the letter popup's ribbon are white letters at 85 %: where a
// letter covers the ribbon, the picture is 0.85 white over 0.15 ribbon, and
// no pixel is brighter than that.
TEST_F(CrossPromoSequencesTest, TheDaysOnTheRibbonAreWhiteLettersAtEightyFivePercent) {
  ASSERT_TRUE(context.ready()) << context.error();
  Ref<CrossPromoKvb3View> view = viewWith(serverRecord({}));
  view->showNotifyPopup();
  runTo(view.get(), 200);  // the text came at 45/42 s and settled 45/42 s later
  BaseElement* days = view->popupSlot()->getChildWithName("ntextBox");
  ASSERT_NE(days, nullptr);
  const RgbaImage with = draw(view.get());
  days->visible = false;
  const RgbaImage ribbon = draw(view.get());
  int letters = 0;
  int brighter = 0;
  const int left = std::max(static_cast<int>(days->drawX), 0);
  const int top = std::max(static_cast<int>(days->drawY), 0);
  for (int y = top; y < std::min<int>(top + days->height, with.height); ++y) {
    for (int x = left; x < std::min<int>(left + days->width, with.width); ++x) {
      const std::uint8_t* p = with.at(x, y);
      const std::uint8_t* q = ribbon.at(x, y);
      int near = 0;
      int changed = 0;
      for (int c = 0; c < 3; ++c) {
        const float white = 0.85f * 255 + 0.15f * q[c];
        if (p[c] > white + 6) ++brighter;
        if (std::abs(p[c] - white) <= 6) ++near;
        changed += std::abs(p[c] - q[c]);
      }
      if (near == 3 && changed > 60) ++letters;
    }
  }
  EXPECT_GT(letters, 100);
  EXPECT_EQ(brighter, 0);
}

// The release popup's text lies on the cream sheet in dark letters (the
// small font's own ink under the white tint).
TEST_F(CrossPromoSequencesTest, TheReleaseTextReadsOnTheCreamSheet) {
  ASSERT_TRUE(context.ready()) << context.error();
  Ref<CrossPromoKvb3View> view = viewWith(serverRecord({{"released", true}}));
  view->showReleasePopup();
  runTo(view.get(), 150);
  const RgbaImage popup = draw(view.get());
  if (const char* folder = std::getenv("GULPO_SCREENSHOTS"); folder != nullptr && *folder) {
    writePng(std::string(folder) + "/release-popup.png", popup);
  }
  BaseElement* text = view->popupSlot()->getChildWithName("container")->getChildWithName("textBox");
  ASSERT_NE(text, nullptr);
  int ink = 0;
  int sheet = 0;
  const int left = static_cast<int>(text->drawX);
  const int top = static_cast<int>(text->drawY);
  for (int y = std::max(top, 0); y < std::min<int>(top + text->height, popup.height); ++y) {
    for (int x = std::max(left, 0); x < std::min<int>(left + text->width, popup.width); ++x) {
      const Colour p = colourAt(popup, x, y);
      if (p.r + p.g + p.b > 3 * 200) ++sheet;
      if (p.r + p.g + p.b < 3 * 60) ++ink;
    }
  }
  EXPECT_GT(sheet, 0) << "the text lies on the sheet";
  EXPECT_GT(ink, 150);
}
