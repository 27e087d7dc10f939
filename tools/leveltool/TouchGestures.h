#pragma once

#include <array>
#include <vector>

#include "LevelAction.h"
#include "classes/level/TouchRecord.h"
#include "tillerkit/base/FrameworkTypes.h"

class GameScene;

// Plays every action as the touches a player's finger makes, through the
// scene's touch entry, and keeps them as the touch records a recorded hint
// holds: a cut is a swipe across the rope; a pop (on the candy's bubble), a
// pump, a ghost, a steam tube's valve, a lantern, a spike bar's button, the
// gravity switch, the candy (which drops a weight it carries) and the box gaps'
// mouse (which lets go of the candy it holds) are taps; a
// manual belt, a helicopter hook, a disc's handle, a sliding hook and a wheel
// hook are dragged; a stroke is drawn along its points. A gesture starts at
// its action's frame on the lowest finger free then and goes on over the
// frames it takes; its points are planned from where its object stands at
// the start.
class TouchGestures {
public:
  struct Touch {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    int frame = 0;
    int finger = 0;
    Vector point{};  // level coordinates
  };

  // A sliding finger moves this far along a track in a frame, and a
  // turning one this many degrees round a wheel (a hand's brisk pace);
  // distances in base pixels, scaled to the device.
  static constexpr float kDragStep = 6;
  static constexpr float kTurnStep = 10;
  // A turning finger goes round this far from the wheel's hub (in base
  // pixels, doubled where the level takes the retina values).
  static constexpr float kTurnRadius = 30;
  // Frames a belt, helicopter or disc drag takes from touch-down to lift.
  static constexpr int kDragFrames = 20;
  // A cutting swipe starts and ends this far (base pixels) on either side of
  // the rope: long enough to count as a swipe in a hint.
  static constexpr float kCutReach = 16;
  // A hint's cut reads as a swipe: this far on either side of the rope,
  // across it where the stroke passes no nearer than this to the candy
  // (the finger's glow beside the candy hides the gesture), inside the map
  // by this much (the sides and the bottom, and below the screen's buttons).
  static constexpr float kReadableReach = 40;
  static constexpr float kReadableFromCandy = 36;
  static constexpr float kReadableInside = 20;
  // By the lesson rules a hint's cut shows the rope it cuts: the stroke
  // crosses the rope where the scene draws it (a slack rope's curve runs
  // inside the bends of its segments) and cuts it there, within this much
  // of the crossing, and the bright middle of the hint finger's glow, this
  // wide round the finger, sweeps over no other rope: where the ropes lie
  // closer the stroke is shorter, passing its rope by this much at least on
  // either side and this long at least.
  static constexpr float kCutOnCurve = 8;
  static constexpr float kGlowReach = 22;
  static constexpr float kLeastPast = 8;
  static constexpr float kLeastShown = 2 * kCutReach;

  // How the cuts are stroked: short across the rope's middle (the searches'
  // plays); readable where they fit (kReadableReach), as a hint shows them;
  // or readable as the lesson rules ask (kGlowReach), else short.
  enum class Cuts { Short, Readable, Shown };

  explicit TouchGestures(Cuts cuts = Cuts::Short) : cuts_(cuts) {}

  // A stroke's points (base units), one a frame from its frame on: along
  // the line through its points at an even pace, both ends included; none
  // for another action or a stroke of fewer than two points.
  static std::vector<Vector> strokePoints(const LevelAction& action);

  // Whether the action is played as touches (every kind the tool knows).
  static bool isGesture(LevelAction::Kind kind);

  // The touches of the action's gesture on the finger, from its frame on;
  // none when the level has no such object.
  static std::vector<Touch> touchesOf(const GameScene& scene, const LevelAction& action, int finger,
                                      Cuts cuts = Cuts::Short);

  // Plans the action's gesture on the lowest free finger.
  void start(const GameScene& scene, const LevelAction& action);
  // Hands the scene, at their screen points, the touches due by the frame,
  // and records each at the scene's level time.
  void deliver(GameScene& scene, int frame);
  // Every touch lands this far (base units) off the point its gesture
  // plans, as a hand's touches do: taps, drags and cutting strokes alike.
  void setOffset(Vector offset) { offset_ = offset; }

  // The touches handed to the scene so far, as a hint records them (the
  // finger slot as the touch's identity).
  const std::vector<Ref<TouchRecord>>& records() const { return records_; }

private:
  Cuts cuts_ = Cuts::Short;
  Vector offset_{};
  std::vector<Touch> pending_;
  std::array<int, 5> busyUntil_{};  // the first frame each finger is free again
  std::vector<Ref<TouchRecord>> records_;
};
