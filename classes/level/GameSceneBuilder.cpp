#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <typeinfo>

#include "classes/level/GameScene.h"
#include "classes/level/LevelFile.h"
#include "classes/level/effects/AntimagnetFlash.h"
#include "classes/level/effects/BounceFlash.h"
#include "classes/level/effects/CandyMagnetEffect.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

// The level builder: show resets the scene's per-level state, makes the
// candy, reads the level document in two passes (the candy, its halves and
// the light bulbs first, so that ropes and belts find them) and finishes the
// level. The element kinds of the second pass are in GameSceneElements.cpp.

namespace {

constexpr RGBAColor kTransparent{1, 1, 1, 0};
constexpr RGBAColor kWhite{1, 1, 1, 1};

// Sounds stopped when a level is built: the candy magnet's hum, the
// electric bars' crackle.
constexpr int kMagnetIdleSound = 112;
constexpr int kElectricSound = 70;

constexpr float kGravity = 784;
// The seed of the level's own source of chance, the same for every level and run.
constexpr uint32_t kLevelSeed = 7;
constexpr float kCandyScale = 0.71f;
// Quads of the candy picture: the shadow frame, body, top and the halves.
constexpr int kCandyQuad = 0;
constexpr int kCandyBodyQuad = 1;
constexpr int kCandyTopQuad = 2;
constexpr int kCandyLeftQuad = 8;
constexpr int kCandyRightQuad = 9;
// Collision boxes of the candy and its halves (plain / retina).
constexpr Rectangle kCandyBox{46, 49, 35, 35};
constexpr Rectangle kRetinaCandyBox{90, 97, 75, 72};
constexpr Rectangle kHalfBox{52, 56, 23, 24};
constexpr Rectangle kRetinaHalfBox{103, 111, 48, 48};

// The tall screen: levels no taller than the screen move down and stretch.
constexpr float kTallOffset = 88;
constexpr double kTallStretch = 1136.0 / 960.0;
constexpr float kTallLevelHeight = 960;
constexpr int kLastPack = 16;
constexpr int kGravityPack = 7;
constexpr double kRetinaRopeSpeed = 1.4;

// The heads-up blue star.
constexpr int kBlueStar = 3;
constexpr int kBlueStarQuad = 3;

// The level label shown at the start: "box - level" with its title.
constexpr StringID kLevelTitle = (53 << 16) | 19;
constexpr Vector kLabelPlace{5, 10};
constexpr Vector kRetinaLabelPlace{10, 20};
constexpr float kLabelTitleScale = 0.7f;

// The telekinesis beam starts this far above the creature (times the scale).
constexpr float kBeamCasterLift = 30;
constexpr float kCandyBlinkDelay = 1.0f;

float scale() { return static_cast<float>(deviceScale()); }

}  // namespace

void GameScene::show() {
  XMLNode* map = GameRoot::current().getMap();
  const std::string refusal = LevelFile::refusalReason(map, true);
  if (!refusal.empty()) {
    LevelFile::reportRefused("The level is not built: " + refusal);
    return;
  }
  // A level still standing is torn down first: every object is made anew.
  if (levelBuilt_) hide();
  resetLevelState();
  if (!makeCandy()) return;
  resetHudStars();
  verticalOffset_ = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    for (int i = 0; i < map->childCount(); ++i) {
      XMLNode* layer = map->childAt(i);
      for (int j = 0; layer != nullptr && j < layer->childCount(); ++j) {
        XMLNode* node = layer->childAt(j);
        if (node == nullptr) continue;
        const LevelElement element(node, verticalOffset_);
        pass == 1 ? readPass1(element) : readPass2(element);
      }
    }
  }
  levelBuilt_ = true;
  finishBuild();
}

void GameScene::resetLevelState() {
  levelRandom_.seed(kLevelSeed);
  powerUpCandyMagnetActivate = false;
  magnetEffect = CandyMagnetEffect::create();
  magnetEffect->anchor = LEFT | TOP;
  magnetEffect->activate(false);
  KVBSoundMgr::sharedStopSound(kMagnetIdleSound);
  isCandyInLantern = sleep = superpowerUsed = false;
  aniPool->removeAllChilds();
  staticAniPool->removeAllChilds();
  drawingPoppedUp = nullptr;
  gravityButton = nullptr;
  gravityTouchDown = -1;
  twoParts = 2;
  partsDist = 0;
  gravityNormal = true;
  globalGravity = Vector{0, kGravity * static_cast<float>(levelMagnification())};
  wind = Vector{0, 0};
  currentTimeToPlaySleepSound = 0;
  KVBSoundMgr::sharedStopSound(kElectricSound);
  for (Ref<DynamicArray>* list :
       {&bungees,   &razors,       &spikes,         &stars,          &bubbles,
        &pumps,     &rockets,      &socks,          &tutorialImages, &tutorialImages2,
        &tutorials, &drawings,     &bouncers,       &loads,          &rotatedCircles,
        &ghosts,    &transporters, &hiddenElements, &tubes,          &lightBulbs}) {
    *list = create<DynamicArray>();
  }
  boxGaps = create<BoxGapContainer>();
  transporterObjects = {{"Stars", stars},       {"Bubbles", bubbles},      {"Bouncers", bouncers},
                        {"Bungees", bungees},   {"Pumps", pumps},          {"Socks", socks},
                        {"StaeamTubes", tubes}, {"LightBulbs", lightBulbs}};
  pollenDrawer = nullptr;
  candyL = candyR = nullptr;
}

// The whole candy exists in every level, a two-part one too (out of play
// there until the halves join).
bool GameScene::makeCandy() {
  Ref<ConstraintedPoint> point = create<ConstraintedPoint>();
  point->setWeight(1);
  candy = Image::createWithResIDQuad<BindableGameObject>(CANDY_RESOURCE, kCandyQuad);
  candyMain = Image::createWithResIDQuad<GameObject>(CANDY_RESOURCE, kCandyBodyQuad);
  candyTop = Image::createWithResIDQuad<GameObject>(CANDY_RESOURCE, kCandyTopQuad);
  candyBlink = Image::createWithResID<Animation>(CANDY_FX_RESOURCE);
  if (!candy || !candyMain || !candyTop || !candyBlink) {
    reportAssertion("The level is not built: the candy's pictures are not loaded");
    candy = nullptr;
    return false;
  }
  candy->doRestoreCutTransparency();
  candy->matPoint = point;
  candy->anchor = CENTER;
  candy->bb = levelBox(kCandyBox, kRetinaCandyBox);
  candy->passTransformationsToChilds = false;
  candy->scaleX = candy->scaleY = kCandyScale;
  candy->candyNumber = BindableGameObject::CANDY;
  for (GameObject* part : {candyMain.get(), candyTop.get()}) {
    part->doRestoreCutTransparency();
    part->parentAnchor = part->anchor = CENTER;
    part->scaleX = part->scaleY = kCandyScale;
    candy->addChild(part);
  }
  candyBlink->doRestoreCutTransparency();
  candyBlink->addAnimationWithIDDelayLoopFirstLast(0, 0.07f, TIMELINE_NO_LOOP, 5, 14);
  candyBlink->addAnimationWithIDDelayLoopCountSequence(1, 0.3f, TIMELINE_NO_LOOP, 2, {15, 15});
  Timeline* flash = candyBlink->getTimeline(1);
  flash->addKeyFrame(KeyFrame::makeColor(0, kWhite, FRAME_TRANSITION_LINEAR));
  flash->addKeyFrame(KeyFrame::makeColor(0.2f, kTransparent, FRAME_TRANSITION_LINEAR));
  candyBlink->visible = false;
  candyBlink->parentAnchor = candyBlink->anchor = LEFT | TOP;
  candyBlink->scaleX = candyBlink->scaleY = kCandyScale;
  candy->addChild(candyBlink);
  return true;
}

// The HUD row back to empty stars, placed beside the booster buttons. Only a
// timeline that plays is stopped: a fresh level's row has none, and stopping
// nothing is reported.
void GameScene::resetHudStars() {
  if (!starsBox) return;
  if (starsBox->getCurrentTimeline() != nullptr) starsBox->stopCurrentTimeline();
  placeHudStars();
  for (int i = 0; i < static_cast<int>(hudStar.size()); ++i) {
    Animation* star = hudStar[static_cast<size_t>(i)].get();
    if (star == nullptr) continue;
    if (star->getCurrentTimeline() != nullptr) star->stopCurrentTimeline();
    star->setDrawQuad(i == kBlueStar ? kBlueStarQuad : 0);
    if (i == kBlueStar) star->visible = false;
  }
}

void GameScene::readPass1(const LevelElement& element) {
  const std::string& name = element.name();
  if (name == "map") {
    readMap(element);
  } else if (name == "gameDesign") {
    readGameDesign(element);
  } else if (name == "candyL" || name == "candyR") {
    readCandyHalf(element, name == "candyL");
  } else if (name == "candy") {
    candy->matPoint->pos = element.position();
  } else if (name == "lightBulb") {
    readLightBulb(element);
  }
}

void GameScene::readMap(const LevelElement& element) {
  mapWidth = element.number("width");
  mapHeight = element.number("height");
  // Level files are written for the phone: the map grows with the device
  // scale as every position does (a tablet too), or the level would end
  // halfway down a tablet's screen and the candy be lost on its way down.
  mapWidth *= scale();
  mapHeight *= scale();
  if (IS_TALL_SCREEN) {
    if (mapHeight <= SCREEN_HEIGHT) {
      mapHeight = static_cast<float>(mapHeight * kTallStretch);
      verticalOffset_ = kTallOffset;
    }
    const bool stretched = mapHeight <= SCREEN_HEIGHT && pack != kLastPack;
    back->translateY = stretched ? kTallOffset : 0;
    back->scaleY = stretched ? static_cast<float>(kTallStretch) : 1;
  }
  if (IS_IPAD) centreOnTablet();
  if (pack == kGravityPack) {
    earthAnims = create<DynamicArray>();
    if (mapWidth > SCREEN_WIDTH) createEarthImageWithOffsetXY(SCREEN_WIDTH, 0);
    if (mapHeight > SCREEN_HEIGHT) {
      createEarthImageWithOffsetXY(0, IS_TALL_SCREEN ? kTallLevelHeight : SCREEN_HEIGHT);
    }
    createEarthImageWithOffsetXY(0, 0);
  }
}

// Along each axis where the map fits the screen, the scene stands centred
// and the background tile, stretched, spans the screen from edge to edge:
// its frame stays at the screen's edges, outside the play field. Along an
// axis where the map scrolls, the tile repeats as on a phone.
void GameScene::centreOnTablet() {
  struct Fit {
    float offset = 0;
    float scale = 1;
    float shift = 0;  // in scaled units: the tile is scaled about its centre
  };
  const auto fit = [](float screen, float map, float tile) {
    if (map > screen || tile <= 0) return Fit{};
    Fit f;
    f.offset = std::trunc((screen - map) / 2);
    f.scale = screen / tile;
    f.shift = (screen / 2 - tile / 2 - f.offset) / f.scale;
    return f;
  };
  const Fit x = fit(SCREEN_WIDTH, mapWidth, back->width);
  const Fit y = fit(SCREEN_HEIGHT, mapHeight, back->height);
  sceneOffset_ = Vector{x.offset, y.offset};
  back->scaleX = x.scale;
  back->scaleY = y.scale;
  back->translateX = x.shift;
  back->translateY = y.shift;
}

void GameScene::readGameDesign(const LevelElement& element) {
  special = element.integer("special");
  const float speed = element.number("zoviPhysicsSpeed");
  zoviPhysicsSpeed =
      levelTakesRetinaValues() ? static_cast<float>(speed * kRetinaRopeSpeed) : speed;
  nightLevel = element.isTrue("nightLevel");
  twoParts = element.isTrue("twoParts") ? 0 : 2;
}

void GameScene::readCandyHalf(const LevelElement& element, bool left) {
  if (!left && twoParts == 2) {
    // The design that makes the level two-part should come first.
    reportAssertion("A candy half in a level of one candy (\"gameDesign\" comes after it)");
  }
  Ref<ConstraintedPoint> point = create<ConstraintedPoint>();
  point->setWeight(1);
  point->pos = element.position();
  Ref<BindableGameObject> half = Image::createWithResIDQuad<BindableGameObject>(
      CANDY_RESOURCE, left ? kCandyLeftQuad : kCandyRightQuad);
  if (!half) return;
  half->scaleX = half->scaleY = kCandyScale;
  half->passTransformationsToChilds = false;
  half->doRestoreCutTransparency();
  half->anchor = CENTER;
  half->setPosition(point->pos);
  half->matPoint = point;
  half->candyNumber = left ? BindableGameObject::CANDY_LEFT : BindableGameObject::CANDY_RIGHT;
  half->bb = levelBox(kHalfBox, kRetinaHalfBox);
  (left ? candyL : candyR) = half;
}

void GameScene::readLightBulb(const LevelElement& element) {
  Ref<LightBulb> bulb =
      LightBulb::createForLevel(element.text("bulbNumber"), element.position(),
                                static_cast<float>(element.integer("litRadius")) * scale());
  if (bulb) lightBulbs->addObject(bulb.get());
}

void GameScene::readPass2(const LevelElement& element) {
  using Reader = void (GameScene::*)(const LevelElement&);
  static const std::map<std::string_view, Reader> kReaders = {
      {"gravitySwitch", &GameScene::addGravitySwitch},
      {"star", &GameScene::addStar},
      {"tutorialText", &GameScene::addTutorialText},
      {"tutorial01", &GameScene::addTutorialImage},
      {"tutorial02", &GameScene::addTutorialImage},
      {"tutorial03", &GameScene::addTutorialImage},
      {"tutorial04", &GameScene::addTutorialImage},
      {"tutorial05", &GameScene::addTutorialImage},
      {"tutorial06", &GameScene::addTutorialImage},
      {"tutorial07", &GameScene::addTutorialImage},
      {"tutorial08", &GameScene::addTutorialImage},
      {"tutorial09", &GameScene::addTutorialImage},
      {"tutorial10", &GameScene::addTutorialImage},
      {"hidden01", &GameScene::addDrawing},
      {"hidden02", &GameScene::addDrawing},
      {"hidden03", &GameScene::addDrawing},
      {"bubble", &GameScene::addBubble},
      {"pump", &GameScene::addPump},
      {"rocket", &GameScene::addRocket},
      {"sock", &GameScene::addSock},
      {"spike1", &GameScene::addSpikes},
      {"spike2", &GameScene::addSpikes},
      {"spike3", &GameScene::addSpikes},
      {"spike4", &GameScene::addSpikes},
      {"electro", &GameScene::addSpikes},
      {"wind", &GameScene::addWind},
      {"load", &GameScene::addLoad},
      {"rotatedCircle", &GameScene::addRotatedCircle},
      {"lantern", &GameScene::addLantern},
      {"ghost", &GameScene::addGhost},
      {"hiddenElement", &GameScene::addHiddenElement},
      {"transporter", &GameScene::addTransporter},
      {"bouncer1", &GameScene::addBouncer},
      {"bouncer2", &GameScene::addBouncer},
      {"grab", &GameScene::addGrab},
      {"target", &GameScene::addTarget},
      {"steamTube", &GameScene::addSteamTube},
      {"gap", &GameScene::addGap},
  };
  auto reader = kReaders.find(element.name());
  if (reader != kReaders.end()) (this->*(reader->second))(element);
}

void GameScene::finishBuild() {
  for (Object* object : *rotatedCircles) {
    if (auto* circle = dynamic_cast<RotatedCircle*>(object)) {
      circle->operating = -1;
      circle->circlesArray = rotatedCircles.get();
    }
  }
  startCamera();
  emptyBites = 0;
  starsCollected = 0;
  candyBubble = candyBubbleL = candyBubbleR = nullptr;
  mouthOpen = false;
  noCandy = twoParts != 2;
  noCandyL = noCandyR = noLightBulbs = false;
  if (blink) blink->playTimeline(0);
  spiderTookCandy = false;
  time = 0;
  score = 0;
  dimTime = 0;
  ropesCutAtOnce = 0;
  zoviAtOnceTimer = 0;
  forceSPUsingIfNeeded();
  dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::doCandyBlink), nullptr,
                                        kCandyBlinkDelay);
  showLevelLabel();
  dragging.fill(false);
  startPos.fill(Vector{});
  prevStartPos.fill(Vector{});
  GameRoot& root = GameRoot::current();
  KVBPreferences::setAttemptsForPackLevel(
      KVBPreferences::getAttemptsForPackLevel(root.getPack(), root.getLevel()) + 1, root.getPack(),
      root.getLevel());
  ropesCutFromLevelStart = 0;
  const Vector creature = getTargetPos();
  antimagnetFlash = create<AntimagnetFlash>(
      Vector{creature.x, creature.y - kBeamCasterLift * scale()}, Vector{-1, -1});
  bounceFlash = create<BounceFlash>(candyBlink.get(), 1);
  blueStarCollected = false;
  bindObjectsToTransporters();
  if (gameSceneDelegate_ != nullptr) gameSceneDelegate_->levelReload();
}

void GameScene::showLevelLabel() {
  const GameRoot& root = GameRoot::current();
  const Vector place{byArt(kLabelPlace.x, kRetinaLabelPlace.x),
                     byArt(kLabelPlace.y, kRetinaLabelPlace.y)};
  Ref<Text> label = Text::createWithFontAndString(
      BIG_FONT, std::to_string(root.getPack() + 1) + " - " + std::to_string(root.getLevel() + 1));
  label->anchor = BOTTOM | LEFT;
  label->x = place.x;
  // The place is measured up from the screen's bottom edge: the label's
  // bottom sits that far above it.
  label->y = SCREEN_HEIGHT - place.y;
  Ref<Text> title =
      Text::createWithFontAndString(BIG_FONT, KVBResourceMgr::sharedGetString(kLevelTitle));
  // The title stands one line of the font above the numbers, as the second
  // line of a text would: the font's line boxes are taller than its letters,
  // so a title hanging from the numbers' top would cover them.
  title->anchor = BOTTOM | LEFT;
  title->parentAnchor = BOTTOM | LEFT;
  if (label->font) title->y = -(label->font->fontHeight() + label->font->lineOffset);
  title->rotationCenterX -= title->width / 2;
  title->scaleX = title->scaleY = kLabelTitleScale;
  label->addChild(title);
  label->color = kTransparent;
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(5);
  fade->addKeyFrame(KeyFrame::makeColor(0, kTransparent, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(0.5f, kTransparent, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(0.5f, kWhite, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(1.0f, kWhite, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(0.5f, kTransparent, FRAME_TRANSITION_LINEAR));
  fade->setDelegate(staticAniPool.get());
  label->addTimelineWithID(fade, 0);
  label->playTimeline(0);
  staticAniPool->addChild(label);
}

// Belts take the objects lying on them: automatic belts first, then the
// manual ones; of two belts under one object the later in that order wins.
void GameScene::bindObjectsToTransporters() {
  if (transporters->count() == 0) return;
  Ref<DynamicArray> ordered = create<DynamicArray>();
  for (int group = 0; group < 3; ++group) {
    for (Object* object : *transporters) {
      auto* belt = dynamic_cast<Transporter*>(object);
      if (belt == nullptr) continue;
      const int beltGroup = !belt->isManual() ? 0 : belt->isActive() ? 1 : 2;
      if (beltGroup == group) ordered->addObject(belt);
    }
  }
  transporters = ordered;
  std::set<const Object*> taken;
  for (int i = transporters->count() - 1; i >= 0; --i) {
    Transporter* belt = transporters->objectAs<Transporter>(i);
    for (const auto& [kind, list] : transporterObjects) {
      for (Object* object : *list) {
        auto* carried = dynamic_cast<TransporterBindableObject*>(object);
        if (carried == nullptr || taken.contains(object)) continue;
        if (!belt->coversObject(*carried)) continue;
        belt->bindObject(carried);
        taken.insert(object);
        // A plain bubble on a belt is drawn without its shadow.
        if (typeid(*object) == typeid(Bubble)) static_cast<Bubble*>(object)->withoutShadow = true;
      }
    }
  }
}

ConstraintedPoint* GameScene::candyPoint() const {
  if (twoParts == 2 || !candyL) return candy ? candy->matPoint.get() : nullptr;
  return candyL->matPoint.get();
}
