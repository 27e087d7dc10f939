#pragma once

#include <string>

#include "tillerkit/helpers/Mover.h"

class GameObject;

// The mover a star gets while the candy magnet pulls it: no path, it flies
// straight at the candy while the candy is nearer than the attraction radius
// (85 on a phone, times the device scale). The looped magnet sound plays
// while at least one such mover pulls its star.
class StarsMagnitMover : public Mover {
public:
  static constexpr int MAGNET_SOUND = 111;

  // Flies from `pos` towards `candy` (not retained: the candy outlives the
  // level's stars) at `speed` units per second.
  StarsMagnitMover(GameObject* candy, Vector pos, int speed);
  ~StarsMagnitMover() override;

  // The attraction radius in scene units.
  static float attractionRadius();
  // How many movers have the magnet sound on.
  static int soundingMovers() { return soundingMovers_; }

  // Paused: the sound off, nothing else. Else, within the attraction radius,
  // the sound on and a step of speed × dt towards the candy's position (the
  // last step may pass its centre); outside it, the sound off.
  void update(float delta) override;
  // A magnet mover has no path: these report (setPath) or do nothing.
  void setPathFromStringAndStart(const std::string& text, Vector start) override;
  void start() override {}
  void calculateOffset() override {}

  GameObject* candy;  // not retained
  float speed;
  bool soundPlay = false;  // this mover's share of the magnet sound is on

private:
  // Starts the looped sound with the first sounding mover and stops it with
  // the last.
  void soundActive(bool on);

  static int soundingMovers_;
};
