/*
 * Lays out, animates and draws a tutorial tip made of a sign, a text and a ring of glow spots. The
 * constructor loads the parts and fixes their positions, showWithMessage starts the fades, update
 * advances them together with the clock in state, and draw derives the size of the spots from that
 * clock. The parts are not added as children, so update and draw have to forward to them by hand.
 * If either image fails to load, these methods return early and the tip stays hidden.
 */
#include "classes/play/TutorialTip.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kSuperpowerArt = 19;
constexpr int kGlowQuad = 8;
// The spots take consecutive quads from here, 9 to 21 for thirteen spots. The next two quads are
// the ends of the tip line, so a larger GLOW_SPOTS would read those as spots.
constexpr int kFirstSpotQuad = 9;
constexpr int kTipEndQuad = 22;
constexpr int kTipStartQuad = 23;
constexpr int kSigns = 234;
constexpr int kSignQuad = 8;
constexpr int kSmallFont = 7;
constexpr float kSpotGrowth[TutorialTip::GLOW_SPOTS] = {1.0f, 1.6f, 2.0f, 1.6f, 2.0f, 2.0f, 2.2f,
                                                        2.0f, 1.6f, 2.0f, 2.0f, 1.0f, 1.6f};
constexpr float kTextFadeIn = 0.5f;
constexpr float kTextHeld = 5.0f;
constexpr float kSignHeld = 1.0f;
// After the text's fade-in the glow would dim over this long (the tip has
// stopped updating by then, so it keeps its strength).
constexpr float kGlowFadeStart = kTextFadeIn + kTextHeld;
constexpr float kGlowFadeEnd = 100.3f;
constexpr float kGlowFadeLength = 94.8f;

// Key times count from the previous key, so held is added to the fade-in: the text runs 0.5 + 5 =
// 5.5 s, the sign 0.5 + 1 = 1.5 s.
Ref<Timeline> fadeIn(float held) {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(3);
  fade->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_IMMEDIATE));
  fade->addKeyFrame(
      KeyFrame::makeColor(kTextFadeIn, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(held, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  return fade;
}

}  // namespace

TutorialTip::TutorialTip() {
  visible = false;
  text = Text::createWithFontAndString(kSmallFont, std::string());
  text->setAlignment(LEFT);
  glowPartImage = Image::createWithResIDQuad(kSuperpowerArt, kGlowQuad);
  imgTip = Image::createWithResIDQuad(kSigns, kSignQuad);
  if (!glowPartImage || !imgTip) return;  // reported by the atlas: nothing to show
  glowPartImage->anchor = CENTER;
  glowPartImage->blendingMode = 1;
  layOut();
  Ref<Timeline> textFade = fadeIn(kTextHeld);
  // Only the text's timeline reports its end, because that end stops all updating; the sign's
  // shorter one must be over by then or it would freeze partway.
  textFade->setDelegate(this);
  text->addTimelineWithID(textFade.get(), 0);
  imgTip->addTimelineWithID(fadeIn(kSignHeld).get(), 0);
}

// The sign and the text sit above the start of the atlas's tip line, the
// spots round them where the artist put the superpower sparks, spread by a
// quarter.
void TutorialTip::layOut() {
  const float s = static_cast<float>(deviceScale());
  const Vector a = getQuadCenter(kSuperpowerArt, kTipStartQuad);
  const Vector b = getQuadCenter(kSuperpowerArt, kTipEndQuad);
  const float w = b.x - a.x;
  // Moving left by w/8 keeps the widened row centred on the tip line. With w = 400 the sign's x is
  // a.x - 50 and the text's wrap width ends at a.x + 450, 50 past each end; a spot at the line's
  // middle, a.x + 200, stays there (250 - 50).
  const Vector shift{-w / 8, -85 * s};
  imgTip->x = a.x + shift.x;
  imgTip->y = a.y + shift.y;
  text->x = imgTip->x + 1.2f * imgTip->width;
  text->y = a.y - 105 * s;
  text->wrapWidth = 1.25f * w - 1.2f * imgTip->width;
  for (int i = 0; i < GLOW_SPOTS; ++i) {
    const Vector c = getQuadCenter(kSuperpowerArt, kFirstSpotQuad + i);
    glowPartsAttrs[static_cast<size_t>(i)] =
        GlowSpot{a.x + 1.25f * (c.x - a.x) + shift.x, a.y + 1.25f * (c.y - a.y) + shift.y,
                 kSpotGrowth[i] * 1.5f};
  }
}

void TutorialTip::showWithMessage(const std::string& message) {
  if (!glowPartImage || !imgTip) return;
  text->setStringAndWidth(message, text->wrapWidth);
  glowPartImage->color = RGBAColor{1, 1, 1, 1};
  text->playTimeline(0);
  imgTip->playTimeline(0);
  setEnabled(true);
}

void TutorialTip::update(float delta) {
  if (!updateable || !imgTip) return;
  state += delta;
  text->update(delta);
  imgTip->update(delta);
}

void TutorialTip::timelineFinished(Timeline* /*timeline*/) { updateable = false; }

void TutorialTip::draw() {
  if (!visible || !glowPartImage || !imgTip) return;
  const float growth = state < GROW_SECONDS ? state / GROW_SECONDS : 1.0f;
  if (state >= GROW_SECONDS && state > kGlowFadeStart && state < kGlowFadeEnd) {
    const float a = 1 - (state - kGlowFadeStart) / kGlowFadeLength;
    glowPartImage->color = RGBAColor{a, a, a, a};
  }
  // One image is moved and redrawn for every spot, so its position and scale are valid only within
  // a pass. Halfway through the growth, at 0.35 s, a spot with full scale 3.3 is drawn at 1.65.
  // Text and sign follow the loop so that the glow lies beneath them.
  for (const GlowSpot& spot : glowPartsAttrs) {
    glowPartImage->x = spot.x;
    glowPartImage->y = spot.y;
    glowPartImage->scaleX = glowPartImage->scaleY = growth * spot.scale;
    glowPartImage->draw();
  }
  text->draw();
  imgTip->draw();
}
