/*
 * Runs a level text in a real game scene without a window and records what happens to the candy.
 * The constructor launches the app, loads the pictures and sounds and installs a root object,
 * which holds the level's XML and counts the wins and losses the scene reports. A play then goes
 * through makeScene (parse, reset the counts), show (seed, build, list what can be worked), a loop
 * of fixed steps and finish (read the outcome). The loop stops at the first win or loss or at its
 * frame limit. Box, level, cut style, touch offset and frame watch stay set from one play to the
 * next.
 */
#include "LevelPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "TouchGestures.h"
#include "classes/app/GameSoundApp.h"
#include "classes/hints/HintReplayer.h"
#include "classes/hints/LevelHint.h"
#include "classes/level/GameScene.h"
#include "classes/level/GameSceneDelegate.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Rocket.h"
#include "classes/level/objects/Spikes.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/GameRoot.h"
#include "platform/Random.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/XMLDocument.h"

// Holds the level document as the root controller does and hears the
// scene's outcome as the level controller does.
class LevelPlayerRoot : public GameRoot, public GameSceneDelegate {
public:
  XMLNode* getMap() const override { return map.get(); }
  void setMap(XMLNode* m) override { map = m; }

  void gameWon() override { ++won; }
  void gameLost() override { ++lost; }
  void activateSuperpowers() override {}
  void deactivateSuperpowers() override {}
  BaseElement* getSuperpowerButton() override { return nullptr; }
  void showSuperpowersInfoPopup() override {}
  void levelReload() override {}
  int getPack() const override { return pack; }
  void setPack(int newPack) override { pack = newPack; }
  int getLevel() const override { return level; }

  // Keeps the level's root node for the scene after makeScene's own document variable is gone;
  // finish clears it.
  Ref<XMLNode> map;
  // Both counts are set back to 0 by makeScene, and a play's loop runs only while both are 0.
  int won = 0;
  int lost = 0;
  // Counted from 0, as is `level`; setBox and setLevel take numbers from 1.
  int pack = 0;
  int level = 0;
};

namespace {

// The path's point for the frames where the whole candy is not in play.
constexpr Vector kNowhere{-10000, -10000};

// The seed of the process's random source at every build.
constexpr uint32_t kPlaySeed = 7;

// Reads `skip` after a step: a bouncer with a value other than 0 counts as having just thrown.
bool bouncing(const GameScene& scene) {
  for (Object* object : *scene.bouncers) {
    auto* bouncer = dynamic_cast<Bouncer*>(object);
    if (bouncer != nullptr && bouncer->skip != 0) return true;
  }
  return false;
}

// A rope's `cut` is -1 while it is whole, so a hook without a rope and a hook with a cut one both
// fail.
bool holdsCandy(const Grab* hook) { return hook->zovi && hook->zovi->cut == -1; }

// Belts with a deltaOffset of 0 are passed over, so a hook that merely stands on a resting belt
// does not count.
bool beltCarriesRope(const GameScene& scene) {
  for (Object* object : *scene.transporters) {
    auto* belt = dynamic_cast<Transporter*>(object);
    if (belt == nullptr || belt->deltaOffset == 0) continue;
    for (const Transporter::Bound& bound : belt->boundObjects()) {
      auto* hook = dynamic_cast<Grab*>(bound.object);
      if (hook != nullptr && holdsCandy(hook)) return true;
    }
  }
  return false;
}

// A ghost's form holds the candy (its bubble or its hook's rope) or throws it (its bouncer).
bool ghostActs(const GameScene& scene) {
  for (Object* object : *scene.ghosts) {
    auto* ghost = dynamic_cast<Ghost*>(object);
    if (ghost == nullptr) continue;
    if (ghost->bubble && scene.candyBubble == ghost->bubble.get()) return true;
    if (ghost->grab && ghost->grab->zovi && ghost->grab->zovi->cut == -1) return true;
    if (ghost->bouncer && ghost->bouncer->skip != 0) return true;
  }
  return false;
}

// Asks only for a bee and a whole rope, not for movement, so it can hold from a play's first
// frame.
bool beeCarriesRope(const GameScene& scene) {
  for (Object* object : *scene.bungees) {
    auto* hook = dynamic_cast<Grab*>(object);
    if (hook != nullptr && hook->bee && holdsCandy(hook)) return true;
  }
  return false;
}

// Must run after the scene is built, as it counts the scene's own lists. The belts and helicopter
// hooks are given by their index in the full list: with an automatic belt followed by two manual
// ones, manualBelts is {1, 2}.
ActionSpace spaceOf(const GameScene& scene) {
  ActionSpace space;
  space.hooks = scene.bungees->count();
  space.bubbles = scene.bubbles->count();
  space.pumps = scene.pumps->count();
  for (int i = 0; i < scene.transporters->count(); ++i) {
    auto* belt = scene.transporters->objectAs<Transporter>(i);
    if (belt != nullptr && belt->isManual()) space.manualBelts.push_back(i);
  }
  for (int i = 0; i < scene.bungees->count(); ++i) {
    auto* hook = scene.bungees->objectAs<Grab>(i);
    if (hook != nullptr && hook->helicopter) space.helicopters.push_back(i);
  }
  space.discs = scene.rotatedCircles->count();
  space.ghosts = scene.ghosts->count();
  space.tubes = scene.tubes->count();
  space.lanterns = Lantern::getAllLanterns()->count();
  space.weights = scene.loads->count();
  return space;
}

// Each field is written only while it is still -1, so it keeps the first frame. Called after the
// step but before the frame count rises, so the number is that of the step just made.
void noteTappedObjects(const GameScene& scene, PlayResult& result) {
  if (result.ghostFrame < 0 && ghostActs(scene)) result.ghostFrame = result.frames;
  if (result.steamFrame < 0 && scene.candySteamedSteps > 0) result.steamFrame = result.frames;
  if (result.lanternFrame < 0 && scene.isCandyInLantern) result.lanternFrame = result.frames;
  if (result.mouseFrame < 0 && scene.boxGaps && scene.boxGaps->isHoldingCandy())
    result.mouseFrame = result.frames;
}

bool rocketFlies(const GameScene& scene) {
  for (Object* object : *scene.rockets) {
    auto* rocket = dynamic_cast<Rocket*>(object);
    if (rocket != nullptr && rocket->state == Rocket::FLYING) return true;
  }
  return false;
}

// Rockets push the candy; weights make it heavier than its own weight of 1.
void notePantry(const GameScene& scene, PlayResult& result) {
  if (result.rocketFrame < 0 && rocketFlies(scene)) result.rocketFrame = result.frames;
  if (result.weightFrame < 0 && !scene.noCandy && scene.candy && scene.candy->matPoint &&
      scene.candy->matPoint->weight() > 1)
    result.weightFrame = result.frames;
}

// The puzzle objects a player works with a finger: sliding and wheel hooks,
// spike buttons (one per group: any of them turns the group), the gravity
// switch, the gaps' mouse.
void addGestureTargets(const GameScene& scene, ActionSpace& space) {
  for (int i = 0; i < scene.bungees->count(); ++i) {
    const Grab* grab = scene.bungees->objectAs<Grab>(i);
    if (grab == nullptr) continue;
    // The index is the hook's place among all hooks, and the track length loses its fraction.
    if (grab->moveLength > 0) space.sliders.emplace_back(i, static_cast<int>(grab->moveLength));
    if (grab->wheel) space.wheels.push_back(i);
  }
  std::vector<int> groups;
  for (int i = 0; i < scene.spikes->count(); ++i) {
    const Spikes* bar = scene.spikes->objectAs<Spikes>(i);
    // A bar without a button is passed over before its group is noted, so a later bar of that
    // group with a button still stands for it. Three bars with buttons and `toggled` 1, 1 and 2
    // give the indexes 0 and 2.
    if (bar == nullptr || !bar->rotateButton || std::ranges::count(groups, bar->toggled) > 0) {
      continue;
    }
    groups.push_back(bar->toggled);
    space.spikeButtons.push_back(i);
  }
  space.gravitySwitch = scene.gravityButton != nullptr;
  // Gap 1 has the mouse from the start.
  space.mouse = scene.boxGaps && scene.boxGaps->currentActiveGap != nullptr;
}

}  // namespace

LevelPlayer::LevelPlayer(const std::string& resourceFolder, const std::string& device)
    : root_(std::make_unique<LevelPlayerRoot>()) {
  // Headless: no window and no sound device.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The last argument 0 keeps a value the environment already has. Both variables must be set
  // before the app is launched below.
  setenv("ALSOFT_DRIVERS", "null", 0);
  ResourceMgr::setResourceFolder(resourceFolder);
  app_ = std::make_unique<LaunchedApp>(device.c_str(), create<GameSoundApp>());
  // After a failed launch nothing is loaded and no root is installed; ready() then answers false
  // and error() gives the reason.
  if (!app_->ready()) return;
  ResourceMgr* resources = Application::sharedResourceMgr();
  resources->initLoading();
  // The packs the game loads for a level: a bee's pollen trail too, whose
  // picture missing would be reported at every build of such a level.
  for (const int* pack : {ResourcePacks::startupSounds(), ResourcePacks::startupInterface(),
                          ResourcePacks::levelObjects(), ResourcePacks::game(),
                          ResourcePacks::pollen(), ResourcePacks::box(0, IS_TALL_SCREEN)}) {
    resources->loadPack(pack);
  }
  resources->loadImmediately();
  GameRoot::install(root_.get());
}

// The root is uninstalled first, so that no global pointer to it outlives the player. The app is
// reset by hand because members are destroyed in reverse order, which would take root_ away before
// app_.
LevelPlayer::~LevelPlayer() {
  GameRoot::install(nullptr);
  app_.reset();
  ResourceMgr::setResourceFolder("");
}

bool LevelPlayer::ready() const { return app_ && app_->ready(); }

// The scene shows the box's creature stand: its pictures are loaded with the box.
void LevelPlayer::setBox(int box) {
  // Boxes count from 1 and packs from 0: box 3 is pack 2. The pack is set even when the app is not
  // ready; only the loading is left out.
  root_->setPack(box - 1);
  if (!ready()) return;
  ResourceMgr* resources = Application::sharedResourceMgr();
  resources->initLoading();
  resources->loadPack(ResourcePacks::box(box - 1, IS_TALL_SCREEN));
  resources->loadImmediately();
}

void LevelPlayer::setLevel(int level) { root_->level = level - 1; }

int LevelPlayer::level() const { return root_->level + 1; }

std::string LevelPlayer::error() const { return app_ ? app_->error() : "not launched"; }

// Clears the last play's outcome and hooks the scene up to the root before anything is built, so
// that each win or loss reaches the counts. The caller still has to call show.
Ref<GameScene> LevelPlayer::makeScene(const std::string& levelText) {
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(levelText);
  root_->map = document->root();
  root_->won = root_->lost = 0;
  if (!ready() || !root_->map) return nullptr;
  Ref<GameScene> scene = create<GameScene>();
  scene->setGameSceneDelegate(root_.get());
  return scene;
}

bool LevelPlayer::show(GameScene& scene, PlayResult& result) {
  // Seeded before the build, so that random choices made while building and while playing repeat
  // from play to play.
  Random::shared().seed(kPlaySeed);
  scene.show();
  // Kept for levelPoint, scenePoint and screenPoint, which therefore answer for the level built
  // last; before the first build both offsets are 0.
  verticalOffset_ = scene.verticalOffset();
  sceneOffset_ = scene.sceneOffset();
  if (!scene.candy || !scene.target) return false;
  result.built = true;
  result.space = spaceOf(scene);
  addGestureTargets(scene, result.space);
  return true;
}

// A win outranks a loss: when both were counted, the play is won and not lost. When neither was,
// the frames ran out and both stay false.
void LevelPlayer::finish(const GameScene& scene, PlayResult& result) {
  result.won = root_->won > 0;
  result.lost = root_->lost > 0 && !result.won;
  result.stars = scene.starsCollected;
  root_->map = nullptr;
}

// The actions must be in rising order of frame, since the last one is taken as the latest. A last
// action at frame 100 with `until` 400 ends the play at 775; one at 1900 would give 2275 and is
// held to kMostFrames, 2000.
PlayResult LevelPlayer::play(const std::string& levelText, const std::vector<LevelAction>& actions,
                             bool keepPath, int until) {
  const int lastFrame = std::max(actions.empty() ? 0 : actions.back().frame, until);
  return run(levelText, actions, keepPath, std::min(lastFrame + kSettleFrames, kMostFrames));
}

// Takes `frames` as the limit as it is, without the settling time or the cap that play applies.
PlayResult LevelPlayer::idle(const std::string& levelText, int frames, bool keepPath) {
  return run(levelText, {}, keepPath, frames);
}

std::vector<std::vector<Vector>> LevelPlayer::ropes(const std::string& levelText, int frames) {
  std::vector<std::vector<Vector>> ropes;
  // The caller's watch is set aside, still called from the temporary one, and put back after the
  // run.
  FrameWatch watch = std::move(watch_);
  watch_ = [&](GameScene& scene, int frame) {
    if (watch) watch(scene, frame);
    // The watch is called before each step, so at this number exactly `frames` steps are done;
    // that is why the run below gets one frame more. If the level ends sooner, this point is not
    // reached and the result is empty.
    if (frame != frames) return;
    for (int i = 0; scene.bungees && i < scene.bungees->count(); ++i) {
      const Grab* grab = scene.bungees->objectAs<Grab>(i);
      const Bungee* rope = grab != nullptr ? grab->zovi.get() : nullptr;
      std::vector<Vector> points;
      if (rope != nullptr && rope->cut == -1) {
        for (const auto& part : rope->parts) points.push_back(levelPoint(part->pos));
      }
      // A hook without a whole rope adds an empty list, which keeps the result's indexes equal to
      // the hooks'.
      ropes.push_back(std::move(points));
    }
  };
  run(levelText, {}, false, frames + 1);
  watch_ = std::move(watch);
  return ropes;
}

RgbaImage LevelPlayer::picture(const std::string& levelText, int frames) {
  std::vector<RgbaImage> drawn = pictures(levelText, {frames});
  return drawn.empty() ? RgbaImage{} : std::move(drawn.front());
}

std::vector<RgbaImage> LevelPlayer::pictures(const std::string& levelText,
                                             const std::vector<int>& frames) {
  PlayResult result;
  Ref<GameScene> scene = makeScene(levelText);
  if (!scene || !show(*scene, result)) return {};
  std::vector<RgbaImage> drawn;
  int frame = 0;
  for (const int at : frames) {
    // The frame count carries on from picture to picture, so {30, 60} makes 60 steps, not 90. A
    // win or loss does not stop the steps, and the frame watch is not called here.
    for (; frame < at; ++frame) scene->update(GameScene::STEP);
    gl().clearColor(0, 0, 0, 1);
    gl().clear(GL_COLOR_BUFFER_BIT);
    scene->draw();
    drawn.push_back(app_->pixels());
  }
  root_->map = nullptr;
  return drawn;
}

// The exact reverse of scenePoint: the offset comes off before the division. With a scale of 2 and
// an offset of 40, level point (100, 50) is scene point (200, 140) and back.
Vector LevelPlayer::levelPoint(Vector scenePoint) const {
  const float scale = static_cast<float>(deviceScale());
  return Vector{scenePoint.x / scale, (scenePoint.y - verticalOffset_) / scale};
}

Vector LevelPlayer::scenePoint(Vector levelPoint) const {
  const float scale = static_cast<float>(deviceScale());
  return Vector{levelPoint.x * scale, levelPoint.y * scale + verticalOffset_};
}

Vector LevelPlayer::screenPoint(Vector scenePoint) const {
  return Vector{scenePoint.x + sceneOffset_.x, scenePoint.y + sceneOffset_.y};
}

// Each frame hands over the touches, calls the watch, steps the scene and then notes what the step
// changed. This order lets a touch act in the step of its own frame.
PlayResult LevelPlayer::run(const std::string& levelText, const std::vector<LevelAction>& actions,
                            bool keepPath, int end) {
  PlayResult result;
  Ref<GameScene> scene = makeScene(levelText);
  if (!scene || !show(*scene, result)) return result;
  TouchGestures handWork(cuts_);
  handWork.setOffset(touchOffset_);
  // Taken before the first step: `twoParts` is 2 for a whole candy, and without this a level that
  // starts with one would report a join at frame 0.
  const bool halves = scene->twoParts != 2;
  size_t next = 0;
  while (result.frames < end && root_->won == 0 && root_->lost == 0) {
    // Starts every action due by now, in list order, so several may share a frame. Kinds that are
    // no gesture are passed over without a touch.
    for (; next < actions.size() && actions[next].frame <= result.frames; ++next) {
      if (TouchGestures::isGesture(actions[next].kind)) handWork.start(*scene, actions[next]);
    }
    handWork.deliver(*scene, result.frames);
    if (watch_) watch_(*scene, result.frames);
    scene->update(GameScene::STEP);
    if (result.beltFrame < 0 && beltCarriesRope(*scene)) result.beltFrame = result.frames;
    if (result.beeFrame < 0 && beeCarriesRope(*scene)) result.beeFrame = result.frames;
    if (result.bubbleFrame < 0 && scene->candyBubble != nullptr) result.bubbleFrame = result.frames;
    if (result.sockFrame < 0 && scene->candy->targetSock != nullptr)
      result.sockFrame = result.frames;
    if (result.bounceFrame < 0 && bouncing(*scene)) result.bounceFrame = result.frames;
    // A spider that takes the candy ends the play: the loss follows its fall.
    if (scene->spiderTookCandy) {
      // Counting the loss here ends the loop at its next test; the rest of this frame is still
      // recorded.
      ++root_->lost;
      if (result.spiderFrame < 0) result.spiderFrame = result.frames;
    }
    if (result.joinFrame < 0 && halves && scene->twoParts == 2) result.joinFrame = result.frames;
    noteTappedObjects(*scene, result);
    notePantry(*scene, result);
    // A loop, since one step may take several stars: a count going from 1 to 3 at frame 80 adds 80
    // twice.
    while (static_cast<int>(result.starFrames.size()) < scene->starsCollected) {
      result.starFrames.push_back(result.frames);
    }
    // A lantern holds the candy out of play: the creature cannot eat it
    // there, and it rides the lantern's way unseen.
    const bool inPlay = !scene->noCandy && !scene->isCandyInLantern;
    // One entry for each step, even while the candy is out of play, so an index into the path is a
    // frame number.
    if (keepPath) result.path.push_back(inPlay ? scene->candy->matPoint->pos : kNowhere);
    if (keepPath && halves && scene->twoParts != 2) {
      // A missing half adds nothing, so the points come in left and right pairs only while both
      // halves exist.
      for (const auto& half : {scene->candyL, scene->candyR}) {
        if (half && half->matPoint) result.halves.push_back(half->matPoint->pos);
      }
    }
    ++result.frames;
  }
  result.touches = handWork.records();
  finish(*scene, result);
  return result;
}

PlayResult LevelPlayer::replay(const std::string& levelText, LevelHint& hint) {
  PlayResult result;
  // Touch times are in seconds; dividing by the step turns them into frames. A hint without
  // touches gets kSettleFrames, 375, to play out.
  const int lastTouch =
      hint.touches().empty() ? 0 : static_cast<int>(hint.touches().back()->time / GameScene::STEP);
  const int end = std::min(lastTouch + kSettleFrames, kMostFrames);
  Ref<GameScene> scene = makeScene(levelText);
  if (!scene) return result;
  // The replayer is the scene's level controller while the hint plays.
  HintReplayer replayer(scene.get(), &hint);
  scene->gameController = &replayer;
  if (!show(*scene, result)) {
    scene->gameController = nullptr;
    return result;
  }
  while (result.frames < end && root_->won == 0 && root_->lost == 0) {
    // The loop makes no update itself: moving the scene on is the replayer's work. The fields for
    // first frames, the path and the touches are not filled in a replay.
    replayer.frame();
    if (scene->spiderTookCandy) ++root_->lost;
    ++result.frames;
  }
  // The replayer is a local object, so the scene must let go of it before this method returns, as
  // on the early way out above.
  scene->gameController = nullptr;
  finish(*scene, result);
  return result;
}
