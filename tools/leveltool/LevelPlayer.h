#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LevelAction.h"
#include "TouchGestures.h"
#include "classes/level/TouchRecord.h"
#include "platform/RgbaImage.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

class GameScene;
class LaunchedApp;
class LevelHint;
class LevelPlayerRoot;

// What a level offers the player: its hooks (cut), bubbles (pop) and pumps
// (blow); the indexes of its manual belts and helicopter hooks (drag) and
// its discs (turn); its ghosts, steam tubes and lanterns (tap); its weights
// (the candy tapped drops one it took).
struct ActionSpace {
  int hooks = 0;
  int bubbles = 0;
  int pumps = 0;
  std::vector<int> manualBelts = {};
  std::vector<int> helicopters = {};
  int discs = 0;
  int ghosts = 0;
  int tubes = 0;
  int lanterns = 0;
  int weights = 0;
  // Sliding hooks (their index and track length), wheel hooks, one spike
  // bar of each button group, and whether there is a gravity switch; whether
  // box gaps have a mouse to tap.
  std::vector<std::pair<int, int>> sliders;
  std::vector<int> wheels;
  std::vector<int> spikeButtons;
  bool gravitySwitch = false;
  bool mouse = false;
};

// How a play ended and what happened on the way.
struct PlayResult {
  bool built = false;  // the scene built the level
  bool won = false;
  bool lost = false;
  int stars = 0;  // stars taken by the end
  int frames = 0;
  int bubbleFrame = -1;   // the first frame a bubble held the candy, or -1
  int sockFrame = -1;     // the first frame the candy travelled through a sock, or -1
  int bounceFrame = -1;   // the first frame a bouncer threw the candy, or -1
  int joinFrame = -1;     // the frame the two halves of the candy joined, or -1
  int beltFrame = -1;     // the first frame a belt moved a hook whose rope holds candy, or -1
  int beeFrame = -1;      // the first frame a bee carried a hook whose rope holds candy, or -1
  int ghostFrame = -1;    // the first frame a ghost's form held or threw the candy, or -1
  int steamFrame = -1;    // the first frame steam blew the candy, or -1
  int lanternFrame = -1;  // the first frame a lantern swallowed the candy, or -1
  int rocketFrame = -1;   // the first frame a rocket pushed the candy, or -1
  int weightFrame = -1;   // the first frame the candy carried a weight, or -1
  int mouseFrame = -1;    // the first frame the box gaps' mouse held the candy, or -1
  int spiderFrame = -1;   // the frame a spider took the candy, or -1
  std::vector<int> starFrames;  // the frame each star was taken at, in order
  ActionSpace space;
  // The whole candy's point at every frame, when asked for; far off the map
  // while it is not in play (before the halves join, inside a lantern,
  // after it is lost).
  std::vector<Vector> path;
  // The candy halves' points at every frame before they join, when the path
  // is asked for (the left half's, then the right's; none once joined).
  std::vector<Vector> halves;
  // The touches the play handed the scene, as a hint records them.
  std::vector<Ref<TouchRecord>> touches;
};

// Plays level texts headless in the real level scene at the fixed step, on
// a device profile (the plain phone unless told), with a list of actions or
// a recorded hint. The game is launched once
// (offscreen video, silent sound) and every play builds a new scene, with the
// process's random source seeded the same way, so a play is repeatable.
// Only one player may exist at a time: the scene uses process-wide state.
class LevelPlayer {
public:
  // Frames a play goes on after its last action before it counts as not won.
  static constexpr int kSettleFrames = 375;
  static constexpr int kMostFrames = 2000;

  explicit LevelPlayer(const std::string& resourceFolder, const std::string& device = "phone");
  ~LevelPlayer();
  LevelPlayer(const LevelPlayer&) = delete;
  LevelPlayer& operator=(const LevelPlayer&) = delete;

  bool ready() const;
  // Plays cuts as readable swipes, as a hint shows them, or short ones
  // across the rope's middle (TouchGestures).
  void setCuts(TouchGestures::Cuts cuts) { cuts_ = cuts; }
  // Every touch of the plays lands this far (base units) off the point its
  // gesture plans, as a hand's touches do (none unless told).
  void setTouchOffset(Vector offset) { touchOffset_ = offset; }
  // Plays the levels as levels of that box (1 to 17): some rules differ by box.
  void setBox(int box);
  // Plays the levels as that level of the box (from 1; the first unless
  // told): its caption names it.
  void setLevel(int level);
  int level() const;
  std::string error() const;

  // The play goes on kSettleFrames after its last action, or after `until`
  // when that comes later (a touch of a frame watch's own).
  PlayResult play(const std::string& levelText, const std::vector<LevelAction>& actions,
                  bool keepPath = false, int until = 0);
  // The level as the scene draws it after `frames` frames left alone, on a
  // black canvas; empty when the scene does not build it.
  RgbaImage picture(const std::string& levelText, int frames);
  // The level as the scene draws it after each of the frames (in rising
  // order) left alone, from one play; empty when the scene does not build it.
  std::vector<RgbaImage> pictures(const std::string& levelText, const std::vector<int>& frames);

  // The level left alone for `frames` frames (or until it ends): what a
  // player who only waits sees.
  PlayResult idle(const std::string& levelText, int frames, bool keepPath = false);

  // Each hook's rope, in the level's hook order, after the level is left
  // alone for `frames` frames: its parts' points from the hook to what it
  // holds (base units); none for a hook without a rope or once it is cut.
  std::vector<std::vector<Vector>> ropes(const std::string& levelText, int frames);

  // The level's point (base units, as the level file gives it) of a point of
  // the scene on the device the player was launched as, and back: positions
  // are scaled by the device scale, and the tall screen moves them down (as
  // the last level built was moved).
  Vector levelPoint(Vector scenePoint) const;
  Vector scenePoint(Vector levelPoint) const;
  // Where the scene's point is drawn on the screen: a tablet centres a small
  // map on its screen (touches stay in the scene's points).
  Vector screenPoint(Vector scenePoint) const;
  // Called with the scene before each step of every play and idle run that
  // follows (a hint's replay excepted; the frame from 0), after the play's
  // own touches of that frame: a check may look at the level's objects or
  // make a touch of its own; none when empty.
  using FrameWatch = std::function<void(GameScene&, int frame)>;
  void setFrameWatch(FrameWatch watch) { watch_ = std::move(watch); }
  // Plays the hint through the level screen's replay (a hint replayer owns
  // the scene and repeats every gesture its fingers show).
  PlayResult replay(const std::string& levelText, LevelHint& hint);

private:
  // A scene for the level, not built yet; null when the text is no level.
  Ref<GameScene> makeScene(const std::string& levelText);
  // Builds the level in the scene as every play starts; false when it has
  // no candy or creature.
  bool show(GameScene& scene, PlayResult& result);
  void finish(const GameScene& scene, PlayResult& result);
  // Plays until `end` or the level ends, handing out the actions' touches.
  PlayResult run(const std::string& levelText, const std::vector<LevelAction>& actions,
                 bool keepPath, int end);

  std::unique_ptr<LaunchedApp> app_;
  std::unique_ptr<LevelPlayerRoot> root_;
  float verticalOffset_ = 0;
  TouchGestures::Cuts cuts_ = TouchGestures::Cuts::Short;
  Vector touchOffset_{};
  Vector sceneOffset_{};
  FrameWatch watch_;
};
