#pragma once

#include <vector>

#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/KVBGameObject.h"
#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/HorizontallyTiledImage.h"

// The hook a rope hangs from. One class carries every kind of hook a level
// can describe, and the kinds combine:
// - a plain hook with a rope to the candy, a light bulb or a candy half;
// - a grab radius: a dashed ring round a hook without a rope; the level gives
//   it a rope when a candy comes close (once);
// - a wheel that winds the rope in or out as a finger turns it;
// - a slider that moves along a straight track when dragged;
// - a spider that walks down the rope towards the candy once it has a rope;
// - a moving hook, carried along its path by a bee that tilts with the motion;
// - a kickable hook, whose anchor swings free with the rope after a tap;
// - a helicopter that follows a dragging finger;
// - an invisible hook, of which nothing is drawn.
// The hook owns its rope and keeps the rope's pinned anchor on itself while a
// belt carries it. The level makes the hooks, steps their ropes and spiders
// and routes the touches to them.
//
// Set-up order (the level's): the flags wheel, kickable, invisible and
// helicopter and the position; setSpider; parseMover; candyNumber; setBee
// for a hook with a path; setZovi; setRadius; setMoveLengthVerticalOffset.
class Grab : public KVBGameObject, public TransporterBindableObject {
public:
  static constexpr int PLAIN_RESOURCE_1 = 219;
  static constexpr int PLAIN_RESOURCE_2 = 220;
  static constexpr int RADIUS_RESOURCE = 221;
  static constexpr int WHEEL_RESOURCE = 171;
  static constexpr int SLIDER_RESOURCE = 172;
  static constexpr int SPIDER_RESOURCE = 173;
  static constexpr int BEE_RESOURCE = 177;
  static constexpr int WHEEL_SOUND = 78;
  static constexpr int SPIDER_SOUND = 75;
  // The spider's animations: waking up, then walking.
  static constexpr int SPIDER_WAKE = 0;
  static constexpr int SPIDER_WALK = 1;
  static constexpr float RING_ALPHA = 0.4f;

  Grab();
  ~Grab() override;

  Ref<Bungee> zovi;         // the rope, or null
  int wheelOperating = -1;  // the finger turning the wheel, -1 none
  bool invisible = false;
  bool kicked = false;
  Vector lastWheelTouch;
  bool wheel = false;
  Ref<Image> wheelImage2;     // the coil of rope
  Ref<Image> wheelImage3;     // the coil's cover
  Ref<Image> wheelHighlight;  // the coil lit while turned
  Ref<Image> wheelImage;      // the wheel's base
  bool wheelDirty = false;    // the coil's size must be worked out again
  bool hideRadius = false;    // the ring is fading out
  float radiusAlpha = 0;
  float radius = -1;  // grab radius in scene units, -1 none
  Ref<Image> bee;
  bool hasSpider = false;
  bool shouldActivate = false;  // start the spider at the next spider step
  bool spiderActive = false;
  Ref<Animation> spider;
  float spiderPos = 0;  // distance walked along the drawn rope, -1 arrived
  bool kickable = false;
  float moveLength = 0;  // > 0 for a slider: the track's length
  bool moveVertical = false;
  float moveOffset = 0;                        // where on the track the hook starts
  Ref<HorizontallyTiledImage> moveBackground;  // the track
  Ref<Image> grabMover;                        // the slider's knob
  Ref<Image> grabMoverHighlight;               // the knob while dragged
  int moverDragging = -1;                      // the finger dragging the knob, -1 none
  float minMoveValue = 0;                      // the hook's limits along the track
  float maxMoveValue = 0;
  Ref<Image> back;      // drawn under the rope
  Ref<Image> front;     // drawn over it
  int candyNumber = 0;  // the body the rope holds; -1 after marrowBell
  bool helicopter = false;
  int heliTouched = -1;         // the finger dragging a helicopter
  std::vector<float> vertices;  // the dashed ring, x, y pairs
  int vertexCount = 0;

  // With a spider: a hidden spider on the hook that wakes up (0.65 s), then
  // walks (animation 1); its walk starts when the hook gets a rope.
  void setSpider(bool flag);
  // Once per hook. -1: a plain hook (one of two looks at random). Otherwise
  // a grab radius: its look and the dashed ring of max(16, r) vertices
  // (halved on retina, rounded up to an even number). A wheel also gets its
  // base, coil, highlight and cover.
  void setRadius(float r);
  // A track for length > 0: the hook moves between minMoveValue and
  // maxMoveValue along x, or along y when vertical, starting `offset` in.
  void setMoveLengthVerticalOffset(float length, bool vertical, float offset);
  // The bee that carries a moving hook.
  void setBee();
  // The hook's rope from now on (the grab radius is used up); a spider
  // starts at the next spider step.
  void setZovi(Bungee* rope);
  void destroyZovi() { zovi = nullptr; }
  // Cuts the rope at its last segment at once; the hook holds nothing more.
  void marrowBell();
  // The ring round the hook's current position.
  void reCalcCircle();

  // The path; a rope anchor kept on a hook carried by a belt; the ring's
  // fade; the coil's size; the bee's tilt.
  void update(float delta) override;
  // Starts an armed spider and moves it along the rope's drawn curve.
  void updateSpider(float delta);
  // The rope a wheel winds or lets out at each event of a turning finger,
  // in the device's units.
  static float wheelStep();
  void handleWheelTouch(Vector p) { lastWheelTouch = p; }
  // Turns the wheel by the finger's angle since the last touch and winds
  // the rope by 1 to 2 units (4 on retina) per event: out for a clockwise
  // turn (while shorter than 500 times the device scale), else in (while
  // longer than three parts).
  void handleWheelRotate(Vector p);
  // The angle from start to end about the centre, in degrees, not normalised.
  static float getRotateAngleForStartEndCenter(Vector start, Vector end, Vector center);

  // The track or the hook's back, then the dashed ring.
  virtual void drawBack();
  // The wheel's base, the rope, the front or the knob, the coil.
  void draw() override;
  void drawSpider();
  // Scales the hook's pictures (a belt shrinks hooks at its ends).
  void setScale(float s) override;

  float collisionRadius() const override;
  Vector bindPoint() const override { return Vector{x, y}; }
  void setBindPoint(Vector p) override;
  // A hook whose uncut rope holds a body carries the rope (and the body)
  // with it to the band's other end.
  void didMoveToOtherSide() override;

protected:
  // The dashed grab ring in the box's ring colour at that alpha (texturing
  // off while it is drawn, on again after, colour back to white).
  void drawRadiusRing(float alpha);

private:
  void addWheelImages();
  Ref<Image> centredPicture(int resource, int quad);
  void moveOntoKickedAnchor();
  void placeSpiderOnRope();
  void turnWheelParts(float degrees);
};
