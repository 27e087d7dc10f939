/*
 * Builds the result card of a won level and runs its counting: the star bonus drains into the
 * score, then the time runs down while its bonus is added. The constructor makes the card's parts
 * once, and later steps find most of them by name. start resets the steps and fades the card in;
 * each call of count then moves raDelay towards 0, lets runStep draw the current step from it and
 * lets endStep choose the next. The bonuses and the time must be set before the setup step reads
 * them. A booster win skips the counting and shows a single line.
 */
#include "classes/play/LevelResultPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "classes/play/Confetti.h"
#include "classes/popups/PopupPanel.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

// Marks and pictures of the result atlas.
enum ResultQuad : int {
  MARK_PASS_TEXT = 0,
  MARK_PLATE = 1,
  MARK_TITLE = 2,
  MARK_VALUE = 3,
  MARK_LINE = 4,
  MARK_SCORE = 5,
  MARK_MENU = 6,
  MARK_NEXT = 7,
  MARK_REPLAY = 8,
  MARK_STAMP = 9,
  PICTURE_NO_STAR = 11,
  PICTURE_PLATE = 12,
  MARK_FIRST_STAR = 15,
  MARK_BLUE_STAR = 18,
  PICTURE_BLUE_STAR = 22,
  MARK_ROOM_LEFT = 23,  // the edges of the card's room for its labels
  MARK_ROOM_RIGHT = 24,
};

// The hint panel's quads.
enum HintQuad : int { HINT_HALF = 0, HINT_UP = 1, HINT_DOWN = 2, HINT_COUNTER = 3, HINT_TEXT = 4 };

constexpr int kBigFont = 6;
constexpr int kSmallFont = 7;
constexpr int kNumbersFont = 230;
constexpr int kStringPass = 15;
constexpr int kStringTime = 20;
constexpr int kStringStarBonus = 21;
constexpr int kStringYourScore = 22;
constexpr int kStringReplay = 27;
constexpr int kStringNext = 28;
constexpr int kStringMenu = 29;
constexpr int kStringBoosterUsed = 145;
constexpr int kStringHintOffer = 210;
constexpr int kStringNewBest = 216;
constexpr int kButtonResultMenu = 4;
constexpr int kButtonReplay = 7;
constexpr int kButtonNext = 8;
constexpr int kButtonHint = 11;
constexpr float kTallShift = 88;
constexpr float kFadeSeconds = 0.5f;
constexpr float kTextFadeSeconds = 0.2f;

std::string numberText(int value) { return std::to_string(value); }

// A fade of the whole panel (premultiplied colours).
Ref<Timeline> fadeTimeline(float from, float to) {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(2);
  fade->addKeyFrame(
      KeyFrame::makeColor(0, RGBAColor{from, from, from, from}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(
      KeyFrame::makeColor(kFadeSeconds, RGBAColor{to, to, to, to}, FRAME_TRANSITION_LINEAR));
  return fade;
}

}  // namespace

LevelResultPanel::LevelResultPanel(ButtonDelegate* buttons) {
  // In premultiplied blending the colour channels already carry the alpha, so the fades move all
  // four together: half faded is 0.5 in each.
  blendingMode = BLENDING_PREMULTIPLIED;
  setAnchorParentAnchor(CENTER, CENTER);
  // The numbers are fixed by their users: start plays timeline 0 to fade in and fadeOut plays
  // timeline 1.
  addTimelineWithID(fadeTimeline(0, 1).get(), 0);
  addTimelineWithID(fadeTimeline(1, 0).get(), 1);
  addStars();
  addTexts();
  addStamp();
  addButtons(buttons);
  addHintPanel(buttons);
  Ref<BaseElement> holder = create<BaseElement>();
  holder->setName("crosspromo3_holder");
  holder->setAnchorParentAnchor(CENTER, CENTER);
  // The letter stays beside the stars, which move down on the tall screen.
  holder->y = tallShift();
  addChild(holder.get());
  // Added after the card's other parts, so the pieces lie above them.
  confettiAnims = create<BaseElement>();
  addChild(confettiAnims.get());
  setEnabled(false);
}

float LevelResultPanel::tallShift() const { return IS_TALL_SCREEN ? kTallShift : 0; }

// The position is taken fresh from the mark before the shifts are added, so placing an element
// twice does not move it twice. Callers centre the anchor first, which puts the element's middle
// on the mark.
void LevelResultPanel::placeAt(BaseElement* element, int quad, float dx) {
  if (element == nullptr) return;
  setElementPositionWithQuadOffset(element, RESOURCE, quad);
  element->x += dx;
  element->y += tallShift();
}

void LevelResultPanel::addStars() {
  for (int i = 0; i < 3; ++i) {
    // Each star starts with the empty picture. The win's handler finds it by name, star1 to star3,
    // and sets its picture and place; a star that could not be made is simply absent there.
    Ref<Image> star = Image::createWithResIDQuad(RESOURCE, PICTURE_NO_STAR);
    if (!star) continue;
    star->setName("star" + std::to_string(i + 1));
    star->anchor = CENTER;
    placeAt(star.get(), MARK_FIRST_STAR + i);
    addChild(star.get());
  }
  Ref<Image> blue = Image::createWithResIDQuad(RESOURCE, PICTURE_BLUE_STAR);
  if (!blue) return;
  blue->setName("blueStar");
  setElementPositionWithQuadCenter(blue.get(), RESOURCE, MARK_BLUE_STAR);
  blue->y += tallShift();
  addChild(blue.get());
}

void LevelResultPanel::addTexts() {
  Ref<Text> pass = Text::createWithFontAndString(kBigFont, gameString(gameStringID(kStringPass)));
  pass->setName("passText");
  pass->anchor = CENTER;
  placeAt(pass.get(), MARK_PASS_TEXT);
  addChild(pass.get());
  Ref<Image> plate = Image::createWithResIDQuad(RESOURCE, PICTURE_PLATE);
  if (plate) {
    plate->anchor = CENTER;
    placeAt(plate.get(), MARK_PLATE);
    addChild(plate.get());
  }
}

// Wordless art with the line of the string table over it, so that every
// language has its stamp.
void LevelResultPanel::addStamp() {
  Ref<Image> picture = Image::createWithResIDQuad(STAMP_RESOURCE, 0);
  // An empty element stands in for a picture that cannot be made, so stamp is never null and start
  // and endStep use it without a check.
  stamp = picture ? Ref<BaseElement>(picture.get()) : create<BaseElement>();
  stamp->anchor = CENTER;
  placeAt(stamp.get(), MARK_STAMP, 4 * static_cast<float>(deviceScale()));
  Ref<Text> line =
      Text::createWithFontAndString(kSmallFont, gameString(gameStringID(kStringNewBest)));
  line->setAnchorParentAnchor(CENTER, CENTER);
  line->rotation = -12;
  // Inside the band's inner frame (80 of its 128 units).
  const float room = stamp->width * 0.6f;
  // Shrinks a long line but never enlarges a short one: on a stamp 200 wide the room is 120, so a
  // line of 150 gets scale 0.8.
  if (line->width > room) line->setScale(room / line->width);
  stamp->addChild(line.get());
  Ref<Timeline> press = Timeline::createWithMaxKeyFramesOnTrack(7);
  // The scale and colour tracks both start at 0 and last half a second, so the stamp shrinks from
  // three times its size while it appears.
  press->addKeyFrame(KeyFrame::makeScale(0, 3, 3, FRAME_TRANSITION_EASE_IN));
  press->addKeyFrame(KeyFrame::makeScale(kFadeSeconds, 1, 1, FRAME_TRANSITION_EASE_IN));
  press->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  press->addKeyFrame(
      KeyFrame::makeColor(kFadeSeconds, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  stamp->addTimelineWithID(press.get(), 0);
  stamp->setEnabled(false);
  addChild(stamp.get());
}

void LevelResultPanel::addButtons(ButtonDelegate* buttons) {
  const struct {
    int text;
    int id;
    int mark;
  } rows[] = {{kStringReplay, kButtonReplay, MARK_REPLAY},
              {kStringNext, kButtonNext, MARK_NEXT},
              {kStringMenu, kButtonResultMenu, MARK_MENU}};
  // Replay and menu share a row under next: the three labels share a size.
  std::vector<GenericButton*> labelled;
  for (const auto& row : rows) {
    Ref<GenericButton> button = MenuButtons::createShortButtonWithTextAutoScaleFromIDDelegate(
        gameString(gameStringID(row.text)), 1.0f, row.id, buttons);
    button->anchor = CENTER;
    placeAt(button.get(), row.mark);
    if (row.id == kButtonNext) {
      button->setName("next button");
      // The pressed look shows at 5.0-5.3 s and 6.3-6.6 s (an element
      // action's flag is its sub-parameter).
      Ref<Timeline> nudge = Timeline::createWithMaxKeyFramesOnTrack(5);
      BaseElement* pressed = button->getChild(1);
      // Each offset counts from the step before it, so the changes fall at 0, 5.0, 5.3, 6.3 and
      // 6.6 s.
      const struct {
        float offset;
        int shown;
      } steps[] = {{0, 0}, {5.0f, 1}, {0.3f, 0}, {1.0f, 1}, {0.3f, 0}};
      for (const auto& step : steps) {
        nudge->addKeyFrame(
            makeSingleAction(step.offset, pressed, ACTION_SET_VISIBLE, 0, step.shown));
      }
      // flashNextButton plays this timeline by its number and finds the button by the name given
      // above.
      button->addTimelineWithID(nudge.get(), 2);
    }
    addChild(button.get());
    labelled.push_back(button.get());
  }
  // Runs after the loop because the common scale can be found only once all three labels exist.
  MenuButtons::shareLabelScale(labelled);
  const struct {
    const char* name;
    int font;
    int mark;
  } texts[] = {{"dataTitle", kSmallFont, MARK_TITLE},
               {"dataValue", kSmallFont, MARK_VALUE},
               {"scoreValue", kNumbersFont, MARK_SCORE}};
  for (const auto& t : texts) {
    // Created empty: the counting steps fill these in, and look them up by the names in the table.
    Ref<Text> text = Text::createWithFontAndString(t.font, std::string());
    text->setName(t.name);
    text->anchor = CENTER;
    placeAt(text.get(), t.mark);
    addChild(text.get());
  }
}

// Two mirrored halves of the panel make one button across the screen's
// middle; the hint button, the hint count and the offer sit on its left half.
void LevelResultPanel::addHintPanel(ButtonDelegate* buttons) {
  const int res = HINT_PANEL_RESOURCE;
  const float s = static_cast<float>(deviceScale());
  const Vector half = getQuadSize(res, HINT_HALF);
  Ref<BaseElement> panel = create<BaseElement>();
  panel->setName("hintPanel");
  panel->passTransformationsToChilds = true;
  setElementPositionWithQuadOffset(panel.get(), res, HINT_HALF);
  // Puts the left half's right edge on the middle of the layout: a frame 320 wide and a half 100
  // wide give x = 60.
  panel->x = layoutFrameSize().x / 2 - half.x;
  // Down with the buttons above it on the tall screen, which it would cover.
  panel->y += tallShift();
  // Called once for the normal and once for the pressed look, since each needs its own element
  // tree.
  auto wholePanel = [&] {
    Ref<BaseElement> left = Image::createWithResIDQuad(res, HINT_HALF);
    if (!left) return create<BaseElement>();
    Ref<BaseElement> right = Image::createWithResIDQuad(res, HINT_HALF);
    right->scaleX = -1;
    right->setAnchorParentAnchor(TOP | LEFT, TOP | LEFT);
    // One unit short of the half's full width, so the two halves overlap and leave no gap in the
    // middle.
    right->x = half.x - 1 * s;
    left->addChild(right.get());
    left->setAnchorParentAnchor(TOP | LEFT, TOP | LEFT);
    return left;
  };
  Ref<GenericButton> main =
      create<GenericButton>(wholePanel().get(), wholePanel().get(), kButtonHint);
  main->setAnchorParentAnchor(TOP | LEFT, TOP | LEFT);
  // The button is only as wide as the left half, so its touch area grows right by another half to
  // cover the mirrored part. The negative last value takes half the height off at the bottom.
  main->setTouchIncreaseLeftRightTopBottom(0, half.x, 0, -half.y / 2);
  main->setDelegate(buttons);
  panel->setSize(half);
  panel->addChild(main.get());

  Ref<Image> up = Image::createWithResIDQuad(res, HINT_UP);
  Ref<Image> down = Image::createWithResIDQuad(res, HINT_DOWN);
  if (up && down) {
    // It has the same id as the large button, so the delegate gets the same press from either.
    Ref<GenericButton> hint = create<GenericButton>(up.get(), down.get(), kButtonHint);
    hint->setDelegate(buttons);
    setElementPositionWithRelativeQuadOffsetEx(hint.get(), res, HINT_HALF, TOP | LEFT, HINT_UP,
                                               TOP | LEFT, true);
    panel->addChild(hint.get());
  }
  Ref<Text> counter = Text::createWithFontAndString(kSmallFont, std::string());
  counter->setName("hintCounter");
  counter->setAlignment(HCENTER);
  setElementPositionWithRelativeQuadOffsetEx(counter.get(), res, HINT_HALF, TOP | LEFT,
                                             HINT_COUNTER, CENTER, true);
  panel->addChild(counter.get());
  Ref<Text> offer =
      Text::createWithFontAndString(kSmallFont, gameString(gameStringID(kStringHintOffer)));
  offer->setAlignment(HCENTER);
  setElementPositionWithRelativeQuadOffsetEx(offer.get(), res, HINT_HALF, TOP | LEFT, HINT_TEXT,
                                             CENTER, true);
  // At most 0.8, and smaller when the text would pass 212 units: at device scale 1 a text 424 wide
  // gets 0.5. The lower bound of 1 on the width avoids dividing by zero for an empty text.
  offer->setScale(std::min(0.8f, 212 * s / std::max(offer->width, 1.0f)));
  offer->x += 16 * s;
  panel->addChild(offer.get());

  // Waits a second above its place, then slides down into it.
  const float px = static_cast<float>(static_cast<int>(panel->x));
  const float py = static_cast<float>(static_cast<int>(panel->y));
  const float h = main->height;
  Ref<Timeline> slide = Timeline::createWithMaxKeyFramesOnTrack(3);
  slide->addKeyFrame(KeyFrame::makePosition(0, px, static_cast<float>(static_cast<int>(py - h)),
                                            FRAME_TRANSITION_IMMEDIATE));
  slide->addKeyFrame(KeyFrame::makePosition(1.0f, px, static_cast<float>(static_cast<int>(py - h)),
                                            FRAME_TRANSITION_IMMEDIATE));
  // Times count from the key frame before, so the panel leaves its raised place at 1.0 s and
  // arrives at 1.5 s. Positions are cut to whole units.
  slide->addKeyFrame(KeyFrame::makePosition(0.5f, px, py, FRAME_TRANSITION_EASE_OUT));
  panel->addTimelineWithID(slide.get(), 0);
  addChild(panel.get());
}

// Null when there is no such child or when it is not a text.
Text* LevelResultPanel::text(const char* childName) {
  return dynamic_cast<Text*>(getChildWithName(childName));
}

// raDelay needs no reset here: count leaves the setup step after one call whatever its value, and
// endStep then sets it.
void LevelResultPanel::start(bool boosterUsed) {
  KVBPreferences::setResultScreenShownCount(KVBPreferences::getResultScreenShownCount() + 1);
  raState = STEP_SETUP;
  superpowers = boosterUsed;
  // Hidden until their steps turn them on, so the last win's numbers do not show while the card
  // fades in.
  for (const char* name : {"scoreValue", "dataTitle", "dataValue"}) {
    if (Text* t = text(name)) t->setEnabled(false);
  }
  setElementPositionWithQuadOffset(text("dataTitle"), RESOURCE, MARK_TITLE);
  playTimeline(0);
  setEnabled(true);
  stamp->setEnabled(false);
}

// Only plays the fade; the panel stays enabled until close.
void LevelResultPanel::fadeOut() { playTimeline(1); }

void LevelResultPanel::close() {
  // Without this, pieces from this win would still be there at the next one.
  confettiAnims->removeAllChilds();
  setEnabled(false);
}

void LevelResultPanel::flashNextButton() {
  if (BaseElement* next = getChildWithName("next button")) next->playTimeline(2);
}

void LevelResultPanel::resetTextAlpha() {
  for (const char* name : {"dataTitle", "dataValue", "scoreValue"}) {
    if (Text* t = text(name)) t->color = RGBAColor{1, 1, 1, 1};
  }
}

void LevelResultPanel::showConfetti(Random& random) {
  const Vector near{0, IS_TALL_SCREEN ? kTallShift : 0};
  for (int i = 0; i < CONFETTI_PIECES; ++i) {
    if (Ref<Confetti> piece = Confetti::createNear(near, random)) {
      confettiAnims->addChild(piece.get());
    }
  }
}

std::string LevelResultPanel::timeText(float seconds) {
  // Rounded before it is split, so 59.6 s becomes 60 and reads 1:00 rather than 0:60; 125.4 s
  // reads 2:05.
  const double r = std::round(static_cast<double>(seconds));
  const int minutes = static_cast<int>(std::floor(r / 60));
  const int rest = static_cast<int>(r - 60.0 * minutes);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, rest);
  return buffer;
}

// --- The counting ---------------------------------------------------------------------------

void LevelResultPanel::count(float dt) {
  // raDelay falls by one a second, so it holds the seconds left in the step.
  const bool done = moveVariableToTarget(&raDelay, 0, 1, dt);
  // Drawn before the step can end, so its last picture has raDelay at 0 and the counted numbers
  // land exactly on their final values.
  runStep();
  if (done || raState == STEP_SETUP) endStep();
}

void LevelResultPanel::showNumber(const char* childName, int value) {
  if (Text* t = text(childName)) t->setString(numberText(value));
}

// Fading in over the step's last 0.2 s (or out over its 0.2 s); the alpha
// stops at 0 so a longer step shows nothing until then.
void LevelResultPanel::fadeTexts(float alpha, bool withScore) {
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  for (const char* name : {"dataTitle", "dataValue", "scoreValue"}) {
    // The score keeps its alpha while the lines around it change.
    if (!withScore && std::string_view(name) == "scoreValue") continue;
    if (Text* t = text(name)) t->color = RGBAColor{a, a, a, a};
  }
}

void LevelResultPanel::runStep() {
  // With 0.1 s left both values are 0.5. With a full second left the fade-in value is -4, which
  // fadeTexts clamps to 0.
  const float in = 1 - raDelay / kTextFadeSeconds;
  const float out = raDelay / kTextFadeSeconds;
  switch (raState) {
    case STEP_SETUP: setUp(); break;
    case STEP_STAR_BONUS_IN:
      text("dataTitle")->setEnabled(true);
      text("dataValue")->setEnabled(true);
      fadeTexts(in, true);
      break;
    case STEP_STAR_BONUS:
      // What leaves the bonus enters the score: with a bonus of 3000 and raDelay at 0.25, 750 is
      // left and the score shows 2250. Both are cut to whole numbers, so midway they may add up to
      // one less than the bonus.
      cstarBonus = static_cast<int>(static_cast<float>(starBonus) * raDelay);
      cscore = static_cast<int>((1 - raDelay) * static_cast<float>(starBonus));
      showNumber("dataValue", cstarBonus);
      text("scoreValue")->setEnabled(true);
      showNumber("scoreValue", cscore);
      break;
    case STEP_STAR_BONUS_OUT:
    case STEP_TIME_OUT: fadeTexts(out, false); break;
    case STEP_TIME_IN:
    case STEP_CLOSING_LINE: fadeTexts(in, false); break;
    case STEP_TIME:
      ctime = time * raDelay;
      // Goes on from the full star bonus. With bonuses of 3000 and 1000, a time of 40 s and
      // raDelay at 0.5, the score shows 3500 and the time 0:20.
      cscore = static_cast<int>(static_cast<float>(starBonus) +
                                (1 - raDelay) * static_cast<float>(timeBonus));
      text("dataValue")->setString(timeText(ctime));
      showNumber("scoreValue", cscore);
      break;
    // The setup step leads straight here, so the line is prepared in this step itself, on each
    // call. The step lasts a second, of which only the last 0.2 s shows the fade. No step of this
    // path enables the score, so it stays hidden.
    case STEP_BOOSTER_LINE: {
      Text* title = text("dataTitle");
      setElementPositionWithQuadOffset(title, RESOURCE, MARK_LINE);
      title->y += tallShift();
      title->setString(gameString(gameStringID(kStringBoosterUsed)));
      // Emptied before the fitting, which then treats the title as a line of its own.
      text("dataValue")->setString(std::string());
      fitLabelsToCard();
      fadeTexts(in, false);
      title->setEnabled(true);
      break;
    }
    default: break;
  }
}

void LevelResultPanel::setUp() {
  cscore = 0;
  ctime = time;
  cstarBonus = starBonus;
  showNumber("scoreValue", 0);
  Text* title = text("dataTitle");
  setElementPositionWithQuadOffset(title, RESOURCE, MARK_TITLE);
  title->y += tallShift();
  title->setString(gameString(gameStringID(kStringStarBonus)));
  showNumber("dataValue", cstarBonus);
  // Comes after both strings are set, because it measures their widths.
  fitLabelsToCard();
}

// The value moves right of the title from its own place, not from where
// the last win's fix left it (a booster win never puts it back). A title
// alone (the closing line) keeps its place and only shrinks to the room.
void LevelResultPanel::fitLabelsToCard() {
  Text* title = text("dataTitle");
  Text* value = text("dataValue");
  const float s = static_cast<float>(deviceScale());
  // The room's edges, less the margin a text keeps from its card's edges.
  const float left = getQuadOffset(RESOURCE, MARK_ROOM_LEFT).x + popupTextMargin();
  const float right = getQuadOffset(RESOURCE, MARK_ROOM_RIGHT).x - popupTextMargin();
  const bool alone = value->getString().value_or("").empty();
  const float valueWidth = alone ? 0 : value->width;
  const float gap = alone ? 0 : 5 * s;
  // With room from 100 to 300, a gap of 5, a value 45 wide and a title 300 wide, the scale is (200
  // - 5 - 45) / 300 = 0.5. The title then takes up 150.
  title->setScale(std::min(1.0f, (right - left - gap - valueWidth) / std::max(title->width, 1.0f)));
  if (alone) return;
  setElementPositionWithQuadOffset(value, RESOURCE, MARK_VALUE);
  value->y += tallShift();
  const float titleWidth = title->width * title->scaleX;
  // Centred on its mark, but never past the room's left edge, nor so far
  // right that the value leaves the room's right edge.
  float titleLeft = getQuadOffset(RESOURCE, MARK_TITLE).x - titleWidth / 2;
  // When the limits conflict, the left edge wins. In the example above the right limit is 300 - 45
  // - 5 - 150 = 100, the same as the left edge, so the title fills the room exactly.
  titleLeft = std::max(left, std::min(titleLeft, right - valueWidth - gap - titleWidth));
  title->x = titleLeft + titleWidth / 2;
  // The value stays on its mark unless the title reaches too close. Positions are centres, so half
  // the value's width is added: 100 + 150 + 5 + 22.5 = 277.5, which puts its right edge at 300.
  value->x = std::max(value->x, titleLeft + titleWidth + gap + valueWidth / 2);
}

// Each case sets the next state together with its length. The full count takes about 3.8 s after
// setup: two steps of 1 s for the star bonus, 1 s for the time and four fades of 0.2 s. A booster
// win has a single step of 1 s.
void LevelResultPanel::endStep() {
  switch (raState) {
    case STEP_SETUP:
      raState = superpowers ? STEP_BOOSTER_LINE : STEP_STAR_BONUS_IN;
      raDelay = 1.0f;
      break;
    case STEP_STAR_BONUS_IN:
      raState = STEP_STAR_BONUS;
      raDelay = 1.0f;
      break;
    case STEP_STAR_BONUS:
      raState = STEP_STAR_BONUS_OUT;
      raDelay = kTextFadeSeconds;
      break;
    // Title and value have just faded out, so their texts and places change unseen before the time
    // line fades in.
    case STEP_STAR_BONUS_OUT: {
      Text* value = text("dataValue");
      setElementPositionWithQuadOffset(value, RESOURCE, MARK_VALUE);
      value->y += tallShift();
      raState = STEP_TIME_IN;
      raDelay = kTextFadeSeconds;
      Text* title = text("dataTitle");
      setElementPositionWithQuadOffset(title, RESOURCE, MARK_TITLE);
      title->y += tallShift();
      title->setString(gameString(gameStringID(kStringTime)));
      value->setString(timeText(time));
      fitLabelsToCard();
      break;
    }
    case STEP_TIME_IN:
      raState = STEP_TIME;
      raDelay = 1.0f;
      break;
    case STEP_TIME:
      raState = STEP_TIME_OUT;
      raDelay = kTextFadeSeconds;
      break;
    // Swapped while invisible, as above; the closing line has no value beside it, so the title is
    // fitted alone.
    case STEP_TIME_OUT: {
      raState = STEP_CLOSING_LINE;
      raDelay = kTextFadeSeconds;
      Text* title = text("dataTitle");
      setElementPositionWithQuadOffset(title, RESOURCE, MARK_LINE);
      title->y += tallShift();
      title->setString(gameString(gameStringID(kStringYourScore)));
      text("dataValue")->setString(std::string());
      fitLabelsToCard();
      break;
    }
    case STEP_CLOSING_LINE:
      raState = STEP_FINISHED;
      // Only the full count gets here, so a booster win shows no stamp even when it brought more
      // stars.
      if (shouldShowImprovedResult) {
        stamp->setEnabled(true);
        stamp->playTimeline(0);
      }
      break;
    case STEP_BOOSTER_LINE: raState = STEP_FINISHED; break;
    // A finished panel stays finished: further calls of count change nothing until start begins
    // again.
    default: break;
  }
}
