#include "LevelPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "TouchGesture.h"
#include "TouchGestures.h"
#include "classes/app/GameSoundApp.h"
#include "classes/level/GameScene.h"
#include "classes/level/GameSceneDelegate.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Rocket.h"
#include "classes/level/objects/Spikes.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/GameRoot.h"
#include "platform/Random.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/base/MathHelpers.h"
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

  Ref<XMLNode> map;
  int won = 0;
  int lost = 0;
  int pack = 0;
};

namespace {

// The path's point for the frames where the whole candy is not in play.
constexpr Vector kNowhere{-10000, -10000};

// The seed of the process's random source at every build.
constexpr uint32_t kPlaySeed = 7;

// A short stroke across the middle part of the hook's rope, as a swipe
// would make; nothing when the hook holds no whole rope.
void cutRope(GameScene& scene, int hook) {
  Grab* grab = scene.bungees->objectAs<Grab>(hook);
  if (grab == nullptr || !grab->zovi || grab->zovi->cut != -1) return;
  const auto& parts = grab->zovi->parts;
  if (parts.size() < 2) return;
  const size_t middle = std::max<size_t>(parts.size() / 2, 1) - 1;
  const Vector a = parts[middle]->pos;
  const Vector b = parts[middle + 1]->pos;
  const Vector centre = vectMult(vectAdd(a, b), 0.5f);
  Vector across{-(b.y - a.y), b.x - a.x};
  const float length = vectLength(across);
  across = length > 0 ? vectMult(across, 2 / length) : Vector{2, 0};
  scene.cutWithLine(vectSub(centre, across), vectAdd(centre, across));
}

bool bouncing(const GameScene& scene) {
  for (Object* object : *scene.bouncers) {
    auto* bouncer = dynamic_cast<Bouncer*>(object);
    if (bouncer != nullptr && bouncer->skip != 0) return true;
  }
  return false;
}

bool holdsCandy(const Grab* hook) { return hook->zovi && hook->zovi->cut == -1; }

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

bool beeCarriesRope(const GameScene& scene) {
  for (Object* object : *scene.bungees) {
    auto* hook = dynamic_cast<Grab*>(object);
    if (hook != nullptr && hook->bee && holdsCandy(hook)) return true;
  }
  return false;
}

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

// Starts a drag's gesture on the next finger: its first touch comes at once.
void startGesture(GameScene& scene, const LevelAction& action, std::vector<TouchGesture>& gestures,
                  int& fingers) {
  std::optional<TouchGesture> gesture = TouchGesture::forAction(scene, action, fingers % 5);
  if (!gesture) return;
  ++fingers;
  gestures.push_back(*gesture);
}

// A finger's tap at a level point: down and up at once, at the screen point
// the camera shows it at, as the player's finger would.
void tapAt(GameScene& scene, Vector levelPoint) {
  const Vector screen = vectSub(levelPoint, scene.camera->pos);
  scene.touchDown(screen.x, screen.y, 0);
  scene.touchUp(screen.x, screen.y, 0);
}

// A tap on the ghost, the tube's valve or the lantern of that index; nothing
// when the level has no such object.
void tapObject(GameScene& scene, const LevelAction& action) {
  if (action.kind == LevelAction::Kind::Ghost) {
    if (auto* ghost = scene.ghosts->objectAs<Ghost>(action.index)) tapAt(scene, ghost->position());
  } else if (action.kind == LevelAction::Kind::Tube) {
    if (auto* tube = scene.tubes->objectAs<SteamTube>(action.index))
      tapAt(scene, tube->valvePoint());
  } else if (auto* lantern = Lantern::getAllLanterns()->objectAs<Lantern>(action.index)) {
    tapAt(scene, Vector{lantern->x, lantern->y});
  }
}

void perform(GameScene& scene, const LevelAction& action) {
  switch (action.kind) {
    case LevelAction::Kind::Cut: cutRope(scene, action.index); break;
    case LevelAction::Kind::Pop:
      if (scene.candyBubble != nullptr) scene.popBubble(scene.candyBubble);
      break;
    case LevelAction::Kind::Pump:
      if (Pump* pump = scene.pumps->objectAs<Pump>(action.index)) pump->pumpTouchTimer = 0.05f;
      break;
    case LevelAction::Kind::Ghost:
    case LevelAction::Kind::Tube:
    case LevelAction::Kind::Lantern: tapObject(scene, action); break;
    // Made of touches over several frames: the gestures play them.
    default: break;
  }
}

void noteTappedObjects(const GameScene& scene, PlayResult& result) {
  if (result.ghostFrame < 0 && ghostActs(scene)) result.ghostFrame = result.frames;
  if (result.steamFrame < 0 && scene.candySteamedSteps > 0) result.steamFrame = result.frames;
  if (result.lanternFrame < 0 && scene.isCandyInLantern) result.lanternFrame = result.frames;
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
// spike buttons (one per group: any of them turns the group), the gravity switch.
void addGestureTargets(const GameScene& scene, ActionSpace& space) {
  for (int i = 0; i < scene.bungees->count(); ++i) {
    const Grab* grab = scene.bungees->objectAs<Grab>(i);
    if (grab == nullptr) continue;
    if (grab->moveLength > 0) space.sliders.emplace_back(i, static_cast<int>(grab->moveLength));
    if (grab->wheel) space.wheels.push_back(i);
  }
  std::vector<int> groups;
  for (int i = 0; i < scene.spikes->count(); ++i) {
    const Spikes* bar = scene.spikes->objectAs<Spikes>(i);
    if (bar == nullptr || !bar->rotateButton || std::ranges::count(groups, bar->toggled) > 0) {
      continue;
    }
    groups.push_back(bar->toggled);
    space.spikeButtons.push_back(i);
  }
  space.gravitySwitch = scene.gravityButton != nullptr;
}

}  // namespace

LevelPlayer::LevelPlayer(const std::string& resourceFolder)
    : root_(std::make_unique<LevelPlayerRoot>()) {
  // Headless: no window and no sound device.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  ResourceMgr::setResourceFolder(resourceFolder);
  app_ = std::make_unique<LaunchedApp>("phone", create<GameSoundApp>());
  if (!app_->ready()) return;
  ResourceMgr* resources = Application::sharedResourceMgr();
  resources->initLoading();
  for (const int* pack : {ResourcePacks::startupSounds(), ResourcePacks::startupInterface(),
                          ResourcePacks::levelObjects(), ResourcePacks::game(),
                          ResourcePacks::box(0, IS_TALL_SCREEN)}) {
    resources->loadPack(pack);
  }
  resources->loadImmediately();
  GameRoot::install(root_.get());
}

LevelPlayer::~LevelPlayer() {
  GameRoot::install(nullptr);
  app_.reset();
  ResourceMgr::setResourceFolder("");
}

bool LevelPlayer::ready() const { return app_ && app_->ready(); }

// The scene shows the box's creature stand: its pictures are loaded with the box.
void LevelPlayer::setBox(int box) {
  root_->setPack(box - 1);
  if (!ready()) return;
  ResourceMgr* resources = Application::sharedResourceMgr();
  resources->initLoading();
  resources->loadPack(ResourcePacks::box(box - 1, IS_TALL_SCREEN));
  resources->loadImmediately();
}

std::string LevelPlayer::error() const { return app_ ? app_->error() : "not launched"; }

PlayResult LevelPlayer::play(const std::string& levelText, const std::vector<LevelAction>& actions,
                             bool keepPath) {
  PlayResult result;
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(levelText);
  root_->map = document->root();
  root_->won = root_->lost = 0;
  if (!ready() || !root_->map) return result;
  Random::shared().seed(kPlaySeed);
  Ref<GameScene> scene = create<GameScene>();
  scene->setGameSceneDelegate(root_.get());
  scene->show();
  if (!scene->candy || !scene->target) return result;
  result.built = true;
  result.space = spaceOf(*scene);
  addGestureTargets(*scene, result.space);
  TouchGestures handWork;
  const int lastFrame = actions.empty() ? 0 : actions.back().frame;
  const int end = std::min(lastFrame + kSettleFrames, kMostFrames);
  const bool halves = scene->twoParts != 2;
  size_t next = 0;
  std::vector<TouchGesture> gestures;
  int fingers = 0;
  while (result.frames < end && root_->won == 0 && root_->lost == 0) {
    for (; next < actions.size() && actions[next].frame <= result.frames; ++next) {
      if (TouchGestures::isGesture(actions[next].kind)) {
        handWork.start(*scene, actions[next]);
      } else {
        startGesture(*scene, actions[next], gestures, fingers);
        perform(*scene, actions[next]);
      }
    }
    for (size_t i = gestures.size(); i-- > 0;) {
      if (!gestures[i].step(*scene))
        gestures.erase(gestures.begin() + static_cast<std::ptrdiff_t>(i));
    }
    handWork.deliver(*scene, result.frames);
    scene->update(GameScene::STEP);
    if (result.beltFrame < 0 && beltCarriesRope(*scene)) result.beltFrame = result.frames;
    if (result.beeFrame < 0 && beeCarriesRope(*scene)) result.beeFrame = result.frames;
    if (result.bubbleFrame < 0 && scene->candyBubble != nullptr) result.bubbleFrame = result.frames;
    if (result.sockFrame < 0 && scene->candy->targetSock != nullptr)
      result.sockFrame = result.frames;
    if (result.bounceFrame < 0 && bouncing(*scene)) result.bounceFrame = result.frames;
    // A spider that takes the candy ends the play: the loss follows its fall.
    if (scene->spiderTookCandy) ++root_->lost;
    if (result.joinFrame < 0 && halves && scene->twoParts == 2) result.joinFrame = result.frames;
    noteTappedObjects(*scene, result);
    notePantry(*scene, result);
    if (keepPath) result.path.push_back(scene->noCandy ? kNowhere : scene->candy->matPoint->pos);
    ++result.frames;
  }
  result.won = root_->won > 0;
  result.lost = root_->lost > 0 && !result.won;
  result.stars = scene->starsCollected;
  root_->map = nullptr;
  return result;
}
