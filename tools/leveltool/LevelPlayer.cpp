#include "LevelPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "TouchGestures.h"
#include "classes/app/GameSoundApp.h"
#include "classes/level/GameScene.h"
#include "classes/level/GameSceneDelegate.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Pump.h"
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

  Ref<XMLNode> map;
  int won = 0;
  int lost = 0;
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

void perform(GameScene& scene, const LevelAction& action) {
  switch (action.kind) {
    case LevelAction::Kind::Cut: cutRope(scene, action.index); break;
    case LevelAction::Kind::Pop:
      if (scene.candyBubble != nullptr) scene.popBubble(scene.candyBubble);
      break;
    case LevelAction::Kind::Pump:
      if (Pump* pump = scene.pumps->objectAs<Pump>(action.index)) pump->pumpTouchTimer = 0.05f;
      break;
    // Made of touches over several frames: TouchGestures plays them.
    case LevelAction::Kind::Slide:
    case LevelAction::Kind::Wheel:
    case LevelAction::Kind::Spikes:
    case LevelAction::Kind::Gravity: break;
  }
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
  result.space.hooks = scene->bungees->count();
  result.space.bubbles = scene->bubbles->count();
  result.space.pumps = scene->pumps->count();
  addGestureTargets(*scene, result.space);
  TouchGestures gestures;
  const int lastFrame = actions.empty() ? 0 : actions.back().frame;
  const int end = std::min(lastFrame + kSettleFrames, kMostFrames);
  const bool halves = scene->twoParts != 2;
  size_t next = 0;
  while (result.frames < end && root_->won == 0 && root_->lost == 0) {
    for (; next < actions.size() && actions[next].frame <= result.frames; ++next) {
      if (TouchGestures::isGesture(actions[next].kind)) {
        gestures.start(*scene, actions[next]);
      } else {
        perform(*scene, actions[next]);
      }
    }
    gestures.deliver(*scene, result.frames);
    scene->update(GameScene::STEP);
    if (result.bubbleFrame < 0 && scene->candyBubble != nullptr) result.bubbleFrame = result.frames;
    if (result.sockFrame < 0 && scene->candy->targetSock != nullptr)
      result.sockFrame = result.frames;
    if (result.bounceFrame < 0 && bouncing(*scene)) result.bounceFrame = result.frames;
    // A spider that takes the candy ends the play: the loss follows its fall.
    if (scene->spiderTookCandy) ++root_->lost;
    if (result.joinFrame < 0 && halves && scene->twoParts == 2) result.joinFrame = result.frames;
    if (keepPath) result.path.push_back(scene->noCandy ? kNowhere : scene->candy->matPoint->pos);
    ++result.frames;
  }
  result.won = root_->won > 0;
  result.lost = root_->lost > 0 && !result.won;
  result.stars = scene->starsCollected;
  root_->map = nullptr;
  return result;
}
