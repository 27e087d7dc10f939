/*
 * Builds a booster's button, shine and count on a menu view and later brings the shown count up to
 * date. A constant record describes each booster; the add methods pass it to addBoosterButton and
 * the change methods pass the same record to refreshCounter. The two halves meet through child
 * names: the refresh looks up the counter and the shine by the names given when they were built.
 * No count is kept here, it is read from KVBPreferences whenever a counter is made or rewritten,
 * so the new number must be stored there before a change method is called.
 */
#include <string>

#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

// The booster counters of the level select and the box lists: a button to
// the booster shop, its shine and the count (an infinity sign while the
// booster is unlimited).

namespace {

constexpr int kArt = 125;
constexpr int kInfinity = 44;
constexpr int kHintShineGlow = 2;
constexpr float kShineSeconds = 0.8f;
const RGBAColor kCountColor{1, 1, 1, 0.6f};

// The int members except buttonID are quads of kArt, some drawn (up, down, shine) and some used
// only as places (numberAt, infinityAt). The infinity sign itself is the shared quad kInfinity, so
// infinityAt says where it stands, not what is drawn. The two function pointers are called afresh
// each time, which lets the records be constant while the counts change.
struct BoosterCounter {
  int up;
  int down;
  int buttonID;
  const char* buttonName;
  const char* shineName;
  int shine;
  const char* countName;
  int numberAt;
  int infinityAt;
  int (*count)();
  bool (*unlimited)();
};

const BoosterCounter kSuperpowers{22,
                                  23,
                                  MENU_BUTTON_SUPERPOWERS,
                                  "spButton",
                                  "buttonShine",
                                  26,
                                  "spCount",
                                  24,
                                  25,
                                  &KVBPreferences::getSuperpowersCount,
                                  &KVBPreferences::isUnlimitedSuperpowersEnabled};
const BoosterCounter kHints{0,
                            1,
                            MENU_BUTTON_HINTS,
                            "hintButton",
                            "buttonHintShine",
                            1,
                            "hintCount",
                            3,
                            4,
                            &KVBPreferences::getHintsCount,
                            &KVBPreferences::isUnlimitedHintsEnabled};
const BoosterCounter kMagnets{46,
                              47,
                              MENU_BUTTON_MAGNETS,
                              "magnetsButton",
                              "buttonShineMagnet",
                              48,
                              "magnetsCount",
                              49,
                              50,
                              &KVBPreferences::getMagnetsCount,
                              &KVBPreferences::isUnlimitedMagnetsEnabled};

// The count as it shows: none for 0 or less.
std::string countText(const BoosterCounter& booster) {
  const int count = booster.count();
  return count >= 1 ? std::to_string(count) : std::string();
}

// The infinity sign, or the count in half-size faded text, centred where
// the artist marked it.
Ref<BaseElement> createCounter(const BoosterCounter& booster) {
  // Asked once, so that the picture chosen here and the place chosen below belong to the same
  // state.
  const bool unlimited = booster.unlimited();
  Ref<BaseElement> counter;
  if (unlimited) {
    if (Ref<Image> sign = Image::createWithResIDQuad(kArt, kInfinity)) counter = sign.get();
  } else {
    Ref<Text> text = Text::createWithFontAndString(MenuArt::BIG_FONT, countText(booster));
    if (text) {
      text->setAlignment(HCENTER);
      text->setScale(0.5f);
      text->color = kCountColor;
      text->blendingMode = 0;
    }
    counter = text.get();
  }
  // An empty element takes the place of a sign or text that could not be made. It still gets the
  // name, so the box lists' refresh finds it and can replace it with a real counter later.
  if (!counter) counter = create<BaseElement>();
  counter->anchor = CENTER;
  counter->setName(booster.countName);
  setElementPositionWithQuadOffset(counter.get(), kArt,
                                   unlimited ? booster.infinityAt : booster.numberAt);
  return counter;
}

void addBoosterButton(BaseElement& view, const BoosterCounter& booster, ButtonDelegate* delegate) {
  Ref<Image> up = Image::createWithResIDQuad(kArt, booster.up);
  Ref<Image> down = Image::createWithResIDQuad(kArt, booster.down);
  if (up && down) {
    // The pressed picture is shifted by the distance between the two quads in the art, so it
    // appears where it was drawn relative to the released one.
    setElementPositionWithRelativeQuadOffset(down.get(), kArt, booster.up, booster.down);
    Ref<GenericButton> button = create<GenericButton>(up.get(), down.get(), booster.buttonID);
    button->setDelegate(delegate);
    button->setName(booster.buttonName);
    setElementPositionWithQuadOffset(button.get(), kArt, booster.up);
    view.addChild(button.get());
  }
  // The shine does not depend on the button's pictures: either can be absent without the other. It
  // starts fully transparent and shows only while its timeline runs.
  if (Ref<Image> shine = Image::createWithResIDQuad(kArt, booster.shine)) {
    shine->doRestoreCutTransparency();
    shine->color = RGBAColor{0, 0, 0, 0};
    shine->setName(booster.shineName);
    if (booster.buttonID == MENU_BUTTON_HINTS) {
      if (Ref<Image> glow = Image::createWithResIDQuad(kArt, kHintShineGlow)) {
        setElementPositionWithQuadOffset(glow.get(), kArt, kHintShineGlow);
        shine->addChild(glow.get());
      }
    }
    // Key frame times count from the frame before, so the flash takes 0.8 s to appear and 0.8 s to
    // fade, 1.6 s in all. It ends transparent, ready to be played again by refreshCounter.
    Ref<Timeline> flash = Timeline::createWithMaxKeyFramesOnTrack(3);
    flash->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
    flash->addKeyFrame(
        KeyFrame::makeColor(kShineSeconds, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
    flash->addKeyFrame(
        KeyFrame::makeColor(kShineSeconds, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
    shine->addTimelineWithID(flash.get(), 0);
    view.addChild(shine.get());
  }
  view.addChild(createCounter(booster).get());
}

}  // namespace

void MenuController::addHintsButtonToView(BaseElement* view) {
  if (view != nullptr) addBoosterButton(*view, kHints, this);
}

void MenuController::addSuperpowerButtonToView(BaseElement* view) {
  if (view != nullptr) addBoosterButton(*view, kSuperpowers, this);
}

void MenuController::addMagnetButtonToView(BaseElement* view) {
  if (view != nullptr) addBoosterButton(*view, kMagnets, this);
}

namespace {

// The counter on the level select is made again; on the box lists an
// unlimited booster's counter is made again and a count is only rewritten.
void refreshCounter(MenuController& menu, const BoosterCounter& booster, bool animated) {
  // The old counter goes before the new one comes, so the name keeps a single owner. A level
  // select that is not built is passed over; its counter will read the current count when it is
  // made.
  if (View* levels = menu.getView(MENU_VIEW_LEVEL_SELECT)) {
    levels->removeChildWithName(booster.countName);
    levels->addChild(createCounter(booster).get());
  }
  for (int s = 0; s < KVBPreferences::SEASONS_COUNT; ++s) {
    View* list = menu.getView(MENU_VIEW_PACK_SELECT + s);
    BaseElement* counter = list != nullptr ? list->getChildWithName(booster.countName) : nullptr;
    // A list that is not built, or has no counter of this booster, is left as it is and does not
    // gain one.
    if (counter == nullptr) continue;
    auto* text = dynamic_cast<Text*>(counter);
    // The cast tells what the counter is now. When an unlimited booster becomes limited again the
    // element is still the sign, not a Text, so it has to be replaced; from 5 to 4 it is a Text
    // already and keeps its place, scale and colour.
    if (booster.unlimited() || text == nullptr) {
      list->removeChildWithName(booster.countName);
      list->addChild(createCounter(booster).get());
    } else {
      text->setString(countText(booster));
    }
  }
  // The flash plays only on the view the player is looking at, while the counts above change on
  // hidden views too.
  View* active = menu.getView(menu.activeViewID());
  BaseElement* shine = active != nullptr ? active->getChildWithName(booster.shineName) : nullptr;
  if (animated && shine != nullptr && shine->hasTimeline(0)) shine->playTimeline(0);
}

}  // namespace

void MenuController::hintsCountChangedAnimated(bool animated) {
  refreshCounter(*this, kHints, animated);
}

void MenuController::superpowersCountChangedAnimated(bool animated) {
  refreshCounter(*this, kSuperpowers, animated);
}

void MenuController::magnetsCountChangedAnimated(bool animated) {
  refreshCounter(*this, kMagnets, animated);
}
