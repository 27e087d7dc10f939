// The letter on the result panel while the player waits for the release: a
// shining envelope that drops in with a bounce, the days left, and three
// pulsing sparkles. Tapping it opens the letter popup again.

#include <cmath>
#include <string>
#include <vector>

#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/play/promo/PopupTeaser.h"
#include "classes/play/promo/PromoFrame.h"
#include "classes/widgets/GameStrings.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// The atlas that every picture of the letter comes from; the LetterQuad values are quad indices
// into it.
constexpr int kPromoArt = 247;
constexpr int kSmallFont = 7;
// QUAD_TEXT_WIDTH is not drawn here: only its width is read, as the wrap width of the days text.
enum LetterQuad : int {
  QUAD_SHINE = 27,
  QUAD_LETTER = 28,
  QUAD_TEXT_WIDTH = 29,
  QUAD_SPARKLE = 30
};
// getResultScreenLetterText picks one of these by the days left: more than one, exactly one, or
// zero and below.
enum LetterString : int { STRING_DAYS_LEFT = 335, STRING_ONE_DAY = 336, STRING_OUT_NOW = 337 };
// Rows count in these steps, so a 78-step row takes 78/42, about 1.86 time units.
constexpr float kStep = 1.0f / 42;  // the animations' time grid
constexpr float kTextAlpha = 0.85f;
constexpr float kTextScale = 0.75f;

// Both flags are needed: an iPad without retina gets the same layout as the phones.
bool isRetinaTablet() { return IS_IPAD && IS_RETINA; }
// The letter's left offset and the sparkles' spread in the two layouts.
float offsetA() { return isRetinaTablet() ? 0.0f : 15.0f; }
// Stretches only the x of the first two sparkles: 73 becomes 219 on the retina tablet. The third
// sparkle has its own factor.
float spreadF() { return isRetinaTablet() ? 3.0f : 1.0f; }

// Positions are written for a 640 x 960 screen (the retina tablet has its
// own).
Vector onScreen(Vector design) { return PromoFrame::toScreen(design); }

RGBAColor white(float alpha) { return RGBAColor{1, 1, 1, alpha}; }

// One row of a timeline: every track that the row names is keyed at its
// time, `steps` grid steps after the previous row.
struct Row {
  float steps;
  Vector position;
  Vector scale;
  float rotation;
  float alpha;  // < 0: no colour key
};

// Each row adds at most one key to a track, so the row count is enough as the track capacity. The
// first row is keyed linear whatever `transition` says; the argument shapes the later rows only.
Ref<Timeline> rowsTimeline(const std::vector<Row>& rows, int loop, int transition) {
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const float time = row.steps * kStep;
    const int how = i == 0 ? FRAME_TRANSITION_LINEAR : transition;
    timeline->addKeyFrame(KeyFrame::makePosition(time, row.position.x, row.position.y, how));
    timeline->addKeyFrame(KeyFrame::makeScale(time, row.scale.x, row.scale.y, how));
    timeline->addKeyFrame(KeyFrame::makeRotation(time, row.rotation, how));
    // A timeline without colour keys leaves the element's alpha as it was, which is how the
    // shine's loop keeps the full alpha its entrance ended on. Within one timeline here, either
    // all rows carry an alpha or none does.
    if (row.alpha >= 0) timeline->addKeyFrame(KeyFrame::makeColor(time, white(row.alpha), how));
  }
  timeline->setTimelineLoopType(loop);
  return timeline;
}

// Never returns null, so the callers set up the result without checking it.
Ref<Image> letterImage(int quad, int blending) {
  Ref<Image> image = Image::createWithResIDQuad(kPromoArt, quad);
  // A picture that is missing draws nothing instead of stopping the game.
  if (!image) image = create<Image>(nullptr);
  image->anchor = CENTER;
  image->blendingMode = blending;
  return image;
}

// Timeline 0 is the endless pulse and timeline 1 the entrance. The entrance ends at scale 1.7 and
// the pulse starts and ends there, so neither the switch nor the replay makes a jump; change these
// values together.
void addShine(BaseElement* letter) {
  Ref<Image> shine = letterImage(QUAD_SHINE, BLENDING_ADDITIVE);
  shine->setName("shine");
  const Vector at = onScreen(isRetinaTablet() ? Vector{202, 470} : Vector{116, 320});
  shine->addTimelineWithID(rowsTimeline({{0, at, {1.7f, 1.7f}, 14, -1},
                                         {78, at, {2.0f, 2.0f}, 14, -1},
                                         {77, at, {1.7f, 1.7f}, 14, -1}},
                                        TIMELINE_REPLAY, FRAME_TRANSITION_LINEAR)
                               .get(),
                           0);
  // Starts at alpha 0, grows to 2.2 while it fades in, then shrinks back to the resting 1.7. It
  // lasts 46 + 38 + 76 = 160 steps.
  shine->addTimelineWithID(rowsTimeline({{0, at, {1.7f, 1.7f}, 14, 0},
                                         {46, at, {1.7f, 1.7f}, 14, 0.33f},
                                         {38, at, {2.2f, 2.2f}, 14, 1},
                                         {76, at, {1.7f, 1.7f}, 14, 1}},
                                        TIMELINE_NO_LOOP, FRAME_TRANSITION_LINEAR)
                               .get(),
                           1);
  shine->setPosition(at);
  shine->setScale(1.7f);
  shine->rotation = 14;
  letter->addChild(shine.get());
}

// Taps reach the delegate as PROMO_BUTTON_LETTER. The up and down states are separate images cut
// from the same quad.
void addLetterButton(BaseElement* letter, ButtonDelegate* delegate) {
  Ref<Image> up = letterImage(QUAD_LETTER, BLENDING_ALPHA);
  up->setName("letter1");
  Ref<Image> down = letterImage(QUAD_LETTER, BLENDING_ALPHA);
  down->setName("letter2");
  Ref<GenericButton> button = create<GenericButton>(up.get(), down.get(), PROMO_BUTTON_LETTER);
  button->setDelegate(delegate);
  button->setName("letter_button");
  button->anchor = LEFT;
  button->blendingMode = BLENDING_ALPHA;
  // Gives -65 in the common layout (15 - 80) and -80 on the retina tablet; the button is anchored
  // at its left edge, so it begins outside the design's left border.
  const float x = offsetA() - 80;
  Ref<Timeline> still = rowsTimeline({{0, onScreen({x, 170}), {0.84f, 0.84f}, 11, -1}},
                                     TIMELINE_NO_LOOP, FRAME_TRANSITION_IMMEDIATE);
  button->addTimelineWithID(still.get(), 0);
  // Keyed by hand because rowsTimeline gives one transition to a whole row, while the second row
  // here needs an immediate colour key beside linear moves. The capacity of 5 must follow the
  // number of rows below.
  Ref<Timeline> drop = Timeline::createWithMaxKeyFramesOnTrack(5);
  // Falls from 170 to 236, swings back up past its place to 152 and settles at 170, squeezed
  // narrow and tall on the way. The last row equals the resting pose set on the button below.
  const std::vector<Row> rows = {{0, onScreen({x, 170}), {0.84f, 0.84f}, 11, 0},
                                 {12, onScreen({x, 236}), {0.84f, 0.84f}, 11, 0},
                                 {11, onScreen({x, 195}), {0.79f, 0.96f}, 11, 0.33f},
                                 {36, onScreen({x, 152}), {0.82f, 0.89f}, 11, 1},
                                 {34, onScreen({x, 170}), {0.84f, 0.84f}, 11, 1}};
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const float time = row.steps * kStep;
    drop->addKeyFrame(
        KeyFrame::makePosition(time, row.position.x, row.position.y, FRAME_TRANSITION_LINEAR));
    drop->addKeyFrame(KeyFrame::makeScale(time, row.scale.x, row.scale.y, FRAME_TRANSITION_LINEAR));
    drop->addKeyFrame(KeyFrame::makeRotation(time, row.rotation, FRAME_TRANSITION_LINEAR));
    // The letter stays hidden until it has dropped below its place.
    drop->addKeyFrame(KeyFrame::makeColor(
        time, white(row.alpha), i == 1 ? FRAME_TRANSITION_IMMEDIATE : FRAME_TRANSITION_LINEAR));
  }
  button->addTimelineWithID(drop.get(), 1);
  button->setPosition(onScreen({x, 170}));
  button->setScale(0.84f);
  button->rotation = 11;
  letter->addChild(button.get());
}

void addLetterText(BaseElement* letter, const std::string& days) {
  const float wrap = std::trunc(getQuadSize(kPromoArt, QUAD_TEXT_WIDTH).x);
  Ref<Text> label = Text::createWithFontAndString(kSmallFont, days);
  label->setAlignment(HCENTER);
  // The string must be set with its wrap width before getRealWidth is read, since the fit below is
  // worked out from that width.
  label->setStringAndWidth(days, wrap);
  label->setName("letter_text");
  label->anchor = CENTER;
  label->color = white(kTextAlpha);
  label->blendingMode = BLENDING_ALPHA;
  // Fitted to the envelope for the still pose; the entrance keeps 0.75.
  const float realWidth = label->getRealWidth();
  // Shrinks the text only when it is too wide, leaving a 15% margin. With a wrap of 150 and a real
  // width of 200, q is 150 / 172.5 = 0.87 and the scale 0.65; with a real width of 100, q is 1.74
  // and the scale stays 0.75. An empty width counts as fitting, which avoids dividing by zero.
  const float q = realWidth > 0 ? wrap / (realWidth * 1.15f * kTextScale) : 1;
  const float fitted = q <= 1 ? kTextScale * q : kTextScale;
  const Vector at = onScreen(isRetinaTablet() ? Vector{246, 380} : Vector{offsetA() + 77, 275});
  // The entrance's moves around the resting place, on the same scale.
  const auto moved = [&at](float dx, float dy) { return vectAdd(at, onScreen({dx, dy})); };
  label->addTimelineWithID(rowsTimeline({{0, at, {fitted, fitted}, 13, -1}}, TIMELINE_NO_LOOP,
                                        FRAME_TRANSITION_IMMEDIATE)
                               .get(),
                           0);
  const Vector scale{kTextScale, kTextScale};
  // The vertical offsets 66, 25 and -18 are the button's own (236, 195 and 152 against 170), at
  // the same steps, so the text rides on the envelope. Change both tables together.
  label->addTimelineWithID(rowsTimeline({{0, at, scale, 13, 0},
                                         {12, moved(-10, 66), scale, 13, 0},
                                         {11, moved(-5, 25), scale, 13, 0.33f},
                                         {36, moved(0, -18), scale, 13, kTextAlpha},
                                         {38, at, scale, 13, kTextAlpha}},
                                        TIMELINE_NO_LOOP, FRAME_TRANSITION_LINEAR)
                               .get(),
                           1);
  label->setPosition(at);
  label->setScale(fitted);
  label->rotation = 13;
  letter->addChild(label.get());
}

// A sparkle: its pop-in (timeline 0) and its endless pulse (timeline 1).
struct Sparkle {
  const char* name;
  Vector at;
  // Read by the same index as popScales, so the two lists need equal lengths.
  std::vector<float> popSteps;  // the pop-in's time steps
  // Must not be empty: the first value is also the scale the sparkle is built with.
  std::vector<float> popScales;
  // At most five values, one for each entry of pulseSteps in addSparkle. The first and last should
  // match, or the replay jumps.
  std::vector<float> pulseScales;
};

// Taken by value because the design position is overwritten with the screen position before the
// rows are built.
void addSparkle(BaseElement* letter, Sparkle sparkle) {
  sparkle.at = onScreen(sparkle.at);
  Ref<Image> image = letterImage(QUAD_SPARKLE, BLENDING_PREMULTIPLIED);
  image->setName(sparkle.name);
  std::vector<Row> pop;
  // For prtc_1 this holds a tiny 0.03 for 50 steps, bursts to 1.4 in 24 and settles at 0.6 in 93,
  // the scale its pulse starts from.
  for (size_t i = 0; i < sparkle.popSteps.size(); ++i) {
    const float s = sparkle.popScales[i];
    pop.push_back({sparkle.popSteps[i], sparkle.at, {s, s}, 0, -1});
  }
  image->addTimelineWithID(rowsTimeline(pop, TIMELINE_NO_LOOP, FRAME_TRANSITION_LINEAR).get(), 0);
  const float pulseSteps[] = {0, 40, 38, 79, 76};
  std::vector<Row> pulse;
  for (size_t i = 0; i < sparkle.pulseScales.size(); ++i) {
    const float s = sparkle.pulseScales[i];
    pulse.push_back({pulseSteps[i], sparkle.at, {s, s}, 0, -1});
  }
  image->addTimelineWithID(rowsTimeline(pulse, TIMELINE_REPLAY, FRAME_TRANSITION_LINEAR).get(), 1);
  image->setPosition(sparkle.at);
  image->setScale(sparkle.popScales.front());
  letter->addChild(image.get());
}

void addSparkles(BaseElement* letter) {
  const float f = spreadF();
  const float third = isRetinaTablet() ? 3.6f : 1.0f;
  addSparkle(letter, {"prtc_1",
                      {std::trunc(73 * f), 157},
                      {0, 50, 24, 93},
                      {0.03f, 0.03f, 1.4f, 0.6f},
                      {0.6f, 1.06f, 0.6f, 1.06f, 0.6f}});
  addSparkle(letter, {"prtc_2",
                      {std::trunc(145 * f), 191},
                      {0, 59, 15, 102},
                      {0.03f, 0.03f, 1.18f, 0.98f},
                      {0.97f, 0.54f, 0.97f, 0.54f, 0.97f}});
  // This one sits lower and uses its own horizontal factor: 35 becomes about 126 on the retina
  // tablet.
  addSparkle(letter, {"prtc_3",
                      {std::trunc(35 * third), isRetinaTablet() ? 699.0f : 429.0f},
                      {0, 65, 24, 93},
                      {0.03f, 0.03f, 0.98f, 0.48f},
                      {0.48f, 0.77f, 0.48f, 0.77f, 0.48f}});
}

// A child that is not found is skipped.
void playChildTimeline(BaseElement* parent, const char* name, int timelineID) {
  if (BaseElement* child = parent->getChildWithName(name)) child->playTimeline(timelineID);
}

}  // namespace

// Later calls return the same element. letterKeeper_ holds its own reference, so the plain
// `_letter` pointer does not depend on the result panel keeping the letter alive.
BaseElement* CrossPromoKvb3View::showResultScreenLetter() {
  if (letterKeeper_) return letterKeeper_.get();
  letterKeeper_ = create<BaseElement>();
  BaseElement* letter = letterKeeper_.get();
  letter->setName("result_screen_letter");
  letter->setAnchorParentAnchor(CENTER, CENTER);
  letter->setSize(Vector{SCREEN_WIDTH, SCREEN_HEIGHT});
  addShine(letter);
  addLetterButton(letter, this);
  addLetterText(letter, getResultScreenLetterText());
  addSparkles(letter);
  _letter = letter;
  return letter;
}

std::string CrossPromoKvb3View::getResultScreenLetterText() const {
  const int days = dayBeforeRelease();
  // Three days fill the number into the plural text, one day has its own wording, and zero or a
  // negative count says the game is out.
  if (days > 1) {
    return formatGameString(gameStringID(STRING_DAYS_LEFT), {std::to_string(days)});
  }
  return gameString(gameStringID(days == 1 ? STRING_ONE_DAY : STRING_OUT_NOW));
}

void CrossPromoKvb3View::updateResultScreenLetterText(BaseElement* resultPanel) {
  BaseElement* holder =
      resultPanel != nullptr ? resultPanel->getChildWithName("crosspromo3_holder") : nullptr;
  // Without the holder or a letter built by showResultScreenLetter nothing starts, and `_animId`
  // keeps its value.
  if (holder == nullptr || _letter == nullptr) return;
  holder->visible = true;
  holder->touchable = true;
  // The letter is built once, but the days left can change between wins, so the text is set again
  // here.
  if (auto* label = dynamic_cast<Text*>(_letter->getChildWithName("letter_text"))) {
    label->setStringAndWidth(getResultScreenLetterText(),
                             std::trunc(getQuadSize(kPromoArt, QUAD_TEXT_WIDTH).x));
  }
  // Timeline 1 is the entrance for these three; the sparkles are numbered the other way round,
  // with the pop-in at 0 and the pulse at 1.
  for (const char* name : {"shine", "letter_button", "letter_text"}) {
    playChildTimeline(_letter, name, 1);
  }
  // The shine reports to the view because its entrance is the longest of these three: 160 steps
  // against 93 for the button and 97 for the text.
  if (BaseElement* shine = _letter->getChildWithName("shine")) {
    if (Timeline* entrance = shine->getTimeline(1)) {
      entrance->delegate = static_cast<TimelineDelegate*>(this);
    }
  }
  for (const char* name : {"prtc_1", "prtc_2", "prtc_3"}) playChildTimeline(_letter, name, 0);
  _animId = PROMO_ANIM_RESULT_LETTER;
}

void CrossPromoKvb3View::startResultScreenLetterLoops() {
  if (_letter == nullptr) return;
  // Only the shine and the sparkles have loops; the button and the text stay as their entrance
  // left them.
  playChildTimeline(_letter, "shine", 0);
  for (const char* name : {"prtc_1", "prtc_2", "prtc_3"}) playChildTimeline(_letter, name, 1);
  _animId = PROMO_ANIM_IDLE;
}

// The letter popup again, over the result panel; its close button only
// closes it (the win's handling already ran).
void CrossPromoKvb3View::showResultScreenKvb3Popup() {
  Ref<PopupTeaser> holder = create<PopupTeaser>();
  Ref<BaseElement> popup =
      createPopupIdbuttonRelease(false, PROMO_BUTTON_LETTER_POPUP_CLOSE, false);
  appearPopup(popup.get());
  holder->addChild(popup.get());
  // Empties the slot first, so the id never stands for two popups and a repeated tap replaces the
  // popup instead of stacking another.
  if (getChild(PROMO_POPUP_SLOT) != nullptr) removeChildWithID(PROMO_POPUP_SLOT);
  addChildWithID(holder.get(), PROMO_POPUP_SLOT);
}
