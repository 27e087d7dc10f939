/*
 * Each level event stores its reason in boxAnim_, discards the previous cover container and builds
 * a new one whose pieces start moving at once. The shade's timeline alone reports back to this
 * object, so timelineFinished runs at the end of the slide and picks the follow-up from boxAnim_.
 * The reason must therefore be stored before the animation is shown, and the old container removed
 * before the new one is built. The result panel is a separate child, so it is kept from one
 * transition to the next.
 */
#include "classes/play/BoxOpenClose.h"

#include <algorithm>

#include "classes/play/BoxOpenCloseDelegate.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "platform/Random.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kBoxes = 17;
constexpr float kTallShift = 88;
// The stretch is about 1.183; the 88 of kTallShift is half of the 176 between 960 and 1136.
constexpr float kTallStretch = 1136.0f / 960.0f;
// The follow-ups wait for the end of the frame's element update.
constexpr double kFollowUpDelay = 0.001;
constexpr float kStripY = 25;

// Drops the fraction towards zero, so 154.7 gives 154 and -2.5 gives -2.
float whole(float v) { return static_cast<float>(static_cast<int>(v)); }

// A piece's timeline: every track from its first value at 0 to its last at
// its own time, linear; played at once.
struct Track {
  int type;
  float seconds;
  // Position and scale read the first two values, colour reads all four; values left out of an
  // initializer are zero.
  float from[4];
  float to[4];
};

KeyFrame keyFrame(int type, float seconds, const float (&v)[4]) {
  switch (type) {
    case TRACK_POSITION:
      return KeyFrame::makePosition(seconds, v[0], v[1], FRAME_TRANSITION_LINEAR);
    case TRACK_SCALE: return KeyFrame::makeScale(seconds, v[0], v[1], FRAME_TRANSITION_LINEAR);
    default:
      return KeyFrame::makeColor(seconds, RGBAColor{v[0], v[1], v[2], v[3]},
                                 FRAME_TRANSITION_LINEAR);
  }
}

void animate(BaseElement* piece, std::initializer_list<Track> tracks,
             TimelineDelegate* delegate = nullptr) {
  // Each Track adds two key frames and the limit is two per track, so a call may give at most one
  // Track of each type.
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(2);
  for (const Track& t : tracks) {
    timeline->addKeyFrame(keyFrame(t.type, 0, t.from));
    timeline->addKeyFrame(keyFrame(t.type, t.seconds, t.to));
  }
  if (delegate != nullptr) timeline->setDelegate(delegate);
  piece->addTimelineWithID(timeline.get(), 0);
  piece->playTimeline(0);
}

Ref<BaseElement> picture(int res, int quad) {
  Ref<Image> image = Image::createWithResIDQuad(res, quad);
  // An image that cannot be created is replaced by an empty element, so callers can animate the
  // result without a check. For the shade this keeps the timeline whose end drives
  // timelineFinished.
  return image ? Ref<BaseElement>(image.get()) : create<BaseElement>();
}

// The width the cover's pieces are laid out across: the screen's, or on a
// tablet the frame's (the container stretches it over the screen).
float coverWidth() { return IS_IPAD ? layoutFrameSize().x : SCREEN_WIDTH; }

// The box of the level being played (0 when none is chosen).
int currentBox() {
  const int pack = GameRoot::current().getPack();
  return pack >= 0 && pack < kBoxes ? pack : 0;
}

}  // namespace

BoxOpenClose::BoxOpenClose(ButtonDelegate* buttons) {
  result_ = create<LevelResultPanel>(buttons);
  addChildWithID(result_.get(), 1);
  // Screen-sized, so that the centred element's pieces keep their screen
  // positions.
  setSize(Vector{SCREEN_WIDTH, SCREEN_HEIGHT});
  setAnchorParentAnchor(CENTER, CENTER);
}

// The queued follow-ups capture this, so they must be cancelled before the object goes.
BoxOpenClose::~BoxOpenClose() { TimerQueue::shared().cancelAll(this); }

void BoxOpenClose::levelFirstStart() {
  boxAnim_ = BOX_ANIM_FIRST_START;
  removeOpenCloseAnims();
  showOpenCloseAnim(true);
  // The fade only starts here; timelineFinished closes the panel if it is still enabled when the
  // cover has opened.
  if (result_->isEnabled()) result_->fadeOut();
}

void BoxOpenClose::levelStart() {
  boxAnim_ = BOX_ANIM_START;
  removeOpenCloseAnims();
  showOpenCloseAnim(true);
  if (result_->isEnabled()) result_->fadeOut();
}

bool BoxOpenClose::levelWon(bool superpowers) {
  boxAnim_ = BOX_ANIM_WON;
  removeOpenCloseAnims();
  showOpenCloseAnim(false);
  result_->start(superpowers);
  return false;
}

// timelineFinished has no follow-up for this state, so the closed cover stays until the next level
// event removes it.
void BoxOpenClose::levelLost() {
  boxAnim_ = BOX_ANIM_LOST;
  removeOpenCloseAnims();
  showOpenCloseAnim(false);
}

void BoxOpenClose::levelQuit() {
  boxAnim_ = BOX_ANIM_QUIT;
  result_->setEnabled(false);
  removeOpenCloseAnims();
  showOpenCloseAnim(false);
}

void BoxOpenClose::update(float dt) {
  BaseElement::update(dt);
  // Counting goes on in each update while the state is won, even after the cover has closed, until
  // another level event changes boxAnim_.
  if (boxAnim_ == BOX_ANIM_WON) result_->count(dt);
}

void BoxOpenClose::createOpenCloseAnims() {
  openCloseAnims_ = create<BaseElement>();
  addChildWithID(openCloseAnims_.get(), 0);
  if (IS_TALL_SCREEN) {
    openCloseAnims_->scaleY = kTallStretch;
    openCloseAnims_->translateY = -kTallShift;
  } else if (IS_IPAD) {
    // A tablet's cover is built in the retina layout's frame and stretched
    // over the whole screen (the container's corner is the screen's).
    openCloseAnims_->scaleX = screenStretch().x;
    openCloseAnims_->scaleY = screenStretch().y;
  }
}

void BoxOpenClose::removeOpenCloseAnims() {
  // A removal queued by an opening that has just ended would otherwise take away the container of
  // the transition about to start.
  TimerQueue::shared().cancel(this, "remove");
  if (getChild(0) != nullptr) {
    removeChildWithID(0);
    openCloseAnims_ = nullptr;
  }
  result_->resetTextAlpha();
}

void BoxOpenClose::showOpenCloseAnim(bool open) {
  if (openCloseAnims_) reportAssertion("");
  createOpenCloseAnims();
  const int box = currentBox();
  GameRoot::current().loadCover(box);
  const int cover = COVER_RESOURCE + box;
  const float w = getQuadSize(cover, 0).x;
  addShade(open);
  addEdges(open, cover, w);
  addCoverHalves(open, cover, w);
  if (boxAnim_ == BOX_ANIM_FIRST_START) addRibbon(open, w);
}

// The shade slides under the cover; its timeline is the transition's clock.
void BoxOpenClose::addShade(bool open) {
  Ref<BaseElement> shade = picture(SHADE_RESOURCE, SHADE_QUAD);
  shade->rotationCenterX = 1 - shade->width / 2;
  shade->rotationCenterY = 1 - shade->height / 2;
  shade->scaleX = 4;
  // The scale is at least 4, and more when the picture is too short for the screen: a height of
  // 100 on a screen of 480 gives 4.8, a height of 200 gives 4. The check avoids dividing by a zero
  // height.
  shade->scaleY = shade->height > 0 ? std::max(SCREEN_HEIGHT / shade->height, 4.0f) : 4.0f;
  // With scaleX at 4 this is one full scaled width to the left: a width of 50 gives -200.
  const float away = whole(-4 * shade->width);
  const Track slide = open ? Track{TRACK_POSITION, SECONDS, {0, 0}, {away, 0}}
                           : Track{TRACK_POSITION, SECONDS, {away, 0}, {0, 0}};
  animate(shade.get(), {slide}, this);
  openCloseAnims_->addChild(shade.get());
}

// The flaps' cut edges, drawn under the halves.
void BoxOpenClose::addEdges(bool open, int cover, float w) {
  const float W = coverWidth();
  const float y = IS_TALL_SCREEN ? kTallShift : 0;
  const float tall = IS_TALL_SCREEN ? kTallStretch : 1;
  // An edge widens while its half narrows, so opening takes its scaleX from 0 to 1, the reverse of
  // the track called unfold in addCoverHalves.
  const Track unfold{TRACK_SCALE, 0.53f, {0, 1.3f * tall}, {1, tall}};
  const Track fold{TRACK_SCALE, 0.53f, {1, tall}, {0, 1.3f * tall}};
  const float inner = whole(w - byArt(6, 12));
  // The first index is the side (0 left, 1 right), the second the direction. With W 320, w 160 and
  // the first value of each byArt pair, an opening moves the left edge from 154 to -10 and the
  // right one from 167 to 320.
  const Track moves[2][2] = {
      // closing, opening
      {{TRACK_POSITION, 0.49f, {byArt(-5, -10), y}, {inner, y}},
       {TRACK_POSITION, 0.53f, {inner, y}, {byArt(-10, -20), y}}},
      {{TRACK_POSITION, 0.48f, {whole(W - byArt(13, 26)), y}, {whole(byArt(7, 14) + W - w), y}},
       {TRACK_POSITION, 0.56f, {whole(W - w + byArt(7, 14)), y}, {whole(W), y}}}};
  for (bool left : {true, false}) {
    Ref<BaseElement> edge = picture(cover, 1);
    edge->rotationCenterX = -edge->width / 2;
    animate(edge.get(), {moves[left ? 0 : 1][open ? 1 : 0], open ? unfold : fold});
    openCloseAnims_->addChild(edge.get());
  }
}

// The two halves fold about the screen's sides; the right one is the left
// one turned half a turn.
void BoxOpenClose::addCoverHalves(bool open, int cover, float w) {
  const float W = coverWidth();
  const float grey = 0.85f;
  for (bool left : {true, false}) {
    Ref<BaseElement> half = picture(cover, 0);
    half->rotationCenterX = -half->width / 2;
    // With W 320 and w 160 the left half starts at 0 and covers 0 to 160. The right one is placed
    // at 320 and turned about its left edge, so it covers 320 back to 160. That edge is also where
    // the scale to 0 folds each half away.
    half->x = left ? W / 2 - w : W - (W / 2 - w);
    if (!left) half->rotation = 180;
    if (IS_TALL_SCREEN) half->y += kTallShift;
    // Folded away, the left half is at full brightness and the right one at 0.4; closed, both meet
    // at 0.85. The track called darken thus dims the left half but brightens the right one.
    const float outer = left ? 1.0f : 0.4f;
    const Track shut{TRACK_SCALE, SECONDS, {0, 1.1f}, {1, 1}};
    const Track unfold{TRACK_SCALE, SECONDS, {1, 1}, {0, 1.1f}};
    const Track darken{TRACK_COLOR, SECONDS, {outer, outer, outer, 1}, {grey, grey, grey, 1}};
    const Track lighten{TRACK_COLOR, SECONDS, {grey, grey, grey, 1}, {outer, outer, outer, 1}};
    animate(half.get(), {open ? unfold : shut, open ? lighten : darken});
    openCloseAnims_->addChild(half.get());
  }
}

// The ribbon's two strips slide with the halves' inner edges.
void BoxOpenClose::addRibbon(bool open, float w) {
  const float W = coverWidth();
  const float y = byArt(kStripY, 2 * kStripY);
  // The strip's height on the screen also serves as its inset from the left half's inner edge: w
  // 160 and an inset of 25 put it at 135.
  const float a = y;
  const Track grow{TRACK_SCALE, 0.53f, {0, 1.3f}, {1, 1}};
  const Track shrink{TRACK_SCALE, 0.53f, {1, 1}, {0, 1.3f}};
  const Track moves[2][2] = {
      // closing, opening
      {{TRACK_POSITION, 0.49f, {byArt(-15, -30), y}, {whole(w - a), y}},
       {TRACK_POSITION, 0.53f, {whole(w - a), y}, {byArt(-10, -20), y}}},
      {{TRACK_POSITION, 0.48f, {whole(W - byArt(9, 18)), y}, {whole(byArt(4, 8) + W - w), y}},
       {TRACK_POSITION, 0.56f, {whole(byArt(3, 6) + W - w), y}, {whole(byArt(6, 12) + W), y}}}};
  for (int side = 0; side < 2; ++side) {
    // The side picks both the quad and the row of moves, so quad 0 is the left strip and quad 1
    // the right.
    Ref<BaseElement> strip = picture(STRIP_RESOURCE, side);
    animate(strip.get(), {moves[side][open ? 1 : 0], open ? shrink : grow});
    openCloseAnims_->addChild(strip.get());
  }
}

void BoxOpenClose::timelineFinished(Timeline* /*timeline*/) {
  switch (boxAnim_) {
    case BOX_ANIM_FIRST_START:
    case BOX_ANIM_START:
      // This call comes from the update of the shade's own timeline, so the container that holds
      // the shade must not be removed until that update is over.
      TimerQueue::shared().schedule(this, "remove", kFollowUpDelay,
                                    [this] { removeOpenCloseAnims(); });
      if (result_->isEnabled()) result_->close();
      break;
    case BOX_ANIM_WON: {
      const GameRoot& root = GameRoot::current();
      // Both indexes count from 0, so the next button flashes only after the first level of the
      // first box.
      if (root.getPack() == 0 && root.getLevel() == 0) result_->flashNextButton();
      TimerQueue::shared().schedule(this, "closed", kFollowUpDelay, [this] { postBoxClosed(); });
      break;
    }
    case BOX_ANIM_QUIT:
      if (RootController* root = Application::sharedRootController()) {
        if (ViewController* current = root->getCurrentController()) current->deactivate();
      }
      break;
    default: break;
  }
}

void BoxOpenClose::postBoxClosed() {
  // The confetti below does not depend on this answer: it is shown even when there is no delegate
  // or the closing was already handled.
  if (delegate_ != nullptr && !delegate_->boxCloseHandled()) delegate_->boxClosed();
  if (result_->shouldShowConfetti)
    result_->showConfetti(random_ != nullptr ? *random_ : Random::shared());
}
