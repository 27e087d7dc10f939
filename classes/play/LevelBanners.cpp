#include "classes/play/LevelBanners.h"

#include <algorithm>
#include <cmath>

#include "classes/play/GameController.h"
#include "classes/play/NotificationPermissionsPopup.h"
#include "classes/play/promo/BSInterstitialBanner.h"
#include "classes/play/promo/BSInterstitialBannerSystem.h"
#include "classes/play/promo/BannerSlots.h"
#include "classes/play/promo/CurtainBanner.h"
#include "classes/play/promo/CurtainBannerSystem.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/BoosterShopService.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/MenuArt.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/TimerQueue.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/View.h"

namespace {

constexpr const char* kShownKey = "Interstitial_times_shown";
constexpr const char* kPressedKey = "Interstitial_times_pressed";
constexpr const char* kRemovalTimer = "interstitialRemoval";
constexpr const char* kQuestionName = "notificationPermissionsPopup";
constexpr double kRemovalDelay = 0.1;
constexpr int kGameView = 0;
constexpr int kCurtainChild = 4;
// The curtain's strip and its built-in banner, whose heights the dropped
// curtain covers; a menu button's height.
constexpr int kStripQuad = 3;
constexpr int kBuiltInBanner = 15;
constexpr int kLongButton = 5;
// The pause buttons' slides: below the curtain, back, and at rest.
constexpr int kSlideDown = 0;
constexpr int kSlideBack = 1;
constexpr int kSlideRest = 2;
constexpr float kTouchWidening = 15;
constexpr size_t kMaxStoreIDLength = 20;
constexpr int kTeaserPack = 0;
constexpr int kTeaserLevel = 2;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A slide from `from` over `first` seconds to `via`, then over `second`
// seconds to `to`, in whole units.
Ref<Timeline> slide(Vector from, Vector via, Vector to, float first, float second) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(3);
  timeline->addKeyFrame(KeyFrame::makePosition(0, std::trunc(from.x), std::trunc(from.y),
                                               FRAME_TRANSITION_IMMEDIATE));
  timeline->addKeyFrame(KeyFrame::makePosition(first, std::trunc(via.x), std::trunc(via.y),
                                               FRAME_TRANSITION_EASE_OUT));
  timeline->addKeyFrame(KeyFrame::makePosition(second, std::trunc(to.x), std::trunc(to.y),
                                               FRAME_TRANSITION_EASE_OUT));
  return timeline;
}

}  // namespace

LevelBanners::LevelBanners(GameController& level) : level_(level) {}

LevelBanners::~LevelBanners() {
  TimerQueue::shared().cancelAll(this);
  if (question_) question_->setDelegate(nullptr);
  if (interstitial_) interstitial_->setDelegate(nullptr);
  if (curtain_) curtain_->delegate = nullptr;
}

std::string LevelBanners::levelText() const { return GameController::packAndLevel("%d-%d"); }

// --- The curtain over the pause menu ----------------------------------------------------

// Without a banner server there is nothing to promote: no curtain, and the
// pause buttons keep their places. Asked again at every pause until the
// feed has brought banners for the pause menu.
void LevelBanners::prepareCurtainBanner() {
  BannerSlots* slots = BannerSlots::installed();
  CurtainBannerSystem* slot = slots != nullptr ? slots->curtain("pause_menu") : nullptr;
  if (slot == nullptr || !slot->haveBannersToShow() ||
      Config::string("banner_server_url", "").empty()) {
    return;
  }
  curtain_ = create<CurtainBanner>(slot);
  curtain_->delegate = this;
  addButtonSlides();
}

// Each pause button gets a slide to its place below the dropped curtain
// (spread over the room left under it, at most a button's height apart), a
// slide back and a jump to rest.
void LevelBanners::addButtonSlides() {
  BaseElement* box = level_.pauseMenuButtonsBox.get();
  const float pad = static_cast<float>(byDevice(10, 20, 40));
  const float buttonHeight = getQuadSize(kLongButton, 0).y;
  const int count = box->childsCount();
  if (count == 0) return;
  float top =
      getQuadSize(MenuArt::PROMO, kStripQuad).y + getQuadSize(kBuiltInBanner, 0).y + pad - box->y;
  const float room = static_cast<float>(SCREEN_HEIGHT) - box->y - top;
  const float step = std::min(room / static_cast<float>(count) - pad, buttonHeight);
  if (static_cast<float>(count) * step < room) top += (room - static_cast<float>(count) * step) / 3;
  for (int i = 0; i < count; ++i) {
    BaseElement* button = box->getChild(i);
    if (button == nullptr) continue;
    if (auto* generic = dynamic_cast<GenericButton*>(button)) {
      generic->setTouchIncreaseLeftRightTopBottom(kTouchWidening, kTouchWidening, 0, 0);
    }
    const Vector rest{button->x, button->y};
    const Vector slot{rest.x, top + step * static_cast<float>(i)};
    const Vector below{slot.x, slot.y + pad};
    button->addTimelineWithID(slide(rest, below, slot, 0.25f, 0.15f).get(), kSlideDown);
    button->addTimelineWithID(slide(slot, below, rest, 0.15f, 0.25f).get(), kSlideBack);
    button->addTimelineWithID(slide(rest, rest, rest, 0, 0).get(), kSlideRest);
  }
}

void LevelBanners::playButtonSlides(int timelineID) {
  BaseElement* box = level_.pauseMenuButtonsBox.get();
  for (int i = 0; i < box->childsCount(); ++i) {
    BaseElement* button = box->getChild(i);
    if (button != nullptr && button->hasTimeline(timelineID)) button->playTimeline(timelineID);
  }
}

void LevelBanners::showCurtainBanner() {
  View* view = level_.getView(kGameView);
  if (!curtain_) prepareCurtainBanner();
  if (!curtain_ || view == nullptr) return;
  view->addChildWithID(curtain_.get(), kCurtainChild);
  curtain_->touchable = true;
  if (curtain_->getLocation() != "pause_menu") return;
  curtain_->showBanner();
  if (KVBPreferences::getCurtainInPauseMenuOpened() && curtain_->promoMainHidden) {
    curtain_->openMainPromo();
  }
}

// The buttons go back to rest, so that the next pause starts from there.
void LevelBanners::hideCurtainBanner() {
  if (!curtain_ || curtain_->parent == nullptr) return;
  curtain_->parent->removeChild(curtain_.get());
  playButtonSlides(kSlideRest);
}

void LevelBanners::curtainOpened(CurtainBanner* /*banner*/) {
  KVBPreferences::setCurtainInPauseMenuOpened(true);
  playButtonSlides(kSlideDown);
  hideBanner();
}

void LevelBanners::curtainClosed(CurtainBanner* /*banner*/) {
  KVBPreferences::setCurtainInPauseMenuOpened(false);
  playButtonSlides(kSlideBack);
  showBanner();
}

std::optional<std::string> LevelBanners::getCurrentPackAndLevel() { return levelText(); }

// --- The interstitial between levels ----------------------------------------------------

bool LevelBanners::showInterstitial() {
  BannerSlots* slots = BannerSlots::installed();
  BSInterstitialBannerSystem* slot =
      slots != nullptr ? slots->interstitial("between_levels") : nullptr;
  View* view = level_.getView(kGameView);
  if (slot == nullptr || view == nullptr || interstitial_) return false;
  const GameRoot& root = GameRoot::current();
  Ref<BSInterstitialBanner> banner =
      slot->getBannerToShowAfterPackLevel(root.getPack(), root.getLevel());
  if (!banner) return false;
  banner->setDelegate(this);
  view->addChildWithID(banner.get(), view->childsCount() + 1);
  interstitial_ = Ref<InterstitialBanner>(banner.get());
  // The won level stays as it is under the banner until it closes.
  level_.scene()->touchable = false;
  level_.hud()->touchable = false;
  const int shown = KVBPreferences::sharedGetIntForKey(kShownKey) + 1;
  KVBPreferences::sharedSetIntForKey(shown, kShownKey);
  AnalyticsEvents::current().logEvent("LEVWONSCR_INTERSTITIAL_SHOWN",
                                      {{"banner_id", banner->identifier()},
                                       {"level", PlistValue(levelText())},
                                       {"times shown", shown}});
  return true;
}

void LevelBanners::closeInterstitial() {
  if (!interstitial_) return;
  Ref<InterstitialBanner> closing = interstitial_;
  interstitial_ = nullptr;
  closing->setDelegate(nullptr);
  closing->touchable = false;
  level_.startNextLevel(GameController::LEAVE_DELAY_AFTER_INTERSTITIAL);
  level_.scene()->updateable = true;
  TimerQueue::shared().schedule(this, kRemovalTimer, kRemovalDelay, [closing] {
    if (closing->parent != nullptr) closing->parent->removeChild(closing.get());
  });
}

// A web or store page closes the banner; the shop opens over it and leaves
// it up.
void LevelBanners::interstitialActionButtonPressed() {
  if (!interstitial_) return;
  const std::string link = interstitial_->url();
  KVBPreferences::sharedSetIntForKey(KVBPreferences::sharedGetIntForKey(kPressedKey) + 1,
                                     kPressedKey);
  AnalyticsEvents::current().logEvent(
      "LEVWONSCR_INTERSTITIAL_PRESSED",
      {{"banner_id", interstitial_->identifier()},
       {"level", PlistValue(levelText())},
       {"times shown", KVBPreferences::sharedGetIntForKey(kShownKey)}});
  if (startsWith(link, "lk:sp")) {
    GameScene* scene = level_.scene();
    level_.tmpDimTime = scene->dimTime;
    scene->dimTime = 0;
    scene->updateable = false;
    openShop();
  } else if (link == "lk:cartoons") {
    leaveForCartoons();
  } else if (openOutsideLink(link)) {
    // The page opens outside the game at once, so the banner has done its
    // work: the next level comes.
    closeInterstitial();
  }
}

// --- The notification question -----------------------------------------------------------

// Without a view to show it on, the question is skipped and play goes on.
void LevelBanners::showNotificationPermissionsPopup() {
  View* view = level_.activeView();
  if (view == nullptr) {
    popupDidFinish(nullptr);
    return;
  }
  Ref<NotificationPermissionsPopup> question = create<NotificationPermissionsPopup>();
  question_ = Ref<BluePopup>(question.get());
  question_->setDelegate(this);
  question_->setName(kQuestionName);
  view->addChildWithID(question_.get(), view->childsCount() + 1);
  question_->showPopup();
  question_->visible = true;
  AnalyticsEvents::current().logEvent(
      "LEVWONSCR_PUSH-POPUP_SHOWN",
      {{"times_shown",
        PlistValue(NotificationPermissionsPopup::timesAskedForNotificationPermission())}});
}

void LevelBanners::popupDidFinish(BluePopup* popup) {
  if (popup != nullptr && popup->name != kQuestionName) return;
  question_ = nullptr;
  if (!showInterstitial()) level_.startNextLevel();
}

void LevelBanners::bookTeaserLevel(int pack, int level, int stars) {
  if (pack != kTeaserPack || level != kTeaserLevel) return;
  const int saved = KVBPreferences::getStarsForPackLevel(pack, level);
  if (stars > saved) KVBPreferences::setStarsForPackLevel(stars, pack, level);
  if (KVBPreferences::getUnlockedForPackLevel(pack, level + 1) == 0) {
    KVBPreferences::setUnlockedForPackLevel(1, pack, level + 1);
  }
}

// --- Links ------------------------------------------------------------------------------

void LevelBanners::openInternalLink(const std::string& link) {
  if (link == "lk:sp") {
    openShop();
  } else if (link == "lk:cartoons") {
    leaveForCartoons();
  } else {
    openOutsideLink(link);
  }
}

void LevelBanners::openShop() {
  level_.popup = BoosterShopService::current()
                     .openShop(level_.activeView(), &level_, BOOSTER_TAB_SUPERPOWERS)
                     .get();
  AnalyticsEvents::current().logEvent("SUPPOWSCR_SCREEN_SHOWN",
                                      {{"tab", PlistValue(std::string("sp"))}});
}

void LevelBanners::leaveForCartoons() {
  hideCurtainBanner();
  level_.exitCode = EXIT_TO_GALLERY;
  KVBSoundMgr::stopAll();
  level_.levelQuit();
}

// A store page only for a store id of digits (a feed's link must not steer
// the store address); web pages open in the browser, never through a shell.
bool LevelBanners::openOutsideLink(const std::string& link) {
  static const std::string kAppPrefix = "lk:app:";
  if (startsWith(link, kAppPrefix.c_str())) {
    const std::string storeID = link.substr(kAppPrefix.size());
    const bool digits =
        !storeID.empty() && storeID.size() <= kMaxStoreIDLength &&
        std::all_of(storeID.begin(), storeID.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
      Log::warning("a store link without a plain store id is ignored");
      return false;
    }
    ApplicationFunctionality::openAppWithDelegateAndAppID(nullptr, storeID);
    return true;
  }
  if (startsWith(link, "http")) {
    ApplicationFunctionality::openURL(link);
    return true;
  }
  Log::warning("a banner link of an unknown kind is ignored");
  return false;
}
