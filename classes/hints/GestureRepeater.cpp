#include "classes/hints/GestureRepeater.h"

#include "classes/level/GameScene.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

// How far beside the hint finger the repeating finger starts and ends: well
// outside its circle (80 times the scale).
constexpr float kAside = 200;

}  // namespace

bool GestureRepeater::repeatShownGesture(GameScene* scene) {
  if (scene == nullptr || !scene->pauseReplay || !scene->hintFinger1) return false;
  TouchableHint* finger = scene->hintFinger1.get();
  const Vector at{finger->x, finger->y};
  ++gesturesRepeated_;
  // Once the finger takes the touch the level goes on, and the level
  // controller drops the rest of the player's touch during a replay: the
  // repeating touch is not lifted here.
  if (finger->event != nullptr && finger->event->type == REPLAY_EVENT_TAP) {
    scene->touchDown(at.x, at.y, 0);
    return true;
  }
  // A swipe: a finger that comes to the hint finger from aside and leaves it.
  const float aside = kAside * static_cast<float>(deviceScale());
  scene->touchDown(at.x - aside, at.y, 0);
  scene->touchMove(at.x, at.y, 0);
  scene->touchMove(at.x + aside, at.y, 0);
  return true;
}

std::string GestureRepeater::outcome(int box, int level, const std::string& what, int frame,
                                     int stars) const {
  return "level " + std::to_string(box + 1) + "-" + std::to_string(level + 1) + ": " +
         std::to_string(gesturesRepeated_) + " gestures repeated\n" + result(what, frame, stars);
}

std::string GestureRepeater::result(const std::string& what, int frame, int stars) {
  const std::string when = what == "not won" ? "" : " at frame " + std::to_string(frame);
  return what + when + " with " + std::to_string(stars) + " stars";
}
