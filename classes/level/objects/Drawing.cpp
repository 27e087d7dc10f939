/*
 * Shows a picture page, an album thumbnail or an item hidden in a level, that opens into a popup
 * when touched. showDrawing loads the textures, builds a veil with a canvas on it and plays the
 * opening; hideDrawing plays the closing, and timelineFinished settles the state after either one.
 * dg selects the picture or the placeholder, drawingVisible stays set until the closing has ended,
 * and animating keeps touches from opening or closing the popup meanwhile. The popup is painted by
 * drawDrawing, apart from the page itself. Sharing composes a fresh bitmap from the picture files.
 */
#include "classes/level/objects/Drawing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "classes/level/effects/StarsBreak.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "platform/Config.h"
#include "platform/TimerQueue.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/support/PlatformImage.h"
#include "tillerkit/visual/AnimationsPool.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Pictures.
constexpr int kThumbPage = 458;
constexpr int kLockedPicture = 459;
constexpr int kSocialPicture = 460;
constexpr int kFirstThumbnail = 462;
// Pictures and thumbnails are numbered in the same order without gaps: picture 3 is resource 416 +
// 3 = 419 and its thumbnail 462 + 3 = 465.
constexpr int kFirstPicture = 416;
constexpr int kCanvas = 485;
constexpr int kHiddenFrames = 232;
constexpr int kSparkles = 12;
constexpr int kFoundSparkles = 10;
constexpr int kPopupMarkers = 9;
constexpr int kSocialIcon = 0;  // of MenuArt::SOCIAL_BUTTON
// Places on the canvas (quads of kPopupMarkers).
constexpr int kSocialTextPlace = 1;
constexpr int kSocialPicturePlace = 2;
constexpr int kLockedPicturePlace = 3;
constexpr int kLockedTextPlace = 4;
constexpr int kTapHintPlace = 6;
constexpr int kButtonPlace = 8;
// Texts.
constexpr int kSocialButton = 51;
constexpr int kShareButton = 52;
constexpr int kLockedText = 53;
constexpr int kSocialText = 54;
constexpr int kShareMessage = 165;
constexpr int kTapToClose = 168;
constexpr int kFoundText = 49;

constexpr int kClickSound = 54;
// Used for the veil and the canvas alike, so that the fade and the scaling end together.
constexpr float kPopupSeconds = 0.2f;
constexpr double kSocialPageDelay = 0.1;
constexpr RGBAColor kLockedPage{126 / 255.0f, 81 / 255.0f, 52 / 255.0f, 1};
constexpr RGBAColor kFaded{0.2f, 0.2f, 0.2f, 0.2f};
constexpr const char* kSocialThumbName = "facebookThumb";
// The same ids are used on the veil and on the canvas, so one id starts both halves of the
// movement.
enum PopupTimeline { OPENING = 0, CLOSING = 1 };

Ref<Timeline> colourTimeline(RGBAColor from, RGBAColor to) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(2);
  timeline->addKeyFrame(KeyFrame::makeColor(0, from, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(kPopupSeconds, to, FRAME_TRANSITION_LINEAR));
  return timeline;
}

// The delegate hears when the scaling ends. The colour timelines carry none, so each opening or
// closing is reported once.
Ref<Timeline> scaleTimeline(float from, float to, TimelineDelegate* delegate) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(2);
  timeline->addKeyFrame(KeyFrame::makeScale(0, from, from, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeScale(kPopupSeconds, to, to, FRAME_TRANSITION_LINEAR));
  timeline->delegate = delegate;
  return timeline;
}

// Null (reported) when the picture is not loaded.
Ref<Image> centred(int resource) {
  Ref<Image> image = Image::createWithResIDQuad(resource, 0);
  if (!image) return nullptr;
  image->setAnchors(CENTER);
  image->parentAnchor = CENTER;
  return image;
}

Ref<Text> canvasText(int font, int textID, float width) {
  Ref<Text> text = Text::createWithFontAndString(font, "");
  text->setAlignment(HCENTER);
  text->setStringAndWidth(gameString(gameStringID(textID)), width);
  return text;
}

// A text button, long or short as its label needs, and the social icon on
// the social one.
Ref<BaseElement> popupButton(int textID, int buttonID, ButtonDelegate* delegate, bool icon) {
  const std::string label = gameString(gameStringID(textID));
  // The label is measured in the big font first; one wider than 78, 156 or 312, by device, gets
  // the long button.
  const bool wide =
      Text::createWithFontAndString(MenuArt::BIG_FONT, label)->width > byDevice(78, 156, 312);
  Ref<GenericButton> button =
      wide ? MenuButtons::createButtonWithTextIDDelegate(label, buttonID, delegate)
           : MenuButtons::createShortButtonWithTextIDDelegate(label, buttonID, delegate);
  button->setTouchIncreaseLeftRightTopBottom(15, 15, 15, 0);
  if (icon) {
    Ref<Image> social = Image::createWithResIDQuad(MenuArt::SOCIAL_BUTTON, kSocialIcon);
    // A missing icon costs only the icon; the button still works without it.
    if (!social) return button;
    social->setAnchors(LEFT | VCENTER);
    social->parentAnchor = LEFT | VCENTER;
    social->y = -byDevice(2, 4, 8);
    button->addChild(social.get());
  }
  return button;
}

// Source-over of a straight-alpha picture onto an opaque-or-not one.
void paintOver(RgbaImage& into, const RgbaImage& picture, int left, int top) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Clipped pixel by pixel, so the picture may hang over any edge of the target without
      // reading or writing outside it.
      if (left + x < 0 || left + x >= into.width || top + y < 0 || top + y >= into.height) continue;
      const std::uint8_t* s = picture.at(x, y);
      std::uint8_t* d = into.at(left + x, top + y);
      const int a = s[3];
      for (int c = 0; c < 3; ++c)
        d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
      d[3] = static_cast<std::uint8_t>(a + d[3] * (255 - a) / 255);
    }
  }
}

// The decoded file of a picture in straight alpha.
RgbaImage straightPicture(int resource) {
  auto* resources = dynamic_cast<KVBResourceMgr*>(SharedObjects::resourceMgr());
  Ref<PlatformImage> image =
      resources != nullptr ? resources->UIImageFromResource(resource) : nullptr;
  if (!image || !image->hasBitmap()) return {};
  RgbaImage bitmap = image->bitmap();
  if (image->hasPremultipliedAlpha()) {
    // Undoes the premultiplication, since paintOver multiplies by alpha itself: a stored 64 with
    // alpha 128 becomes 64 * 255 / 128 = 127. Fully transparent pixels are skipped to avoid
    // dividing by zero, and the cap keeps a colour above its alpha from wrapping around in a byte.
    for (std::size_t i = 0; i + 3 < bitmap.pixels.size(); i += 4) {
      const int a = bitmap.pixels[i + 3];
      for (int c = 0; c < 3 && a > 0; ++c) {
        bitmap.pixels[i + c] =
            static_cast<std::uint8_t>(std::min(255, bitmap.pixels[i + c] * 255 / a));
      }
    }
  }
  return bitmap;
}

}  // namespace

Drawing::Drawing(Texture2D* page) : Image(page) {}

Drawing::~Drawing() {
  // The scheduled calls capture this, so they must be cancelled before the object goes. The popup
  // is taken down before the textures its images show are released.
  TimerQueue::shared().cancelAll(this);
  if (dim != nullptr) removePopupAnimation();
  freePicture();
}

Ref<Drawing> Drawing::createThumbnail(int picture, float thumbScale) {
  Ref<Drawing> drawing = Image::createWithResIDQuad<Drawing>(kThumbPage, 0);
  if (!drawing) return nullptr;
  drawing->dg = picture;
  if (picture >= 0 && picture < KVBPreferences::DRAWINGS_COUNT) {
    if (Ref<Image> thumb = centred(kFirstThumbnail + picture)) {
      thumb->doRestoreCutTransparency();
      thumb->setScale(thumbScale);
      drawing->addChild(thumb.get());
    }
  } else if (picture == LOCKED || picture == SOCIAL_PAGE) {
    drawing->color = kLockedPage;
    const bool social = picture == SOCIAL_PAGE;
    Ref<Image> thumb = centred(social ? kSocialPicture : kLockedPicture);
    if (!thumb) return drawing;
    thumb->setScale(social ? 0.42f : 0.3f);
    if (social) {
      thumb->setName(kSocialThumbName);
      thumb->rotation = 5;
      thumb->color = {0.8f, 0.8f, 0.8f, 0.8f};
    }
    drawing->addChild(thumb.get());
  }
  // The page's own scale and the tint of a locked page are kept off its children: the thumbnail
  // has its own scale, and the popup is added as a child later.
  drawing->passTransformationsToChilds = false;
  drawing->passColorToChilds = false;
  return drawing;
}

Ref<Drawing> Drawing::createHidden(int hiddenQuad, int picture) {
  Ref<Drawing> drawing = Image::createWithResIDQuad<Drawing>(kHiddenFrames, hiddenQuad);
  if (!drawing) return nullptr;
  drawing->dg = picture;
  drawing->ingame = true;
  drawing->passTransformationsToChilds = false;
  return drawing;
}

bool Drawing::onTouchDownXY(float touchX, float touchY) {
  // Children come first, so that a button in the popup gets its touch before that touch can close
  // the popup.
  if (BaseElement::onTouchDownXY(touchX, touchY)) return true;
  if (animating) return false;
  // An open popup swallows the touch even when it does not close, as while the share sheet is up,
  // so nothing behind it reacts.
  if (drawingVisible) {
    if (!shareVisible) hideDrawing();
    return true;
  }
  if (dg == EMPTY) return false;
  // The touch area is the middle 80% of an album page, also for a hidden item with a frame of
  // another size. A page 100 wide at scale 0.5 gives w = 40, so touches up to 20 from the centre
  // count.
  const Vector page = getQuadSize(kThumbPage, 0);
  const float w = page.x * 0.8f * scaleX;
  const float h = page.y * 0.8f * scaleY;
  const float cx = drawX + width / 2;
  const float cy = drawY + height / 2;
  if (std::abs(touchX - cx) > w / 2 || std::abs(touchY - cy) > h / 2) return false;
  showDrawing();
  return true;
}

// The picture, and in a level the canvas too (the album's pack holds it).
void Drawing::loadPicture() {
  ResourceMgr* resources = SharedObjects::resourceMgr();
  if (resources == nullptr) return;
  // The flags make repeated calls harmless and tell freePicture exactly what to give back. A
  // negative dg is a placeholder and has no picture to load.
  if (!pictureLoaded && dg >= 0) {
    resources->loadResource(KVBResourceMgr::handleRetinaResource(kFirstPicture + dg));
    pictureLoaded = true;
  }
  if (ingame && !canvasLoaded) {
    resources->loadResource(KVBResourceMgr::handleRetinaResource(kCanvas));
    canvasLoaded = true;
  }
}

void Drawing::freePicture() {
  ResourceMgr* resources = SharedObjects::resourceMgr();
  if (resources == nullptr) return;
  if (pictureLoaded) {
    // The resource is found through dg again, so dg must not change while pictureLoaded is set.
    // openSocialPage may change it because the social page loads no picture.
    resources->freeResource(KVBResourceMgr::handleRetinaResource(kFirstPicture + dg));
    pictureLoaded = false;
  }
  if (canvasLoaded) {
    resources->freeResource(KVBResourceMgr::handleRetinaResource(kCanvas));
    canvasLoaded = false;
  }
}

void Drawing::showDrawing() {
  // Loading comes first because the popup's images are made from these resources.
  loadPicture();
  if (!ingame) {
    AnalyticsEvents::current().logEvent(
        "DRAWSCR_PICTURE_PRESSED",
        {{"picture_id", dg}, {"picture_locked", dg == LOCKED || dg == SOCIAL_PAGE}});
  }
  if (!createPopupAnimation()) return;
  drawingVisible = true;
  // Set after the popup is built, since removing an earlier popup clears the flag. It is cleared
  // again when the canvas has finished opening.
  animating = true;
  if (delegate != nullptr) delegate->drawingShowing(this);
  dim->playTimeline(OPENING);
  holder->playTimeline(OPENING);
}

void Drawing::hideDrawing() {
  if (dim == nullptr) return;
  // The hint goes at once, but drawingVisible stays set so that drawDrawing keeps painting the
  // popup while it shrinks.
  tapText->visible = false;
  animating = true;
  dim->playTimeline(CLOSING);
  holder->playTimeline(CLOSING);
}

bool Drawing::createPopupAnimation() {
  if (dim != nullptr) removePopupAnimation();
  // The canvas is made before anything is attached, so a failure leaves no half-built popup and
  // showDrawing can simply give up.
  Ref<Image> canvas = centred(kCanvas);
  if (!canvas) return false;
  Ref<RectangleElement> veil = ::create<RectangleElement>();
  veil->width = SCREEN_WIDTH;
  veil->height = SCREEN_HEIGHT;
  // Hidden from the ordinary drawing of the children; drawDrawing shows it just for its own pass.
  veil->visible = false;
  veil->color = {0, 0, 0, 0};
  // The veil's alpha only runs between 0 and 0.5, and the canvas must not fade with it.
  veil->passColorToChilds = false;
  veil->addTimelineWithID(colourTimeline({0, 0, 0, 0}, {0, 0, 0, 0.5f}).get(), OPENING);
  veil->addTimelineWithID(colourTimeline({0, 0, 0, 0.5f}, {0, 0, 0, 0}).get(), CLOSING);
  addChild(veil.get());
  dim = veil.get();

  canvas->setScale(0);
  addPictureParts(*canvas);
  canvas->addTimelineWithID(scaleTimeline(0, 1, this).get(), OPENING);
  canvas->addTimelineWithID(scaleTimeline(1, 0, this).get(), CLOSING);
  dim->addChild(canvas.get());
  holder = canvas.get();

  Ref<Text> hint =
      Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kTapToClose)));
  hint->setAlignment(HCENTER);
  hint->setScale(0.7f);
  hint->visible = false;
  hint->setAnchors(CENTER);
  setElementPositionWithQuadCenter(hint.get(), kPopupMarkers, kTapHintPlace);
  hint->parentAnchor = TOP | LEFT;
  canvas->addChild(hint.get());
  tapText = hint.get();
  if (ingame) addFoundParts(*canvas);
  return true;
}

// In a level: "found" over the canvas, and a burst of sparkles from it.
void Drawing::addFoundParts(Image& canvas) {
  Ref<Text> found =
      Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kFoundText)));
  found->setAlignment(HCENTER);
  found->parentAnchor = TOP | HCENTER;
  found->setAnchors(BOTTOM | HCENTER);
  canvas.addChild(found.get());

  Ref<Image> shards = Image::createWithResID(kSparkles);
  // Without the sparkle picture the "found" label still shows; only the burst is left out.
  if (!shards) return;
  shards->doRestoreCutTransparency();
  Ref<AnimationsPool> pool = ::create<AnimationsPool>();
  Ref<StarsBreak> burst = ::create<StarsBreak>(kFoundSparkles, shards.get());
  burst->particlesDelegate = pool.get();
  burst->x = canvas.width / 2;
  burst->y = canvas.height / 2;
  pool->addChild(burst.get());
  canvas.addChild(pool.get());
  burst->startSystem(kFoundSparkles);
}

// The picture (or the placeholder and its message) and the button.
void Drawing::addPictureParts(Image& canvas) {
  const float textWidth = canvas.width * 0.8f;
  Ref<BaseElement> button;
  if (dg >= 0) {
    if (Ref<Image> picture = centred(kFirstPicture + dg)) {
      picture->doRestoreCutTransparency();
      canvas.addChild(picture.get());
    }
    // When social networks are hidden no share button is made, and the popup shows the picture
    // alone.
    if (!KVBPreferences::shouldHideSocialNetworks()) {
      button = popupButton(kShareButton, SHARE_BUTTON, this, false);
    }
  } else {
    const bool social = dg == SOCIAL_PAGE;
    canvas.passColorToChilds = false;
    if (Ref<Image> placeholder = centred(social ? kSocialPicture : kLockedPicture)) {
      placeholder->color = kFaded;
      setElementPositionWithQuadCenter(placeholder.get(), kPopupMarkers,
                                       social ? kSocialPicturePlace : kLockedPicturePlace);
      placeholder->parentAnchor = TOP | LEFT;
      canvas.addChild(placeholder.get());
    }
    Ref<Text> message =
        canvasText(MenuArt::SMALL_FONT, social ? kSocialText : kLockedText, textWidth);
    message->anchor = TOP | HCENTER;
    message->parentAnchor = TOP | LEFT;
    setElementPositionWithQuadCenter(message.get(), kPopupMarkers,
                                     social ? kSocialTextPlace : kLockedTextPlace);
    canvas.addChild(message.get());
    if (social) button = popupButton(kSocialButton, SOCIAL_BUTTON, this, true);
  }
  // Reached without a button by a locked page or by a picture that may not be shared.
  if (!button) return;
  button->setAnchors(CENTER);
  setElementPositionWithQuadCenter(button.get(), kPopupMarkers, kButtonPlace);
  button->parentAnchor = TOP | LEFT;
  // The button is still created under age restrictions, only not shown; onButtonPressed checks the
  // same setting again before acting.
  button->visible = KVBPreferences::isAgeRestrictionsOff();
  canvas.addChild(button.get());
}

// Takes the popup down without touching drawingVisible or the loaded textures, so that
// createPopupAnimation can also use it to replace a popup. The three pointers are cleared
// together, and a null dim means that there is no popup.
void Drawing::removePopupAnimation() {
  if (holder != nullptr) holder->removeAllChilds();
  if (dim != nullptr) {
    dim->removeAllChilds();
    removeChild(dim);
  }
  dim = nullptr;
  holder = nullptr;
  tapText = nullptr;
  animating = false;
}

void Drawing::timelineFinished(Timeline* timeline) {
  // The timeline is told apart by comparing it with the canvas's own two, so this must happen
  // while holder is still set.
  if (holder == nullptr || timeline == nullptr) return;
  animating = false;
  if (timeline == holder->getTimeline(OPENING)) {
    tapText->visible = true;
  } else if (timeline == holder->getTimeline(CLOSING)) {
    // The images go before their textures are freed, and the delegate is told last, when the
    // drawing is back in its closed state.
    removePopupAnimation();
    drawingVisible = false;
    freePicture();
    if (delegate != nullptr) delegate->drawingHidden(this);
  } else {
    reportAssertion("Assert");
  }
}

void Drawing::drawDrawing() {
  if (!drawingVisible || dim == nullptr) return;
  // Visible for this one call only, so the owner decides when the popup is painted and the normal
  // pass does not paint it a second time.
  dim->visible = true;
  dim->draw();
  dim->visible = false;
}

void Drawing::onButtonPressed(int buttonID) {
  KVBSoundMgr::sharedPlaySound(kClickSound);
  if (!KVBPreferences::isAgeRestrictionsOff()) return;
  if (buttonID == SHARE_BUTTON) {
    share();
  } else if (buttonID == SOCIAL_BUTTON) {
    // Runs 0.1 s after the press instead of inside the button's callback; the destructor cancels
    // it if the drawing goes first.
    TimerQueue::shared().schedule(this, "socialPage", kSocialPageDelay,
                                  [this] { openSocialPage(); });
  }
}

RgbaImage Drawing::composeSharedPicture() const {
  if (dg < 0) return {};
  RgbaImage canvas = straightPicture(kCanvas);
  const RgbaImage picture = straightPicture(kFirstPicture + dg);
  if (canvas.empty() || picture.empty()) return {};
  // The picture's corner lies at (40, 60) on the smallest device class and is scaled with it: a
  // factor of 4 gives (160, 240).
  const int offset = static_cast<int>(byDevice(1, 2, 4));
  paintOver(canvas, picture, 40 * offset, 60 * offset);
  return canvas;
}

void Drawing::share() {
  RgbaImage picture = composeSharedPicture();
  // Left before shareVisible is set; otherwise no handler would ever clear it and a touch could no
  // longer close the popup.
  if (picture.empty()) {
    reportAssertion("The picture to share cannot be read");
    return;
  }
  const std::vector<ShareItem> items = {gameString(gameStringID(kShareMessage)),
                                        Config::string("product_url", "https://gulpo.example.org/"),
                                        std::move(picture)};
  const Vector buttonSize = getQuadSize(MenuArt::LONG_BUTTON, 0);
  Vector anchor = getQuadOffset(kPopupMarkers, kButtonPlace);
  // Moves the corner up and left by half a button, so that the marker's offset becomes the middle
  // of the rectangle handed to the share sheet.
  anchor = {anchor.x - buttonSize.x / 2, anchor.y - buttonSize.y / 2};
  shareVisible = true;
  const int shared = dg;
  // The handler holds a reference, so the drawing outlives the share sheet, and a copy of the
  // picture number, so the event names the picture that was shared. shareVisible is cleared
  // whether or not the sharing was completed.
  Ref<Drawing> self(this);
  ApplicationFunctionality::showActivityViewExcludedActivityTypesOffsetSizeHandler(
      items, {"copyToPasteboard", "message", "mail", "assignToContact", "print"}, anchor,
      buttonSize, [self, shared](const std::string&, bool completed) {
        if (completed) {
          AnalyticsEvents::current().logEvent("DRAWSCR_PICTURE_SHARED", {{"picture_id", shared}});
        }
        self->shareVisible = false;
      });
}

// Visiting the maker's page finds picture 0: the thumbnail turns into it and
// its popup opens on the picture.
void Drawing::openSocialPage() {
  KVBPreferences::setDrawingUnlocked(0, 1);
  // From here on the drawing is an ordinary picture: the next popup shows picture 0 with the share
  // button in place of the social one. The locked tint and the named placeholder go with the old
  // role.
  dg = 0;
  color = RGBAColor{};
  removeChildWithName(kSocialThumbName);
  if (Ref<Image> thumb = centred(kFirstThumbnail)) addChild(thumb.get());
  hideDrawing();
  ApplicationFunctionality::openURL(
      Config::string("social_page_url", "https://social.example.org/marrowbell"));
  if (delegate != nullptr) delegate->drawingFound(this);
  CloudSupport::updateInBackground();
  // Fires after 0.1 s while the closing takes 0.2 s, so the old popup is normally still shrinking;
  // createPopupAnimation then removes it and builds the new one in its place.
  TimerQueue::shared().schedule(this, "showFound", kSocialPageDelay, [this] { showDrawing(); });
}
