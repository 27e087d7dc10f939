/*
 * Turns the elements of a level description into live objects of the scene. Each builder method
 * reads its element's attributes, multiplies lengths by the device scale where they need it, makes
 * the object and puts it in the list or field that draw() later walks. Order matters between the
 * kinds: hooks look up the candy, its halves and the light bulbs for their ropes, and a lantern
 * may capture the candy, so those must be built first. The creature is put together by one method
 * that calls helpers for its animations, booster form, blink and sleep letters. A tutorial element
 * with a special number is set up hidden and, apart from the sliding finger, waits for its
 * timeline to be started.
 */
#include <string>

#include "classes/level/GameObjectSpecial.h"
#include "classes/level/GameScene.h"
#include "classes/level/TutorialText.h"
#include "classes/level/effects/Snow.h"
#include "classes/level/mechanisms/BoxGap.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/HiddenElement.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Drawing.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/HitLines.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Rocket.h"
#include "classes/level/objects/Sock.h"
#include "classes/level/objects/Spikes.h"
#include "classes/level/objects/Star.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/visual/ActionData.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

// The element kinds of the builder's second pass, each making its object
// with the values the level file gives and adding it to its list.

namespace {

constexpr RGBAColor kTransparent{1, 1, 1, 0};
// The tutorial words and pictures are drawn with premultiplied blending: a
// colour that hides them has its red, green and blue at zero too, or the
// pictures' own colour is added to what lies under them (pale letters on a
// dark box while the words wait for their step), and a fade passes through
// the same premultiplied shades.
constexpr RGBAColor kHidden{0, 0, 0, 0};
// The light halo round the tutorial words' dark letters (base units, and a
// paper white), as the game's light letters have a dark outline.
constexpr float kWordsHalo = 1.5f;
constexpr RGBAColor kWordsHaloColour{1, 0.97f, 0.88f, 0.92f};

// Lengths and sizes from the level file or the constants here are multiplied by this where they
// are used; the positions elements give are taken as they come.
float scale() { return static_cast<float>(deviceScale()); }

// Tutorials stay longer in the very first level.
bool firstLevelOfGame() {
  const GameRoot& root = GameRoot::current();
  return root.getPack() == 0 && root.getLevel() == 0;
}

// The moving tutorial finger slides right by these steps (times the scale).
constexpr float kFingerFirstStep = 115;
// Measured from the finger's starting place, not from the first step: at scale 1 the finger
// reaches x + 115 and then x + 220, so the second slide covers 105.
constexpr float kFingerSecondStep = 220;
// The value of a picture's "special" attribute that makes it the sliding finger.
constexpr int kMovingFinger = 2;
constexpr float kMovingFingerTilt = 10;

constexpr int kLoadResource = 218;
constexpr int kLoadQuad = 4;
constexpr float kHiddenElementRadius = 1000;
constexpr int kSnowParticles = 20;

// Circular pollen paths are marked on every 2nd segment (3rd on finer screens).
int pollenStep() { return IS_IPAD || IS_RETINA ? 3 : 2; }

// The creature (resource 224): its animations by id, one frame every 0.05 s.
struct CreatureAnimation {
  // The number the animation is registered under; kCreatureChains names animations by the same
  // numbers.
  int id;
  int loop;
  // First and last frame, both included: 0 to 18 is 19 frames, and the next range starts at 19.
  int first;
  int last;
};
// Only unbroken frame ranges fit this table. Animations that repeat or skip frames, such as 12,
// are added from explicit lists in makeCreatureAnimations(), yet kCreatureChains may name them
// too.
constexpr CreatureAnimation kCreatureAnimations[] = {
    {10, TIMELINE_NO_LOOP, 144, 172},  // greeting
    {0, TIMELINE_REPLAY, 0, 18},       // idle
    {1, TIMELINE_NO_LOOP, 76, 100},    // idle variant
    {3, TIMELINE_NO_LOOP, 56, 75},     // star taken
    {4, TIMELINE_NO_LOOP, 117, 143},  {5, TIMELINE_NO_LOOP, 19, 31},
    {6, TIMELINE_NO_LOOP, 41, 44},    {7, TIMELINE_NO_LOOP, 32, 40},  // mouth opening
    {8, TIMELINE_NO_LOOP, 41, 44},                                    // mouth closing
    {9, TIMELINE_REPLAY, 45, 53},     {11, TIMELINE_NO_LOOP, 173, 179},
};
constexpr float kCreatureFrame = 0.05f;
// Animation b starts after animation a.
constexpr std::pair<int, int> kCreatureChains[] = {{9, 6}, {4, 8}, {0, 10}, {0, 1},
                                                   {0, 2}, {0, 3}, {0, 4},  {0, 12}};
// The creature's collision box: a thin line at its mouth (plain / retina).
constexpr Rectangle kCreatureBox{90, 110, 25, 1};
constexpr Rectangle kRetinaCreatureBox{170, 225, 70, 2};
constexpr float kGreetingDelay = 1.3f;
constexpr int kStandResource = 285;
constexpr int kTallLastStandResource = 370;
constexpr int kLastPack = 16;
// The sleep letters above the creature (times the scale).
constexpr float kLetterOffset = 30;
constexpr float kLetterStep = 5;
constexpr float kLetterPivot = -40;

}  // namespace

// The button starts hidden and deaf to touches. When none can be made the field stays null, which
// draw() checks before drawing it.
void GameScene::addGravitySwitch(const LevelElement& element) {
  gravityButton = createGravityButtonWithDelegate(this);
  if (!gravityButton) return;
  gravityButton->visible = false;
  gravityButton->touchable = false;
  addChild(gravityButton);
  gravityButton->setPosition(element.position());
  gravityButton->anchor = CENTER;
}

void GameScene::addStar(const LevelElement& element) {
  const Vector p = element.position();
  Ref<Star> star = Star::createAt(p.x, p.y, element.number("timeout"), levelRandom_);
  if (!star) return;
  if (nightLevel) star->setStateWithEffect(Star::UNLIT, false);
  star->parseMover(element.node());
  // A moving star stands on its path before the first frame.
  star->update(0);
  stars->addObject(star.get());
}

// A key frame's time counts from the one before it: the element starts hidden, reaches full colour
// after kTutorialFadeIn, keeps it for the hold and fades out in half a second. With a hold of 5
// the whole run lasts kTutorialFadeIn + 5.5 s. The track is made for exactly these four key
// frames, so a fifth needs a larger maximum.
Ref<Timeline> GameScene::tutorialFadeTimeline(float hold) {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(4);
  fade->addKeyFrame(KeyFrame::makeColor(0, kHidden, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(kTutorialFadeIn, RGBAColor{}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(hold, RGBAColor{}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(0.5f, kHidden, FRAME_TRANSITION_LINEAR));
  return fade;
}

void GameScene::addTutorialText(const LevelElement& element) {
  if (shouldSkipTutorialElement(element.node())) return;
  Ref<TutorialText> text = Text::createWithFontAndString<TutorialText>(SMALL_FONT, std::nullopt);
  text->setPosition(element.position());
  text->special = element.integer("special");
  text->setAlignment(HCENTER);
  // The width in the file is in base units and must be scaled like other lengths, while the
  // position set above is not.
  text->setStringAndWidth(element.text("text"),
                          static_cast<float>(element.integer("width")) * scale());
  // Hidden from the start, so that words waiting for their step do not show before timeline 0
  // runs.
  text->color = kHidden;
  text->haloRadius = kWordsHalo * scale();
  text->haloColour = kWordsHaloColour;
  text->addTimelineWithID(
      tutorialFadeTimeline(firstLevelOfGame() ? kFirstLevelTutorialHold : kTutorialWordsHold), 0);
  // Only words without a special number fade in at once. The others keep the hidden colour, with
  // timeline 0 ready to be played when their step comes.
  if (text->special == 0) text->playTimeline(0);
  tutorials->addObject(text.get());
}

void GameScene::addTutorialImage(const LevelElement& element) {
  if (shouldSkipTutorialElement(element.node())) return;
  // "tutorial07" shows the seventh picture.
  const int number = xmlIntValue(element.name().substr(8));
  // The names count from one and the quads from zero: "tutorial07" gives 7 and so quad 6.
  Ref<GameObjectSpecial> image =
      Image::createWithResIDQuad<GameObjectSpecial>(TUTORIAL_RESOURCE, number - 1);
  if (!image) return;
  image->color = kHidden;
  image->setPosition(element.position());
  image->rotation = static_cast<float>(element.integer("angle"));
  image->special = element.integer("special");
  image->parseMover(element.node());
  image->addTimelineWithID(
      tutorialFadeTimeline(firstLevelOfGame() ? kFirstLevelTutorialHold : kTutorialSignHold), 0);
  if (image->special == 0) image->playTimeline(0);
  // The sliding finger goes into a list of its own, which draw() draws right after the other
  // pictures. Its special number is not zero, so the plain fade above was not started and timeline
  // 1 is free to drive the colour.
  if (image->special != kMovingFinger) {
    tutorialImages->addObject(image.get());
    return;
  }
  // The finger slides right twice, showing the swipe.
  const float x = static_cast<float>(static_cast<int>(image->x));
  // The casts drop the fraction of both coordinates, so the slide starts from whole numbers.
  const float y = static_cast<float>(static_cast<int>(image->y));
  // Five is the count for one track: the timeline holds five colour frames and five position
  // frames.
  Ref<Timeline> swipe = Timeline::createWithMaxKeyFramesOnTrack(5);
  swipe->setTimelineLoopType(TIMELINE_REPLAY);
  swipe->loopsLimit = 2;
  // The two tracks run side by side. The finger fades in by 0.5 s, stands until 1 s, reaches the
  // first step at 1.5 s and the second at 2 s. Its colour holds full until 1.1 s and is hidden by
  // 1.6 s, so the finger fades while it slides and the end of the path is passed unseen. Changing
  // one track's times means checking the other's.
  swipe->addKeyFrame(KeyFrame::makeColor(0, kHidden, FRAME_TRANSITION_LINEAR));
  swipe->addKeyFrame(KeyFrame::makeColor(0.5f, RGBAColor{}, FRAME_TRANSITION_LINEAR));
  swipe->addKeyFrame(KeyFrame::makeColor(0.5f, RGBAColor{}, FRAME_TRANSITION_LINEAR));
  swipe->addKeyFrame(KeyFrame::makeColor(0.1f, RGBAColor{}, FRAME_TRANSITION_LINEAR));
  swipe->addKeyFrame(KeyFrame::makeColor(0.5f, kHidden, FRAME_TRANSITION_LINEAR));
  swipe->addKeyFrame(KeyFrame::makePosition(0, x, y, FRAME_TRANSITION_LINEAR));
  swipe->addKeyFrame(KeyFrame::makePosition(0.5f, x, y, FRAME_TRANSITION_LINEAR));
  swipe->addKeyFrame(KeyFrame::makePosition(0.5f, x, y, FRAME_TRANSITION_LINEAR));
  swipe->addKeyFrame(
      KeyFrame::makePosition(0.5f, x + kFingerFirstStep * scale(), y, FRAME_TRANSITION_EASE_IN));
  swipe->addKeyFrame(
      KeyFrame::makePosition(0.5f, x + kFingerSecondStep * scale(), y, FRAME_TRANSITION_EASE_OUT));
  image->addTimelineWithID(swipe, 1);
  image->playTimeline(1);
  // Replaces the angle read from the level file above: the sliding finger has a fixed tilt.
  image->rotation = kMovingFingerTilt;
  tutorialImages2->addObject(image.get());
}

void GameScene::addDrawing(const LevelElement& element) {
  // "hidden02" shows the second hidden picture of the drawing.
  const int hidden = xmlIntValue(element.name().substr(7));
  // The file numbers drawings from one, while the unlock lookup and createHidden() count from
  // zero: drawing 5 is passed to them as 4.
  const int drawing = element.integer("drawing");
  // The number is checked before it is used as an index; a level naming a drawing outside the
  // range is reported and loads without that picture.
  if (drawing < 1 || drawing > KVBPreferences::DRAWINGS_COUNT) {
    reportAssertion("No drawing " + std::to_string(drawing) + " to hide in the level");
    return;
  }
  // A drawing already unlocked is not hidden in the level again, and showDrawing() can keep it out
  // as well. Both cases are normal, so nothing is reported.
  if (KVBPreferences::getDrawingUnlocked(drawing - 1) != 0 ||
      !KVBPreferences::showDrawing(drawing)) {
    return;
  }
  Ref<Drawing> picture = Drawing::createHidden(hidden - 1, drawing - 1);
  if (!picture) return;
  picture->delegate = this;
  picture->setPosition(element.position());
  picture->rotation = static_cast<float>(element.integer("angle"));
  drawings->addObject(picture.get());
}

void GameScene::addBubble(const LevelElement& element) {
  const Vector p = element.position();
  Ref<Bubble> bubble = Bubble::createAt(p.x, p.y);
  if (bubble) bubbles->addObject(bubble.get());
}

void GameScene::addPump(const LevelElement& element) {
  const Vector p = element.position();
  Ref<Pump> pump = Pump::createAt(p.x, p.y, element.number("angle"));
  if (pump) pumps->addObject(pump.get());
}

void GameScene::addRocket(const LevelElement& element) {
  const Vector p = element.position();
  // The impulse follows the level's magnification, as the wind's power does; the angle and the
  // time do not depend on it.
  Ref<Rocket> rocket = Rocket::createAt(
      p.x, p.y, element.number("angle"),
      element.number("impulse") * static_cast<float>(levelMagnification()), element.number("time"));
  if (rocket) rockets->addObject(rocket.get());
}

void GameScene::addSock(const LevelElement& element) {
  const Vector p = element.position();
  Ref<Sock> sock = Sock::createAt(p.x, p.y, element.integer("group"));
  if (!sock) return;
  sock->parseMover(element.node());
  socks->addObject(sock.get());
}

void GameScene::addSpikes(const LevelElement& element) {
  const Vector p = element.position();
  // A missing attribute and the word "false" both become -1, which keeps them apart from a bar
  // whose file gives 0. Any other text is read as a number, so "2" gives 2.
  const int toggled = !element.has("toggled") || element.text("toggled") == "false"
                          ? -1
                          : element.integer("toggled");
  Ref<Spikes> bar = Spikes::createWithPosXYWidthAngleToggled(p.x, p.y, element.integer("size"),
                                                             element.integer("angle"), toggled);
  if (!bar) return;
  bar->parseMover(element.node());
  if (toggled != 0) bar->delegate = this;
  // Electric bars come through this same method and differ only by the element's name. Their three
  // times set the delay before the first charge and the lengths of the on and off phases.
  if (element.name() == "electro") {
    bar->startElectric(element.number("initialDelay"), element.number("onTime"),
                       element.number("offTime"));
    bar->updateRotation();
  }
  spikes->addObject(bar.get());
}

void GameScene::addWind(const LevelElement& element) {
  const auto power = static_cast<float>(element.integer("power") * levelMagnification());
  // The wind is a vector of length power that points right at angle 0 and is turned by the angle.
  wind =
      vectRotate(Vector{power, 0}, rotationInRadians(static_cast<float>(element.integer("angle"))));
  // Gravity gathers the wind, so a second wind element would add to the first, while the wind
  // field keeps only the last one. The sum must be ready before the snow below, which is created
  // with it.
  globalGravity = vectAdd(globalGravity, wind);
  Ref<Snow> snow = create<Snow>(Rectangle{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, globalGravity);
  snow->particlesDelegate = aniPool.get();
  snow->startSystem(kSnowParticles);
  // As a child of the pool the snow is drawn when draw() draws aniPool, under the camera and over
  // the level's objects.
  aniPool->addChild(snow);
}

void GameScene::addLoad(const LevelElement& element) {
  // Drawn in the bubble's atlas, where it keeps the bubble's box.
  Ref<GameObject> load = Image::createWithResIDQuad<GameObject>(kLoadResource, kLoadQuad);
  if (!load) return;
  load->anchor = CENTER;
  load->setPosition(element.position());
  loads->addObject(load.get());
}

void GameScene::addRotatedCircle(const LevelElement& element) {
  const Vector centre = element.position();
  const int size = element.integer("size");
  const float angle = static_cast<float>(element.integer("handleAngle"));
  Ref<RotatedCircle> circle = RotatedCircle::create();
  circle->anchor = CENTER;
  circle->setPosition(centre);
  circle->rotation = angle;
  const float reach = static_cast<float>(size) * scale();
  // The handles lie on opposite sides of the centre and are turned about it by the handle angle.
  // With centre 300, 200, size 50, scale 1 and angle 0 they stand at 250, 200 and 350, 200.
  circle->handle1 =
      vectRotateAround(Vector{centre.x - reach, centre.y}, rotationInRadians(angle), centre);
  circle->handle2 =
      vectRotateAround(Vector{centre.x + reach, centre.y}, rotationInRadians(angle), centre);
  // The circle is given the file's size without the scale, unlike the reach of the handles above.
  circle->setSize(static_cast<float>(size));
  circle->setHasOneHandle(element.boolean("oneHandle"));
  rotatedCircles->addObject(circle.get());
}

void GameScene::addLantern(const LevelElement& element) {
  // The lantern is not put in a list of the scene here: draw() reaches it through
  // Lantern::getAllLanterns().
  Ref<Lantern> lantern = Lantern::createWithPosition(element.position());
  lantern->parseMover(element.node());
  if (!element.boolean("candyCaptured")) return;
  isCandyInLantern = true;
  // The candy and its physics point must exist by now, as neither is checked.
  lantern->captureCandy(candy->matPoint.get());
  // While isCandyInLantern is set, draw() draws the candy without moving it to its physics point,
  // so the element has to be placed here.
  candy->setPosition(candy->matPoint->pos);
  candy->color = kTransparent;
}

void GameScene::addGhost(const LevelElement& element) {
  // The flags add up: an element with "bubble" and "bouncer" true but not "grab" gives BUBBLE |
  // BOUNCER.
  const int mask = (element.boolean("bubble") ? Ghost::BUBBLE : 0) |
                   (element.boolean("grab") ? Ghost::GRAB : 0) |
                   (element.boolean("bouncer") ? Ghost::BOUNCER : 0);
  // The ghost receives pointers to the scene's own lists of bubbles, hooks and bouncers, the same
  // ones draw() walks, so these lists must be created before it.
  Ref<Ghost> ghost = Ghost::createWithPositionPossibleStatesMaskGrabRadiusBouncerAngle(
      element.position(), mask, element.number("radius"), element.number("angle"), bubbles.get(),
      bungees.get(), bouncers.get());
  ghosts->addObject(ghost.get());
}

void GameScene::addHiddenElement(const LevelElement& element) {
  Ref<HiddenElement> flower = HiddenElement::create();
  flower->setPosition(element.position());
  flower->radius = kHiddenElementRadius * scale();
  flower->parseMover(element.node());
  flower->createAnimation();
  hiddenElements->addObject(flower.get());
}

void GameScene::addTransporter(const LevelElement& element) {
  const Vector p = element.position();
  const float s = scale();
  // The sign carries the direction: at scale 1 a velocity of 50 becomes -50 for "forward" and
  // stays 50 for any other value of the attribute, a missing one included.
  const float velocity = static_cast<float>(element.integer("velocity")) * s;
  // The belt's id is the number of belts built before it, 0 for the first and 1 for the second, so
  // it equals the belt's place in the list as long as belts are only appended.
  Ref<Transporter> belt = Transporter::createWithIdXYWidthLengthRotationVelocityManual(
      transporters->count(), p.x, p.y, static_cast<float>(element.integer("width")) * s,
      static_cast<float>(element.integer("length")) * s, element.number("angle"),
      element.text("direction") == "forward" ? -velocity : velocity,
      element.text("type") == "manual");
  belt->setDelegate(this);
  transporters->addObject(belt.get());
}

void GameScene::addBouncer(const LevelElement& element) {
  const Vector p = element.position();
  Ref<Bouncer> bouncer = Bouncer::createWithPosXYWidthAngle(p.x, p.y, element.integer("size"),
                                                            element.integer("angle"));
  if (!bouncer) return;
  bouncer->parseMover(element.node());
  bouncers->addObject(bouncer.get());
}

void GameScene::addSteamTube(const LevelElement& element) {
  Ref<SteamTube> tube = SteamTube::createWithPositionAngle(
      element.position(), static_cast<float>(element.integer("angle")));
  tubes->addObject(tube.get());
}

void GameScene::addGap(const LevelElement& element) {
  const int index = element.integer("index");
  // The level file chooses the index, and it becomes the gap's child id in boxGaps, so one outside
  // the container's range is reported and skipped before anything is made.
  if (index < 0 || index >= BoxGapContainer::MAX_GAPS) {
    reportAssertion("A box gap index outside 0 to 63: " + std::to_string(index));
    return;
  }
  const Vector p = element.position();
  Ref<BoxGap> gap = BoxGap::createWithPosXYAngleRadiusActiveTime(
      p.x, p.y, static_cast<float>(element.integer("angle")),
      static_cast<float>(element.integer("radius")) * scale(), element.number("activeTime"));
  boxGaps->addChildWithID(gap, index);
}

// --- Hooks ------------------------------------------------------------------------------------

void GameScene::addGrab(const LevelElement& element) {
  // The candy or its halves and the light bulbs have to be built before a hook that starts with a
  // rope, because ropeTailFor() looks them up.
  const float s = scale();
  Ref<Grab> grab = create<Grab>();
  grab->setPosition(element.position());
  grab->wheel = element.isTrue("wheel");
  grab->kickable = element.isTrue("kickable");
  grab->invisible = element.isTrue("invisible");
  grab->helicopter = element.isTrue("helicopter");
  grab->setSpider(element.isTrue("spider"));
  grab->parseMover(element.node());
  const bool left = element.text("part") == "L";
  // The candy number must be set before the rope is made: ropeTailFor() finds the bulb by
  // comparing it.
  if (element.isTrue("bindBulb")) {
    grab->candyNumber = LightBulb::candyNumberForBulbNumber(element.text("bulbNumber"));
  } else {
    // A twoParts of 2 stands for a whole candy, and then the "part" attribute is ignored.
    // Otherwise "L" picks the left half and any other value the right.
    grab->candyNumber = twoParts == 2 ? BindableGameObject::CANDY
                        : left        ? BindableGameObject::CANDY_LEFT
                                      : BindableGameObject::CANDY_RIGHT;
  }
  // Only a hook that has a mover gets the bee, and its path is marked with pollen unless the level
  // hides it. The mover comes from parseMover() above, so this cannot move before that call.
  if (grab->mover) {
    grab->setBee();
    if (!element.isTrue("hidePath")) fillPollenForGrab(element, grab.get());
  }
  // A radius of -1 is a mark, not a length: the hook has its rope from the start. It must escape
  // the scaling, or at scale 2 it would become -2 and fail the test below; a real radius of 100
  // becomes 200.
  float radius = element.number("radius");
  if (radius != -1) radius *= s;
  // A hook marked as a gun gets no rope here even with a radius of -1. One whose tail cannot be
  // found also stays without a rope but is still added to the list.
  if (radius == -1 && !element.isTrue("gun")) {
    if (ConstraintedPoint* tail = ropeTailFor(element, *grab)) {
      Ref<Bungee> rope = create<Bungee>(nullptr, grab->x, grab->y, tail, tail->pos.x, tail->pos.y,
                                        static_cast<float>(element.integer("length")) * s);
      // Pins the rope's hook end where it was just created, while the other end is the tail body's
      // own physics point and moves with it.
      rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
      grab->setZovi(rope);
    }
  }
  grab->setRadius(radius);
  grab->setMoveLengthVerticalOffset(element.number("moveLength") * s,
                                    element.isTrue("moveVertical"),
                                    element.number("moveOffset") * s);
  if (grab->helicopter && grab->back) grab->back->setScale(3.0f);
  bungees->addObject(grab.get());
}

void GameScene::fillPollenForGrab(const LevelElement& element, Grab* grab) {
  // Made with the first visible path, so a level without one has no drawer and draw() skips it.
  if (!pollenDrawer) pollenDrawer = create<PollenDrawer>();
  const int points = grab->mover->pathLen;
  const bool circle = element.text("path").rfind('R', 0) == 0;
  // A path of 5 points has the segments 0-1, 1-2, 2-3 and 3-4, hence the bound of points - 1. A
  // path whose text starts with R is circular and keeps only some of them: with a step of 2, those
  // starting at 0 and 2.
  for (int i = 0; i < points - 1; ++i) {
    if (!circle || i % pollenStep() == 0) {
      pollenDrawer->fillWithPolenFromPathIndexToPathIndexGrab(i, i + 1, grab);
    }
  }
  // Closes the path between its last point and its first. With only two points this would mark
  // their single segment a second time, so three are needed.
  if (points >= 3) pollenDrawer->fillWithPolenFromPathIndexToPathIndexGrab(0, points - 1, grab);
}

// The body a rope of the hook holds: the light bulb it names (the last one of
// that number), else the candy or the half of its side.
ConstraintedPoint* GameScene::ropeTailFor(const LevelElement& element, const Grab& grab) const {
  // The hook's own candy number is used only in the bulb case below. For a candy the choice is
  // made again from twoParts and the "part" attribute, and must agree with the one in addGrab().
  if (!element.isTrue("bindBulb")) {
    if (twoParts == 2) return candy->matPoint.get();
    const Ref<BindableGameObject>& half = element.text("part") == "L" ? candyL : candyR;
    if (!half) {
      reportAssertion("A hook of a candy half the level does not have");
      return nullptr;
    }
    return half->matPoint.get();
  }
  ConstraintedPoint* tail = nullptr;
  // The loop does not stop at a match, which is why the last bulb with the number wins.
  for (Object* object : *lightBulbs) {
    auto* bulb = dynamic_cast<LightBulb*>(object);
    if (bulb != nullptr && bulb->candyNumber == grab.candyNumber) tail = bulb->matPoint.get();
  }
  if (tail == nullptr) {
    // A hook may not tie a rope to nothing: it stays without one.
    reportAssertion("A hook bound to light bulb \"" + element.text("bulbNumber") +
                    "\", which the level does not have, gets no rope");
  }
  return tail;
}

// --- The creature -----------------------------------------------------------------------------

void GameScene::addTarget(const LevelElement& element) {
  target = Image::createWithResID<GameObject>(CREATURE_RESOURCE);
  targetex = Image::createWithResID<GameObject>(CREATURE_CAST_RESOURCE);
  // Each pack has its own stand, two resources apart: pack 3 uses 285 + 6 = 291. The last pack has
  // a separate picture for tall screens.
  const int standResource =
      pack == kLastPack && IS_TALL_SCREEN ? kTallLastStandResource : kStandResource + 2 * pack;
  support = Image::createWithResID(standResource);
  // The three pictures stand or fall together: if one is missing the others are dropped too, and
  // draw() skips the null fields.
  if (!target || !targetex || !support) {
    target = targetex = nullptr;
    support = nullptr;
    return;
  }
  target->doRestoreCutTransparency();
  target->bb = levelBox(kCreatureBox, kRetinaCreatureBox);
  // The animations have to exist before the calls below play one, fetch its timeline or set its
  // pause.
  makeCreatureAnimations();
  makeBoosterCreature();
  GameRoot& root = GameRoot::current();
  if (root.greetingRequested()) {
    dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::showGreeting), nullptr,
                                          kGreetingDelay);
    // The request is used up here, so a later build of the scene greets again only if it is asked
    // to.
    root.setGreetingRequested(false);
  }
  target->playTimeline(CREATURE_IDLE);
  target->getTimeline(CREATURE_IDLE)->setDelegate(this);
  // The mouth stays open on the ninth frame.
  target->setPauseAtIndexForAnimation(8, CREATURE_MOUTH_OPENING);
  makeBlink();
  support->doRestoreCutTransparency();
  support->anchor = CENTER;
  const Vector p = element.position();
  // The stand, the booster form and the creature share one position, so switching between the two
  // forms does not shift the picture's place.
  for (BaseElement* part :
       {static_cast<BaseElement*>(support.get()), static_cast<BaseElement*>(targetex.get()),
        static_cast<BaseElement*>(target.get())}) {
    part->setPosition(p);
  }
  target->rotationCenterY = target->height * 0.16f;
  idlesTimer = 5 + Random::shared().nextInt(16);
  // The letters are placed relative to the creature, so this has to follow the loop that positions
  // it.
  if (nightLevel) makeSleepLetters();
}

void GameScene::makeCreatureAnimations() {
  for (const CreatureAnimation& a : kCreatureAnimations) {
    target->addAnimationWithIDDelayLoopFirstLast(a.id, kCreatureFrame, a.loop, a.first, a.last);
  }
  // The second idle variant plays its frames twice.
  std::vector<int> twice;
  // Frames 101 to 116 are 16, so the list holds 32 and the animation lasts about 1.6 s at 0.05 s a
  // frame.
  for (int round = 0; round < 2; ++round) {
    for (int q = 101; q <= 116; ++q) twice.push_back(q);
  }
  target->addAnimationWithIDDelayLoopCountSequence(
      CREATURE_IDLE_B, kCreatureFrame, TIMELINE_NO_LOOP, static_cast<int>(twice.size()), twice);
  target->addAnimationWithIDDelayLoopCountSequence(12, kCreatureFrame, TIMELINE_NO_LOOP, 9,
                                                   {56, 57, 58, 59, 60, 61, 73, 74, 75});
  // In each pair the first animation follows the second, which leads the creature back to its idle
  // loop: after 8 comes 4, and after 4 comes 0. It runs once both the table's animations and the
  // two explicit lists are registered, since the pairs name animations from each.
  for (const auto& [next, after] : kCreatureChains) {
    target->switchToAnimationAtEndOfAnimationDelay(next, after, kCreatureFrame);
  }
  target->getTimeline(CREATURE_MOUTH_CLOSING)->setDelegate(this);
}

// The creature's form while a booster acts (resource 225), hidden at first.
void GameScene::makeBoosterCreature() {
  targetex->anchor = CENTER;
  targetex->doRestoreCutTransparency();
  targetex->visible = false;
  // Animation 0 plays its 16 frames once and then hands over to the loop of animation 1, through
  // the switch set below.
  targetex->addAnimationWithIDDelayLoopFirstLast(0, kCreatureFrame, TIMELINE_NO_LOOP, 0, 15);
  targetex->addAnimationWithIDDelayLoopFirstLast(1, 0.1f, TIMELINE_REPLAY, 16, 24);
  targetex->addAnimationWithIDDelayLoopFirstLast(2, kCreatureFrame, TIMELINE_REPLAY, 25, 33);
  targetex->addAnimationWithIDDelayLoopFirstLast(3, kCreatureFrame, TIMELINE_NO_LOOP, 34, 38);
  targetex->addAnimationWithIDDelayLoopFirstLast(4, kCreatureFrame, TIMELINE_NO_LOOP, 39, 40);
  targetex->addAnimationWithIDDelayLoopCountSequence(5, kCreatureFrame, TIMELINE_NO_LOOP, 1, {41});
  targetex->switchToAnimationAtEndOfAnimationDelay(1, 0, kCreatureFrame);
  // The scene hears from animations 3 and 1, while animation 4 reports to animHelper instead.
  targetex->getTimeline(3)->setDelegate(this);
  targetex->getTimeline(1)->setDelegate(this);
  targetex->getTimeline(4)->setDelegate(animHelper.get());
}

// The eyes' blink: a child of the creature that hides itself on its third frame.
void GameScene::makeBlink() {
  blink = Image::createWithResID<Animation>(CREATURE_RESOURCE);
  if (!blink) return;
  // Anchored to the creature's top left corner and drawn from the same atlas with its cut-off
  // margins restored, so the eyelid frames fall on the creature's eyes.
  blink->parentAnchor = LEFT | TOP;
  blink->visible = false;
  blink->addAnimationWithIDDelayLoopCountSequence(0, kCreatureFrame, TIMELINE_NO_LOOP, 4,
                                                  {54, 55, 55, 55});
  // The 2 is the frame index and the last 0 the animation: on the third frame the blink sets its
  // own visibility to 0. Whoever plays it again must first make it visible.
  blink->setActionTargetParamSubParamAtIndexForAnimation(ACTION_SET_VISIBLE, blink.get(), 0, 0, 2,
                                                         0);
  blinkTimer = 3;
  blink->doRestoreCutTransparency();
  // As a child the blink moves with the creature, which is why addTarget() gives it no position.
  target->addChild(blink);
}

void GameScene::makeSleepLetters() {
  constexpr int kLetterQuad = 0;
  zz1 = Image::createWithResIDQuad(SLEEP_LETTERS_RESOURCE, kLetterQuad);
  zz2 = Image::createWithResIDQuad(SLEEP_LETTERS_RESOURCE, kLetterQuad);
  // Both letters or none: with one missing the fields are cleared, and draw() passes over null
  // ones.
  if (!zz1 || !zz2) {
    zz1 = zz2 = nullptr;
    return;
  }
  const float s = scale();
  // With the creature at 500, 300 and scale 1, the first letter stands at 530, 270 and the second
  // at 525, 275, a little lower and to the left.
  zz1->setPosition(Vector{target->x + kLetterOffset * s, target->y - kLetterOffset * s});
  zz2->setPosition(Vector{zz1->x - kLetterStep * s, zz1->y + kLetterStep * s});
  for (Image* letter : {zz1.get(), zz2.get()}) {
    letter->blendingMode = BLENDING_ALPHA;
    // The negative offset moves the turning point to the left of the letter, so that a rotation
    // swings it along an arc instead of spinning it in place.
    letter->rotationCenterX = kLetterPivot * s;
    letter->scaleInRotationCenter = false;
  }
  goTargetSleep();
}
