#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "classes/app/LaunchedGame.h"
#include "classes/play/GameController.h"
#include "classes/play/promo/CrossPromoKvb3Loader.h"
#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/play/promo/GulpoAnimController.h"
#include "classes/play/promo/MagicWandAnimController.h"
#include "classes/progress/KVBPreferences.h"
#include "platform/AtomicFile.h"
#include "platform/MainThreadQueue.h"
#include "platform/PngWriter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/GameObject.h"
#include "tillerkit/visual/font/Text.h"

namespace {

using nlohmann::json;
using P = KVBPreferences;

constexpr long long kServerTime = 1443515788;

json record(const json& changes) {
  json r = {{"promo_id", "kvb3"},
            {"device_id", "D1"},
            {"shared_data", nullptr},
            {"promo_active", true},
            {"promo_time", std::to_string(kServerTime + 62LL * 86400)},
            {"server_time", std::to_string(kServerTime)},
            {"email", nullptr},
            {"tel", nullptr},
            {"apple_link", "lk:app:42"}};
  if (changes.is_object()) r.update(changes);
  return r;
}

// Box 1's levels on the phone with the promotion server on this machine
// serving a campaign record; wins are reported as the scene reports them.
class CrossPromoKvb3LevelTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    env.set(Config::environmentName(CrossPromoKvb3Loader::SERVER_ENTRY), server.url(""));
    Config::reload();
  }
  void TearDown() override {
    GameTest::TearDown();
    setAlertPresenter(nullptr);
    env.restore();
    Config::reload();
  }

  // Levels won before (wins and stars) up to `completed`, the record served,
  // and level L (counted from 1) of box 1 opened with the record in hand.
  GameController& open(const json& served, int completed, int level, const char* device = "phone") {
    server.on("/promo", [served](const LoopbackRequest& r) {
      return LoopbackReply::with(200, r.method == "POST" ? R"({"result": 1})" : served.dump());
    });
    LaunchedGame& running = launch({}, device, 1, level);
    EXPECT_TRUE(running.ready()) << running.error();
    EXPECT_TRUE(running.framesUntilActive(ROOT_CHILD_GAME));
    for (int l = 0; l < completed; ++l) {
      P::setWinsForPackLevel(1, 0, l);
      P::setStarsForPackLevel(3, 0, l);
      P::setUnlockedForPackLevel(1, 0, l + 1);
    }
    // The questions are recorded instead of shown (over the root's presenter).
    setAlertPresenter([this](const AlertRequest& r) { alerts.push_back(r); });
    auto& screen = *dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME));
    EXPECT_TRUE(drainMainThreadUntil([&] {
      game->frames(1);
      return screen.crossPromo()->isReady() && screen.crossPromo()->isActivePromo();
    }));
    return screen;
  }

  // The win comes once the record is in hand (a load in flight, as after an
  // activation, lets the campaign wait for the next win).
  void reportWin(GameController& level, int stars) {
    game->framesDrawingTheLast(30);
    ASSERT_TRUE(drainMainThreadUntil([&] {
      game->frames(1);
      return level.crossPromo()->isReady();
    }));
    level.scene()->starsCollected = stars;
    level.gameWon();
  }

  static BaseElement* holder(GameController& level) {
    return level.box()->result()->getChildWithName("crosspromo3_holder");
  }

  int wins(int levelIndex) { return P::getWinsForPackLevel(0, levelIndex); }

  std::vector<json> posted() {
    std::vector<json> records;
    for (const LoopbackRequest& r : server.requests()) {
      if (r.method == "POST") records.push_back(json::parse(r.body));
    }
    return records;
  }

  RgbaImage screen(const char* name) {
    const RgbaImage image =
        game->app().window()->readPixels(Application::sharedCanvas()->viewFramebuffer());
    const char* folder = std::getenv("GULPO_SCREENSHOTS");
    if (folder != nullptr && *folder != '\0') writePng(std::string(folder) + "/" + name, image);
    return image;
  }

  ScopedEnv env;
  LoopbackServer server;
  std::vector<AlertRequest> alerts;
};

// Phase 1: the third completed level's win goes to the teaser; the win is
// recorded and saved before the teaser takes the screen (a player who quits
// during it keeps the level), and only the result panel waits for its end.
TEST_F(CrossPromoKvb3LevelTest, TheTeaserTakesTheThirdCompletedLevelsWinOver) {
  GameController& level = open(record({}), 2, 3);
  CrossPromoKvb3View* promo = level.crossPromo();
  EXPECT_EQ(promo->getPhaseData(), PROMO_PHASE_TEASER);
  reportWin(level, 2);
  EXPECT_TRUE(promo->visible && promo->touchable);
  EXPECT_EQ(promo->animId(), PROMO_ANIM_PORTAL);
  EXPECT_EQ(P::getStarsForPackLevel(0, 2), 2);
  EXPECT_EQ(P::getUnlockedForPackLevel(0, 3), 1);
  EXPECT_EQ(wins(2), 1);
  const UserDefaults saved(data.file("preferences.plist"));
  EXPECT_EQ(saved.objectForKey("WINS_0_2").asInteger(), 1) << "on the disk";
  EXPECT_EQ(saved.objectForKey("STARS_0_2").asInteger(), 2);
  EXPECT_EQ(saved.objectForKey("UNLOCKED_0_3").asInteger(), 1);
  EXPECT_FALSE(level.box()->result()->touchable);

  // The letter reaches the creature: phase 2, posted.
  promo->showNotifyPopup();
  EXPECT_TRUE(drainMainThreadUntil([&] { return promo->isReady(); }));
  ASSERT_EQ(posted().size(), 1u);
  EXPECT_EQ(posted()[0]["shared_data"], "2");

  promo->cleanTeaserLevel();
  EXPECT_EQ(wins(2), 1);
  // The panel that follows already carries the letter of phase 2.
  EXPECT_TRUE(holder(level)->visible);
  promo->cleanTeaserLevel();
  EXPECT_EQ(wins(2), 1) << "one win, one won handling";
}

// A record an earlier version kept in the preferences moves to its cache
// file at start-up: a player who stays in the menus saves it no more.
TEST_F(CrossPromoKvb3LevelTest, ARecordLeftInThePreferencesMovesOutAtStartUp) {
  const json kept = record({{"shared_data", "2"}});
  Preferences::sharedSetStringForKey(kept.dump(2), CrossPromoKvb3Loader::CACHE_KEY);
  Preferences::sharedSavePreferences();
  UserDefaults::resetStandardUserDefaults();
  LaunchedGame& running = launch({}, "phone");
  ASSERT_TRUE(running.ready()) << running.error();
  EXPECT_TRUE(running.framesUntilActive(ROOT_CHILD_MENU));
  const UserDefaults saved(data.file("preferences.plist"));
  EXPECT_TRUE(saved.objectForKey(CrossPromoKvb3Loader::CACHE_KEY).isNone());
  EXPECT_EQ(json::parse(AtomicFile::read(CrossPromoKvb3Loader::cacheFilePath()).value_or("0")),
            kept);
}

TEST_F(CrossPromoKvb3LevelTest, BeforeThreeCompletedLevelsNothingTakesOver) {
  GameController& level = open(record({}), 1, 2);
  reportWin(level, 3);
  EXPECT_EQ(wins(1), 1);
  EXPECT_FALSE(level.crossPromo()->visible);
  EXPECT_FALSE(holder(level)->visible);
}

// Phase 2: the normal result panel, with the letter counting the days.
TEST_F(CrossPromoKvb3LevelTest, InPhaseTwoTheResultPanelCarriesTheLetter) {
  GameController& level = open(record({{"shared_data", "2"}}), 3, 4);
  reportWin(level, 3);
  EXPECT_EQ(wins(3), 1);
  EXPECT_TRUE(holder(level)->visible && holder(level)->touchable);
  auto* label = dynamic_cast<Text*>(level.crossPromo()->letter()->getChildWithName("letter_text"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString().value_or(""), "62 days left");
  EXPECT_EQ(level.crossPromo()->animId(), PROMO_ANIM_RESULT_LETTER);
  // The entrance ends in the endless pulses.
  game->framesDrawingTheLast(240);
  EXPECT_EQ(level.crossPromo()->animId(), PROMO_ANIM_IDLE);
}

// Phase 3: the release level takes the win over; once the release popup was
// cancelled, nothing of the campaign comes back.
TEST_F(CrossPromoKvb3LevelTest, ReleasedTheReleaseLevelTakesOverUntilCancelled) {
  GameController& level = open(record({{"shared_data", "2"}, {"released", true}}), 3, 4);
  CrossPromoKvb3View* promo = level.crossPromo();
  EXPECT_EQ(promo->getPhaseData(), PROMO_PHASE_RELEASED);
  reportWin(level, 3);
  EXPECT_EQ(promo->animId(), PROMO_ANIM_RELEASE_LEVEL);
  EXPECT_EQ(wins(3), 1) << "recorded before the release level";
  promo->showReleasePopup();
  EXPECT_EQ(promo->getPhaseData(), PROMO_PHASE_FINISHED);
  EXPECT_EQ(Preferences::sharedGetStringForKey(CrossPromoKvb3View::PHASE_FINISHED_KEY).asString(),
            "true");
  // Closing asks first; confirmed, the level's won handling follows.
  promo->onButtonPressed(PROMO_BUTTON_RELEASE_CLOSE);
  ASSERT_EQ(alerts.size(), 1u);
  alerts[0].onDismiss(0);
  EXPECT_TRUE(Preferences::sharedGetBooleanForKey(CrossPromoKvb3View::RELEASE_CANCELED_KEY));
  EXPECT_EQ(wins(3), 1);
  EXPECT_FALSE(holder(level)->visible);
}

TEST_F(CrossPromoKvb3LevelTest, AfterTheReleaseWasCancelledNoLetterAndNoReleaseLevel) {
  for (const char* phase : {"2", "3"}) {
    SCOPED_TRACE(phase);
    GameController& level = open(record({{"shared_data", phase}, {"released", true}}), 3, 4);
    Preferences::sharedSetBooleanForKey(true, CrossPromoKvb3View::RELEASE_CANCELED_KEY);
    reportWin(level, 3);
    EXPECT_EQ(wins(3), 1);
    EXPECT_FALSE(holder(level)->visible);
    P::setWinsForPackLevel(0, 0, 3);
  }
}

// Tapping the letter opens the letter popup over the locked result panel;
// its close button only closes it and unlocks the panel, posting nothing.
TEST_F(CrossPromoKvb3LevelTest, TheLetterOpensTheLetterPopupAgain) {
  GameController& level = open(record({{"shared_data", "2"}}), 3, 4);
  CrossPromoKvb3View* promo = level.crossPromo();
  reportWin(level, 3);
  promo->onButtonPressed(PROMO_BUTTON_LETTER);
  ASSERT_NE(promo->popupSlot(), nullptr);
  EXPECT_NE(promo->popupSlot()->getChildWithName("POPUP_TEASER_LETTER"), nullptr);
  EXPECT_FALSE(level.box()->result()->touchable);
  promo->onButtonPressed(PROMO_BUTTON_LETTER_POPUP_CLOSE);
  EXPECT_TRUE(level.box()->result()->touchable);
  EXPECT_EQ(wins(3), 1);
  EXPECT_TRUE(posted().empty());
}

// The release popup opened from the result panel's letter (the game came out
// while the panel showed the letter) only closes and unlocks the panel: the
// win's handling does not run again.
TEST_F(CrossPromoKvb3LevelTest, TheReleasePopupFromTheResultPanelOnlyCloses) {
  GameController& level = open(record({{"shared_data", "2"}}), 3, 4);
  CrossPromoKvb3View* promo = level.crossPromo();
  reportWin(level, 3);
  ASSERT_EQ(wins(3), 1);
  promo->_sharedData = PROMO_PHASE_RELEASED;
  promo->onButtonPressed(PROMO_BUTTON_LETTER);
  EXPECT_FALSE(level.box()->result()->touchable);
  promo->onButtonPressed(PROMO_BUTTON_RELEASE_CLOSE);
  ASSERT_EQ(alerts.size(), 1u);
  alerts[0].onDismiss(0);
  EXPECT_EQ(wins(3), 1);
  EXPECT_TRUE(level.box()->result()->touchable);
}

// The letter is drawn on the result panel, at the same place of the panel
// on the phone as on the retina phone (whose screen and art are twice as
// large): the pixels that change when the holder is hidden cover the same
// share of the screen.
TEST_F(CrossPromoKvb3LevelTest, TheLetterIsOnTheResultPanelsPixelsOnEveryPhone) {
  struct Box {
    float left = 1, top = 1, right = 0, bottom = 0;
  };
  std::vector<Box> boxes;
  for (const char* device : {"phone", "retina"}) {
    SCOPED_TRACE(device);
    GameController& level = open(record({{"shared_data", "2"}}), 3, 4, device);
    reportWin(level, 2);  // no confetti
    game->framesDrawingTheLast(400);
    const RgbaImage with = screen((std::string("promo-letter-") + device + ".png").c_str());
    holder(level)->visible = false;
    game->frames(1);
    const RgbaImage without = screen((std::string("promo-no-letter-") + device + ".png").c_str());
    Box box;
    int changed = 0;
    for (int y = 0; y < with.height; ++y) {
      for (int x = 0; x < with.width; ++x) {
        const std::uint8_t* a = with.at(x, y);
        const std::uint8_t* b = without.at(x, y);
        const int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        if (d < 60) continue;
        ++changed;
        const float u = static_cast<float>(x) / with.width;
        const float v = static_cast<float>(y) / with.height;
        box = {std::min(box.left, u), std::min(box.top, v), std::max(box.right, u),
               std::max(box.bottom, v)};
      }
    }
    // The envelope, the days and the shine, in the panel's upper left.
    EXPECT_GT(changed, with.width * with.height / 400);
    EXPECT_LT(box.right, 0.6f);
    EXPECT_LT(box.bottom, 0.95f);
    boxes.push_back(box);
    quit();
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NEAR(boxes[0].left, boxes[1].left, 0.03f);
  EXPECT_NEAR(boxes[0].top, boxes[1].top, 0.03f);
  EXPECT_NEAR(boxes[0].right, boxes[1].right, 0.03f);
  EXPECT_NEAR(boxes[0].bottom, boxes[1].bottom, 0.03f);
}

// Where an element was drawn last, in screen pixels: the centre of its
// rectangle (scales and rotations turn about it).
Vector drawnCentre(const BaseElement* element) {
  return Vector{element->drawX + element->width / 2, element->drawY + element->height / 2};
}

bool onTheScreen(Vector point) {
  return point.x >= 0 && point.x < SCREEN_WIDTH && point.y >= 0 && point.y < SCREEN_HEIGHT;
}

// The pixels that differ between two pictures of the same screen.
int changedPixels(const RgbaImage& a, const RgbaImage& b) {
  int changed = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t* p = a.at(x, y);
      const std::uint8_t* q = b.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 60) ++changed;
    }
  }
  return changed;
}

// Each screen the game runs on, by its --device name.
class CrossPromoKvb3ScreensTest : public CrossPromoKvb3LevelTest,
                                  public ::testing::WithParamInterface<const char*> {
protected:
  void tap(Vector at) {
    game->host().touchBegan(0, at.x, at.y);
    game->host().touchEnded(0, at.x, at.y);
    game->frames(1);
  }

  // The element is drawn (hiding it changes the picture) and its centre is
  // on the screen.
  void expectDrawnOnTheScreen(BaseElement* element, const RgbaImage& with) {
    element->visible = false;
    game->frames(1);
    EXPECT_GT(changedPixels(with, screen("promo-hidden.png")), 40) << element->name;
    element->visible = true;
    game->frames(1);
    const Vector at = drawnCentre(element);
    EXPECT_TRUE(onTheScreen(at)) << element->name << " at " << at.x << ", " << at.y;
  }

  // The element's drawn rectangle, at its scale, lies within the screen.
  static void expectWhollyOnTheScreen(const BaseElement* element) {
    ASSERT_NE(element, nullptr);
    const Vector centre = drawnCentre(element);
    const float halfWidth = element->width * std::abs(element->scaleX) / 2;
    const float halfHeight = element->height * std::abs(element->scaleY) / 2;
    EXPECT_TRUE(centre.x - halfWidth >= 0 && centre.x + halfWidth <= SCREEN_WIDTH &&
                centre.y - halfHeight >= 0 && centre.y + halfHeight <= SCREEN_HEIGHT)
        << element->name << " from " << centre.x - halfWidth << ", " << centre.y - halfHeight
        << " to " << centre.x + halfWidth << ", " << centre.y + halfHeight;
  }

  void teaserOn(const char* device) {
    GameController& level = open(record({}), 3, 4, device);
    CrossPromoKvb3View* promo = level.crossPromo();
    reportWin(level, 2);
    game->framesDrawingTheLast(540);  // portal, letter flight, popup settled
    BaseElement* scene = promo->getChildWithName("teaserLevel");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(onTheScreen(drawnCentre(scene->getChildWithName("support"))));
    BaseElement* popup = promo->popupSlot();
    ASSERT_NE(popup, nullptr);
    BaseElement* close = popup->getChildWithName("closeButton");
    BaseElement* notify = popup->getChildWithName("nbutton_1");
    ASSERT_TRUE(close != nullptr && notify != nullptr);
    const RgbaImage with = screen((std::string("promo-teaser-") + device + ".png").c_str());
    expectDrawnOnTheScreen(close, with);
    expectDrawnOnTheScreen(notify, with);

    tap(drawnCentre(notify));
    EXPECT_NE(popup->getChildWithName("itextBox"), nullptr) << "the notify button was pressed";
    tap(drawnCentre(close));
    EXPECT_EQ(alerts.size(), 1u) << "the close button asks first";
  }

  void releaseOn(const char* device) {
    GameController& level = open(record({{"shared_data", "2"}, {"released", true}}), 3, 4, device);
    CrossPromoKvb3View* promo = level.crossPromo();
    reportWin(level, 3);
    game->framesDrawingTheLast(270);  // the portal, the wand, its path, the arrow and its caption
    const RgbaImage scenePicture =
        screen((std::string("promo-release-level-") + device + ".png").c_str());
    BaseElement* scene = promo->getChildWithName("teaserLevel");
    ASSERT_TRUE(scene != nullptr && promo->_wand != nullptr && promo->_controller);
    EXPECT_TRUE(onTheScreen(drawnCentre(scene->getChildWithName("support"))));
    expectDrawnOnTheScreen(promo->_wand->_wand, scenePicture);
    for (const char* pointer : {"wand_arrow", "arrow_text"}) {
      expectWhollyOnTheScreen(promo->_wand->getChildWithName(pointer));
    }

    // The wand, dragged from where it is drawn onto Gulpo.
    const Vector grab = drawnCentre(promo->_wand->_wand);
    const GameObject* gulpo = promo->_controller->_gulpo;
    const Vector onto = drawnCentre(gulpo);
    const Vector drop{onto.x + 0.3f * gulpo->width, onto.y + 0.3f * gulpo->height};
    game->host().touchBegan(0, grab.x, grab.y);
    for (int step = 1; step <= 10; ++step) {
      const float t = static_cast<float>(step) / 10;
      game->host().touchMoved(0, grab.x + (drop.x - grab.x) * t, grab.y + (drop.y - grab.y) * t);
      game->frames(1);
    }
    game->host().touchEnded(0, drop.x, drop.y);
    EXPECT_EQ(promo->_controller->_animId, GulpoAnimController::WAND_TOUCHED);

    game->framesDrawingTheLast(660);  // the transformation, the letter, the popup settled
    BaseElement* popup = promo->popupSlot();
    ASSERT_NE(popup, nullptr);
    BaseElement* close = popup->getChildWithName("closeButton");
    ASSERT_NE(close, nullptr);
    const RgbaImage with = screen((std::string("promo-release-popup-") + device + ".png").c_str());
    expectDrawnOnTheScreen(close, with);
    expectDrawnOnTheScreen(popup->getChildWithName("button_1"), with);
    tap(drawnCentre(close));
    EXPECT_EQ(alerts.size(), 1u) << "the close button asks first";
  }
};

// On every screen the teaser's scene and letter popup lie on the screen:
// Gulpo's stand, the popup's notify and close buttons are drawn there and
// answer a finger. With GULPO_SCREENSHOTS the popup's picture is kept as
// promo-teaser-DEVICE.png.
TEST_P(CrossPromoKvb3ScreensTest, TheTeaserPopupIsOnTheScreenAndAnswersAFinger) {
  teaserOn(GetParam());
}

// On every screen the wand of the release level is drawn there and can be
// dragged onto Gulpo, and the release popup that follows has its play and
// close buttons drawn on the screen, the close button answering a finger.
// With GULPO_SCREENSHOTS the pictures are kept as
// promo-release-level-DEVICE.png and promo-release-popup-DEVICE.png.
TEST_P(CrossPromoKvb3ScreensTest, TheReleaseLevelAndPopupAreOnTheScreenAndAnswerAFinger) {
  releaseOn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Devices, CrossPromoKvb3ScreensTest,
                         ::testing::Values("phone", "retina", "tall", "tablet"));

}  // namespace
