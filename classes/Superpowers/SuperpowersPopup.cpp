/*
 * Builds the shared shell of the booster popups and answers its buttons. Initialising stores the
 * delegate, then makes the panel, then the content, since content is placed on the panel. The
 * panel pointer is the state the builders share: it stays null when the atlas picture can't be
 * made, and round buttons are then left out. Buttons made here report back to the popup, which
 * tells them apart by ID.
 */
#include "classes/Superpowers/SuperpowersPopup.h"

#include <cmath>

#include "Videoplayer/VideoPlayer.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/SuperpowersPopupDelegate.h"
#include "classes/widgets/Factory.h"
#include "classes/widgets/MenuArt.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/VerticallyTiledImage.h"

namespace {

constexpr int kArt = MenuArt::BOOSTER_POPUP;
constexpr int kPanelTop = 24;
constexpr int kPanelCentre = 22;
constexpr int kPanelBottom = 21;
constexpr int kCloseIcon = 38;
// The superpowers video of the video platform's account.
constexpr const char* kVideoSetting = "superpowers_video_id";

}  // namespace

void SuperpowersPopup::initWithHeightAndDelegate(float height, SuperpowersPopupDelegate* delegate) {
  delegate_ = delegate;
  createPopupWithHeight(height);
  // Runs even when the panel could not be made, so an override has to cope with a null image_.
  createContent();
}

void SuperpowersPopup::createPopupWithHeight(float height) {
  Ref<VerticallyTiledImage> panel = Image::createWithResID<VerticallyTiledImage>(kArt);
  if (!panel) {
    // The element tree still takes the popup; it shows only its dim.
    Ref<BaseElement> empty = create<BaseElement>();
    addChild(empty.get());
    return;
  }
  panel->setTileVerticallyTopCenterBottom(kPanelTop, kPanelCentre, kPanelBottom);
  panel->setAnchors(CENTER);
  // The fraction is dropped before the height is set: 445.7 becomes 445.
  panel->setHeight(static_cast<int>(std::trunc(height)));
  image_ = panel.get();
  addChild(panel.get());
  closeButton_ = addRoundButton(kCloseIcon, BUTTON_CLOSE);
}

GenericButton* SuperpowersPopup::addRoundButton(int iconQuad, int buttonID) {
  // Without a panel there is nothing to hang the button on; callers get null and must be ready for
  // it.
  if (image_ == nullptr) return nullptr;
  Ref<GenericButton> button =
      Factory::createRoundPopupButtonWithResQuadIDDelegate(kArt, iconQuad, buttonID, this);
  if (!button) return nullptr;
  setElementPositionWithRelativeQuadOffsetEx(button.get(), kArt, kPanelTop, LEFT | TOP, iconQuad,
                                             CENTER, true);
  image_->addChild(button.get());
  return button.get();
}

void SuperpowersPopup::onButtonPressed(int buttonID) {
  if (buttonID == BUTTON_CLOSE) {
    if (delegate_ != nullptr) delegate_->superpowersPopupClosed();
    hidePopup();
  } else if (buttonID == BUTTON_VIDEO) {
    const std::string video = Config::string(kVideoSetting, "");
    VideoPlayer* player = VideoPlayer::instance();
    if (video.empty()) {
      Log::info("no superpowers video is configured");
    } else if (player != nullptr) {
      player->findVideoByID(video);
    }
    // Logged for every press of the video button, also when no video is configured or there is no
    // player.
    AnalyticsEvents::current().logEvent("SUPPOWSCR_VIDEOBT_PRESSED", {});
  } else {
    reportAssertion("a booster popup got a button it does not have");
  }
}
