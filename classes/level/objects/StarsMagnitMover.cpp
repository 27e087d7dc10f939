/*
 * Pulls a position straight towards the candy while it is in range, and shares one looped sound
 * between the pulling movers through a static count.
 */
#include "classes/level/objects/StarsMagnitMover.h"

#include "classes/resources/KVBSoundMgr.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/helpers/GameObject.h"

int StarsMagnitMover::soundingMovers_ = 0;

StarsMagnitMover::StarsMagnitMover(GameObject* candy, Vector pos, int speed)
    : Mover(0, 0, 0), candy(candy), speed(static_cast<float>(speed)) {
  this->pos = pos;
}

// Gives back this mover's share; otherwise the count would stay above 0 and the sound would go on.
StarsMagnitMover::~StarsMagnitMover() { soundActive(false); }

float StarsMagnitMover::attractionRadius() { return 85.0f * static_cast<float>(deviceScale()); }

void StarsMagnitMover::update(float delta) {
  if (paused || candy == nullptr) {
    soundActive(false);
    return;
  }
  const Vector d{candy->x - pos.x, candy->y - pos.y};
  if (vectLength(d) >= attractionRadius()) {
    soundActive(false);
    return;
  }
  soundActive(true);
  const Vector unit = vectNormalize(d);
  // At speed 200 and delta 0.02 the step is 4 units long.
  pos.x += unit.x * speed * delta;
  pos.y += unit.y * speed * delta;
}

void StarsMagnitMover::setPathFromStringAndStart(const std::string& text, Vector start) {
  (void)text;
  (void)start;
  reportAssertion("A magnet mover has no path");
}

void StarsMagnitMover::soundActive(bool on) {
  // soundPlay makes the repeated calls from update count once, so each mover adds and removes
  // exactly one share.
  if (on && !soundPlay) {
    if (soundingMovers_ == 0) {
      KVBSoundMgr::sharedPlaySoundLooped(MAGNET_SOUND);
    }
    soundPlay = true;
    ++soundingMovers_;
  } else if (!on && soundPlay) {
    soundPlay = false;
    if (--soundingMovers_ == 0) {
      KVBSoundMgr::sharedStopSound(MAGNET_SOUND);
    }
  }
}
