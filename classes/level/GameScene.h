#pragma once

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "classes/level/GameSceneDelegate.h"
#include "classes/level/GameSceneOwner.h"
#include "classes/level/LevelElement.h"
#include "classes/level/TouchableHint.h"
#include "classes/level/TouchableHintDelegate.h"
#include "classes/level/mechanisms/TransporterDelegate.h"
#include "classes/level/objects/DrawingDelegate.h"
#include "classes/level/objects/SpikesDelegate.h"
#include "kiln/ConstraintedPoint.h"
#include "platform/PlistValue.h"
#include "platform/Random.h"
#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/core/DelayedDispatcher.h"
#include "tillerkit/helpers/Camera2D.h"
#include "tillerkit/helpers/GameObject.h"
#include "tillerkit/net/XMLDomLoader.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/AnimationHelper.h"
#include "tillerkit/visual/AnimationsPool.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/GameView.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/TileMap.h"
#include "tillerkit/visual/TimelineDelegate.h"
#include "tillerkit/visual/ToggleButton.h"

class AntimagnetFlash;
class BindableGameObject;
class BounceFlash;
class Bouncer;
class BoxGapContainer;
class SteamTube;
class Bubble;
class Bungee;
class CandyMagnetEffect;
class Curtains;
class ReplayEventRecord;
class Grab;
class LightBulb;
class PollenDrawer;
class Pump;
class RotatedCircle;
class Sock;
class Spikes;
class SuperpowerTip;
class Transporter;
class TransporterBindableObject;

// The level screen's element: it holds one level at a time, builds it from
// the level document the root controller keeps (show), steps it, draws it
// and turns touches into cuts. The level controller makes one scene when the
// level screen opens, puts it as child 0 of its game view and plays any
// number of levels of one box in it; each level is built by show and torn
// down by hide.
//
// The class spans several files by topic:
// - GameScene.cpp: construction and release, the gravity switch, the
//   off-screen test;
// - GameSceneBuilder.cpp: show (the reset, the two passes over the file, the
//   steps after them) and GameSceneElements.cpp, the element kinds it reads;
// - GameSceneLifeCycle.cpp: tear-down, restart, reload, the next level, the
//   loader's answer, the opening camera, the creature's timeline callbacks,
//   the small presentation operations;
// - GameSceneCallbacks.cpp: what the level controller and the hint replay
//   ask (HUD stars, creature position, map size, hint fingers) and the
//   answers to the objects' delegates;
// - GameSceneDrawing.cpp: the frame's picture;
// - GameSceneStep.cpp: the frame entry and the fixed step in its groups:
//   clock, camera, hooks and ropes, the candy and its halves, light bulbs;
//   GameSceneStepCarry.cpp (stars, bubbles, lanterns, rockets, box gaps,
//   weights, the bubble lift), GameSceneStepContacts.cpp (pumps, discs,
//   belts, socks, spikes, bouncers), GameSceneStepCreature.cpp (the
//   creature, the night light, the booster effects);
// - GameSceneOutcome.cpp: win, loss, score, the restart fade, dropping ropes;
// - GameSceneInteractions.cpp: what a pump, a bouncer, a bubble, the map's
//   bounds and two round bodies do to the candy's points; the mouth rules;
// - GameSceneCutting.cpp: cutting ropes along a line, the spiders.
// - GameSceneSuperpowers.cpp: the superpower booster on and off and its
//   look, the button handler (gravity switch, booster button), the forced
//   booster tutorial, the candy magnet.
//
// Coordinates are drawing pixels of the device (level coordinates times the
// device scale, plus the tall screen's shift), y down, rotations in degrees.
// Fields marked "per level" exist from a show to the next hide; between them
// the scene holds no level objects. Main thread only.
class GameScene : public BaseElement,
                  public XMLDomLoaderDelegate,
                  public TimelineDelegate,
                  public DrawingDelegate,
                  public ButtonDelegate,
                  public SpikesDelegate,
                  public TouchableHintDelegate,
                  public TransporterDelegate,
                  public SceneDimming {
public:
  // Resources the scene shows.
  static constexpr int STAR_RESOURCE = 222;  // also the gravity switch and the earth
  static constexpr int HUD_STAR_RESOURCE = 223;
  static constexpr int CREATURE_RESOURCE = 224;
  static constexpr int CREATURE_CAST_RESOURCE = 225;  // the booster form
  static constexpr int CANDY_RESOURCE = 226;
  static constexpr int HUD_BUTTONS_RESOURCE = 227;
  static constexpr int CANDY_FX_RESOURCE = 231;
  static constexpr int TUTORIAL_RESOURCE = 234;
  static constexpr int MAGNET_BUTTON_RESOURCE = 243;
  static constexpr int SLEEP_LETTERS_RESOURCE = 187;
  static constexpr int BIG_FONT = 6;
  static constexpr int SMALL_FONT = 7;
  // The creature's timelines the scene plays.
  static constexpr int CREATURE_IDLE = 0;
  static constexpr int CREATURE_IDLE_A = 1;
  static constexpr int CREATURE_IDLE_B = 2;
  static constexpr int CREATURE_MOUTH_OPENING = 7;
  static constexpr int CREATURE_MOUTH_CLOSING = 8;
  static constexpr int CREATURE_GREETING = 10;
  // Finger slots.
  static constexpr int FINGERS = 5;

  GameScene();
  ~GameScene() override;

  // --- Construction (GameScene.cpp) ---

  // The gravity switch: two states of two pictures, its touch area grown by
  // 10 on every side, button id 0.
  static Ref<ToggleButton> createGravityButtonWithDelegate(ButtonDelegate* delegate);
  // The box's background picture: 284 + 2 x pack, the tall screen's own for
  // the last box.
  static int backgroundResourceForPack(int pack);
  // Whether the point has fallen below the map or risen above it (by 100 /
  // 75 times the device scale; 200 both ways in box index 10). x is not
  // looked at.
  bool pointOutOfScreen(const MaterialPoint* point) const;

  // --- Building (GameSceneBuilder.cpp) ---

  // Builds the level document the root controller holds. A document that
  // cannot be played, or missing candy pictures, are reported and nothing
  // is built.
  void show() override;

  // --- Life cycle (GameSceneLifeCycle.cpp) ---

  // Tears the level down (its analytics events first).
  void hide() override;
  // hide, then show.
  void restart();
  // Loads the current level's file again; the rebuild follows in the
  // loader's answer (at once for a shipped file).
  void reload();
  // Loads the next level of the box (or of the development list); on the
  // last level of a box it reports and loads nothing.
  void loadNextMap();
  // The loader's answer. A document that cannot be played is refused: the
  // level being played stays and an advance of loadNextMap is undone.
  void xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                            bool success) override;
  // Places the camera; on a map larger than the screen arms the opening
  // flight from the far side of the map to the candy.
  void startCamera();
  // The hint curtains show while the level controller plays a hint.
  void updateHintCurtains();
  // The step while a hint gesture is shown: trails fade, hint fingers move.
  void replayUpdate(float delta);
  // The restart fade: the step rebuilds the level at its middle.
  void animateLevelRestart();
  // What the game view reads to draw the restart's white flash.
  float currentDimTime() const override { return dimTime; }
  int currentRestartState() const override { return restartState; }
  // A level event to analytics with "level" and "superpowers_enabled".
  void postGameEventToAnalyticsAndAdditionalParams(const std::string& event,
                                                   const PlistValue::Dictionary& extra);

  void showGreeting();
  void doCandyBlink();
  // The glowing frame round the map while a booster is on.
  void showBoundsAnimation();
  void hideBoundsAnimation();
  void showAntimagnetAnimation() {}
  void hideAntimagnetAnimation();
  void startTargetExAnims() {}
  // The creature falls asleep with its letters floating (a dark level).
  void goTargetSleep();
  // The plain creature back when its booster form shows.
  void stopTargetExAnims();
  // A turning earth picture of the gravity box, moved by (dx, dy).
  void createEarthImageWithOffsetXY(float dx, float dy);
  // A tutorial element shows only in the player's language (English for a
  // language the tutorials are not written in).
  static bool shouldSkipTutorialElement(XMLNode* element);

  // --- Superpowers (GameSceneSuperpowers.cpp) ---

  // Switches the booster off, or on when the candy is there, the player
  // has a superpower and every candy piece lies 15 (times the scale) inside
  // the map; false when switching on was refused.
  bool toggleSuperpowers();
  // The look and rules of the two states (activeSuperPower is set first);
  // both tell the delegate.
  void activateSuperpowers();
  void deactivateSuperpowers();
  // toggleSuperpowers; a refusal flips the HUD button back.
  void tryToToggleSuperpowers();
  // Presses the HUD button (when the delegate has one) to switch off.
  void disableSuperpowerButton();
  // The booster off when the level ends or is left, with or without a
  // HUD button.
  void disableAllSuperpowers();
  // The forced booster tutorial of its level, when it is due.
  void forceSPUsingIfNeeded();
  bool isForcedSPUsing() const { return forceSpUsing; }
  void unlockForceSPUsingMode();
  void activateCandyMagnet();
  bool isActiveCandyMagnet() const { return powerUpCandyMagnetActivate; }

  // Timeline callbacks of the creature's timelines and the discs'.
  void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame, int index) override;
  void timelineFinished(Timeline* timeline) override;

  // --- Callbacks and accessors (GameSceneCallbacks.cpp) ---

  // The HUD row of the three stars and the blue star (kept in starsBox; the
  // caller adds it to its HUD).
  Ref<HBox> createHudStars();
  // The creature's position; (2147483648, 2147483648) without a creature.
  Vector getTargetPos() const;
  Vector getMapSize() const { return Vector{mapWidth, mapHeight}; }
  // Shows or hides the creature with its stand.
  void setMainGulpoVisible(bool shown);

  DynamicArray* replayTouchesBegan() const { return replayTouchesBegan_.get(); }
  void setReplayTouchesBegan(DynamicArray* touches) { replayTouchesBegan_ = touches; }
  DynamicArray* replayTouchesMoved() const { return replayTouchesMoved_.get(); }
  void setReplayTouchesMoved(DynamicArray* touches) { replayTouchesMoved_ = touches; }
  DynamicArray* replayTouchesEnded() const { return replayTouchesEnded_.get(); }
  void setReplayTouchesEnded(DynamicArray* touches) { replayTouchesEnded_ = touches; }
  DynamicArray* replayTouchesCanceled() const { return replayTouchesCanceled_.get(); }
  void setReplayTouchesCanceled(DynamicArray* touches) { replayTouchesCanceled_ = touches; }
  GameSceneDelegate* gameSceneDelegate() const { return gameSceneDelegate_; }
  void setGameSceneDelegate(GameSceneDelegate* delegate) { gameSceneDelegate_ = delegate; }

  void onHintMovedFromToIndex(Vector from, Vector to, int index) override;
  void onAlphaChangedIndex(float alpha, int index) override;
  void hintFinishMove(TouchableHint* hint) override;

  void rotateAllSpikesWithID(int toggledID) override;
  bool isSuperpowerActive() override { return activeSuperPower != 0; }
  void destroyRopesForCandyExcept(int candyNumber, Grab* except) override;
  void transporterMoves(Transporter* transporter) override;
  void drawingHidden(Drawing* drawing) override;
  // 0 the gravity switch, 2 the booster button; other ids are ignored.
  void onButtonPressed(int buttonID) override;

  // --- Belt bookkeeping (GameSceneBelts.cpp) ---

  // The first belt, in the order of `transporters`, that carries the object.
  Transporter* findTransporterForObject(const TransporterBindableObject* object) const;
  // Whether an automatic belt carries the object.
  bool autoTransportersOwnObject(const TransporterBindableObject* object) const;
  // Takes the object off every belt; answers whether one carried it.
  bool unbindObectFromTransporters(const TransporterBindableObject* object);
  void removeObjectFromTransporters(const TransporterBindableObject* object);
  void drawTransporter(Transporter* transporter);
  // The belts, manual ones by the time they were last taken (the latest on
  // top), then the automatic ones.
  void drawTransporters();

  // --- Touches (GameSceneTouches.cpp) ---

  // A finger (0-4; others are ignored) at screen point (x, y): offered to the
  // level's objects in their order; one no object claims cuts ropes along its
  // trail. Always true (the touch is the scene's).
  bool touchDown(float x, float y, int index);
  bool touchMove(float x, float y, int index);
  // Also a cancelled touch.
  bool touchUp(float x, float y, int index);
  // Whether a touch down at the level point p is the hook's own: a wheel's
  // turn or a kickable hook's kick within its small square, a slider's or a
  // helicopter's drag within its large one.
  static bool hookOwnsTouch(const Grab& grab, Vector p);

  // --- Drawing (GameSceneDrawing.cpp) ---

  void draw() override;
  // Every finger is up and has no trail.
  void clearFingerCuts();
  // Whether the box of the bar's top edge, grown by the margin, overlaps the
  // screen at the camera's position (touching edges count).
  static bool spikeInView(const Spikes& bar, Vector cameraPos, Vector screenSize, float margin);

  // --- The step (GameSceneStep.cpp and the GameSceneStep*.cpp files) ---

  // The length of one step in seconds, whatever time the frame took.
  static constexpr float STEP = 0.016f;
  // A tutorial element fades in over a second, then holds: words this long,
  // a sign a little longer, both longer in the very first level of the game.
  static constexpr float kTutorialFadeIn = 1;
  static constexpr float kTutorialWordsHold = 5;
  static constexpr float kTutorialSignHold = 5.2f;
  static constexpr float kFirstLevelTutorialHold = 10;

  // The frame entry (the frame's own time is not used): the drawings and the
  // hint curtains, then, unless a found drawing's pop-up is open, the hint's
  // replayed touches, one step and the hint's candy records.
  void update(float delta) override;
  // One step of the level: the groups in their fixed order.
  void simulationUpdate(float delta);
  // A candy (or light bulb) swallowed by a sock comes out of its partner
  // (the dispatcher calls it 0.1 s later; anything else is ignored).
  void teleport(Object* traveller);

  // --- Win, loss, score and restart (GameSceneOutcome.cpp) ---

  // The creature eats the candy; the delegate hears it 2 s later.
  void gameWon();
  // The level is lost; it restarts 1 s later.
  void gameLost();
  // timeBonus, starBonus and score from `time` and `starsCollected`.
  void calculateScore();
  // Drops the ropes of the candy and of the left half (left) or the right
  // half (not left): a whole rope is cut at its last segment and fades.
  void releaseAllRopes(bool left);
  // Drops the ropes holding that body, without the fade.
  void releaseAllRopesForObject(BindableGameObject* object);

  // --- Cutting and spiders (GameSceneCutting.cpp) ---

  // Cuts every rope that the segment from a to b (level coordinates)
  // crosses, once per rope, and answers how many were cut. Touch input calls
  // it for each trail segment of a moving finger; immediate divides the
  // rope at once instead of after its white flash.
  int cutWithLine(Vector a, Vector b, bool immediate = false);
  // The hook's spider falls off.
  void spiderBusted(Grab* grab);
  // The hook's spider reached the candy and carries it away: the level is lost.
  void spiderWon(Grab* grab);

  // --- Candy interactions (GameSceneInteractions.cpp) ---

  // One blast of the pump on the candy, its halves and the light bulbs.
  void operatePump(Pump* pump);
  // The blast on one point whose drawn body is `skin`.
  void handlePumpFlow(Pump* pump, ConstraintedPoint* point, GameObject* skin);
  // The bouncer throws the point back to the side it came from (once per
  // contact: the step clears the bouncer's skip when nothing touches it).
  void handleBounce(Bouncer* bouncer, ConstraintedPoint* point, float delta);
  // The bounce booster keeps the point inside the map.
  void handleBoundsSuperpowerBounce(ConstraintedPoint* point);
  // The bounce booster throws the point off a spike bar.
  void handleSpikeSuperpowerBounce(Spikes* bar, ConstraintedPoint* point, float delta);
  // Pops the bubble wherever it hangs (candy, half or light bulb).
  void popBubble(Bubble* bubble);
  // The popping effect at a level position.
  void popBubbleAt(float x, float y);
  // A tap at screen position (x, y) on a body held by a bubble: pops it
  // when the tap is within 30 (times the device scale) of the body.
  bool handleBubbleTouch(BindableGameObject* object, float x, float y);
  // A touch-down at screen position (x, y) offered to the lanterns in list
  // order; the first that lets the candy out ends it (answers true) and the
  // candy is shown again 0.1 s later.
  bool handleLanternTouch(float x, float y);
  // A touch-down at screen position (x, y) on the mouse holding the candy
  // makes it let go (answers true).
  bool handleBoxGapTouch(float x, float y);
  // A touch-down of `finger` at screen position (x, y) on a tube's valve
  // turns it 0.15 s later unless the finger moves away first (answers true).
  bool handleSteamTubeTouch(float x, float y, int finger);
  // The candy comes out of a lantern: visible and at its normal size again.
  void revealCandyFromLantern();
  // Whether the candy is near enough for the creature to open its mouth,
  // far enough to close it.
  bool canOpenMouth() const;
  bool canCloseMouth() const;
  // Pushes two round bodies of that diameter apart (their velocities
  // exchanged along the line of centres when they meet fast). Bodies at the
  // same place separate along (1, 0).
  static void handleBallCollisions(ConstraintedPoint* c1, ConstraintedPoint* c2, float diameter);

  // --- Services and owners ---
  Ref<DelayedDispatcher> dd;                 // delayed calls in frame time, advanced by the step
  Ref<XMLDomLoader> tempLoader;              // loads level files; answers the scene
  Ref<AnimationHelper> animHelper;           // hides the booster creature when its timeline 4 ends
  GameSceneOwner* gameController = nullptr;  // not retained: the level controller

  // --- Layers, camera and map ---
  Ref<AnimationsPool> aniPool;        // child; effects in level coordinates
  Ref<AnimationsPool> staticAniPool;  // child; effects in screen coordinates
  Ref<BaseElement> decalsLayer;       // decals such as the bounds glow; drawn by the scene
  Ref<PollenDrawer> pollenDrawer;     // per level, or null
  Ref<TileMap> back;                  // the box's repeating background
  Ref<Camera2D> camera;
  float mapWidth = 0;
  float mapHeight = 0;
  Ref<Curtains> hintCurtains;
  Ref<DynamicArray> earthAnims;  // per level, box index 7 only

  // --- The creature ---
  Ref<GameObject> target;    // per level
  Ref<GameObject> targetex;  // per level: the booster form
  Ref<Image> support;        // per level: the stand
  Ref<Image> zz1;            // per level, night levels: the sleep letters
  Ref<Image> zz2;
  int zz_state1 = 0;
  int zz_state2 = 0;
  float zz_time1 = 0;
  float zz_time2 = 0;
  Ref<Animation> blink;  // child of the creature
  bool mouthOpen = false;
  bool sleep = false;
  int blinkTimer = 0;
  int idlesTimer = 0;
  float mouthCloseTimer = 0;
  float currentTimeToPlaySleepSound = 0;
  bool isLitByLightBulb = false;
  int emptyBites = 0;

  // --- The candy ---
  Ref<BindableGameObject> candy;   // per level: the whole candy
  Ref<BindableGameObject> candyL;  // per level, two-part levels: the halves
  Ref<BindableGameObject> candyR;
  Ref<GameObject> candyMain;  // children of the candy: body and top
  Ref<GameObject> candyTop;
  Ref<Animation> candyBlink;      // child of the candy: shine (0) and star flash (1)
  Bubble* candyBubble = nullptr;  // the bubbles holding the pieces; not retained
  Bubble* candyBubbleL = nullptr;
  Bubble* candyBubbleR = nullptr;
  bool shouldRestoreSecondGhost = false;
  bool isCandyInLantern = false;
  bool noCandy = false;
  bool noCandyL = false;
  bool noCandyR = false;
  bool noLightBulbs = false;
  int twoParts = 2;  // 0 two halves, 1 joining, 2 one candy
  float partsDist = 0;
  bool spiderTookCandy = false;
  int candySteamedSteps = 0;  // steps in which steam blew the candy or a half (read by tools)

  // --- Level objects (per level, in file order) ---
  Ref<DynamicArray> bungees;  // the hooks (Grab)
  Ref<DynamicArray> razors;   // always empty
  Ref<DynamicArray> spikes;
  Ref<DynamicArray> stars;
  Ref<DynamicArray> bubbles;
  Ref<DynamicArray> pumps;
  Ref<DynamicArray> socks;
  Ref<DynamicArray> bouncers;
  Ref<DynamicArray> rockets;
  Ref<DynamicArray> loads;
  Ref<DynamicArray> tutorialImages;   // GameObjectSpecial of kinds 0 and 1
  Ref<DynamicArray> tutorialImages2;  // moving fingers
  Ref<DynamicArray> tutorials;        // TutorialText
  Ref<DynamicArray> drawings;
  Ref<DynamicArray> rotatedCircles;
  Ref<DynamicArray> ghosts;
  Ref<DynamicArray> hiddenElements;
  Ref<DynamicArray> tubes;
  Ref<DynamicArray> lightBulbs;
  Ref<DynamicArray> transporters;  // regrouped after the build
  // What a belt may carry, by kind: "Stars", "Bubbles", "Bouncers",
  // "Bungees", "Pumps", "Socks", "StaeamTubes", "LightBulbs".
  std::map<std::string, Ref<DynamicArray>> transporterObjects;
  Ref<BoxGapContainer> boxGaps;

  // --- Level design ---
  float zoviPhysicsSpeed = 0;  // factor of the rope and body step
  int special = 0;             // the tutorial step the level waits for
  Vector wind;                 // already in the global gravity
  int pack = 0;                // the box, read when the scene was made
  bool nightLevel = false;
  bool gravityNormal = true;
  Ref<ToggleButton> gravityButton;  // per level, or null
  int gravityTouchDown = -1;

  // --- Touches and cuts ---
  std::array<bool, FINGERS> dragging{};
  std::array<Vector, FINGERS> startPos{};
  std::array<Vector, FINGERS> prevStartPos{};
  std::array<Ref<DynamicArray>, FINGERS> fingerCuts;  // FingerCut trails
  Vector slastTouch;                                  // the last move of any finger, screen point
  int ropesCutAtOnce = 0;
  int ropesCutFromLevelStart = 0;
  float zoviAtOnceTimer = 0;
  bool ignoreTouches = false;
  int cameraMoveMode = 0;

  // --- Camera flight ---
  bool fastenCamera = false;
  float initialCameraToStarDistance = -1;
  bool freezeCamera = false;

  // --- Boosters ---
  Ref<AntimagnetFlash> antimagnetFlash;  // per level
  Ref<BounceFlash> bounceFlash;          // per level
  Ref<SuperpowerTip> superpowerTip;      // or null
  int activeSuperPower = 0;              // bit mask: 1 bounce field, 4 finger force
  float antimagnetTime = 0;
  bool forceSpUsing = false;
  Ref<BaseElement> blackView;   // or null
  Ref<Image> spTutorialFinger;  // child
  bool powerUpCandyMagnetActivate = false;
  Ref<CandyMagnetEffect> magnetEffect;  // per level
  bool superpowerUsed = false;

  // --- HUD, results and timing ---
  std::array<Ref<Animation>, 4> hudStar;  // three stars, then the blue star
  Ref<HBox> starsBox;
  Drawing* drawingPoppedUp = nullptr;  // not retained
  bool blueStarCollected = false;
  int starsCollected = 0;
  int starBonus = 0;
  int timeBonus = 0;
  int score = 0;
  float time = 0;
  float levelTime = 0;
  int frameNumber = 0;
  float dimTime = 0;
  int restartState = -1;  // -1 played, 0 fading out, 1 fading in
  bool animateRestartDim = false;

  // --- Hints ---
  Ref<TouchableHint> hintFinger1;
  Ref<TouchableHint> hintFinger2;
  std::array<RGBAColor, 2> hintFingerCutColor{};
  bool pauseReplay = false;

  // How far down the level's elements were moved (the tall screen's offset; 0 elsewhere).
  float verticalOffset() const { return verticalOffset_; }
  // Where the scene's top-left corner stands on the screen: a map narrower
  // or lower than a tablet's screen stands centred on it (0 elsewhere). The
  // scene takes touches in its own points, the screen's less this offset,
  // as its hints record them.
  Vector sceneOffset() const { return sceneOffset_; }

private:
  // Builder steps (GameSceneBuilder.cpp).
  void resetLevelState();
  // False (reported) when the candy's pictures are missing.
  bool makeCandy();
  void resetHudStars();
  // The HUD star row's place (GameSceneCallbacks.cpp).
  void placeHudStars();
  void readPass1(const LevelElement& element);
  void readPass2(const LevelElement& element);
  void readMap(const LevelElement& element);
  void readGameDesign(const LevelElement& element);
  void readCandyHalf(const LevelElement& element, bool left);
  void readLightBulb(const LevelElement& element);
  void finishBuild();
  void showLevelLabel();
  void bindObjectsToTransporters();
  // Pass 2 element kinds (GameSceneElements.cpp).
  void addGravitySwitch(const LevelElement& element);
  void addStar(const LevelElement& element);
  void addTutorialText(const LevelElement& element);
  void addTutorialImage(const LevelElement& element);
  void addDrawing(const LevelElement& element);
  void addBubble(const LevelElement& element);
  void addPump(const LevelElement& element);
  void addRocket(const LevelElement& element);
  void addSock(const LevelElement& element);
  void addSpikes(const LevelElement& element);
  void addWind(const LevelElement& element);
  void addLoad(const LevelElement& element);
  void addRotatedCircle(const LevelElement& element);
  void addLantern(const LevelElement& element);
  void addGhost(const LevelElement& element);
  void addHiddenElement(const LevelElement& element);
  void addTransporter(const LevelElement& element);
  void addBouncer(const LevelElement& element);
  void addSteamTube(const LevelElement& element);
  void addGap(const LevelElement& element);
  void addGrab(const LevelElement& element);
  void fillPollenForGrab(const LevelElement& element, Grab* grab);
  ConstraintedPoint* ropeTailFor(const LevelElement& element, const Grab& grab) const;
  void addTarget(const LevelElement& element);
  void makeCreatureAnimations();
  void makeBoosterCreature();
  void makeBlink();
  void makeSleepLetters();
  // The fading colour timeline of a tutorial element: in at 1 s, held, out in 0.5 s.
  static Ref<Timeline> tutorialFadeTimeline(float hold);
  // The candy's point when the level has one candy, else the half's.
  ConstraintedPoint* candyPoint() const;

  // Step groups (GameSceneStep.cpp).
  void stepClock(float delta);
  void stepTrails(float delta);
  void stepCamera(float delta);
  // False when a spider reached the candy (the hook loop ends).
  bool stepHook(Grab* grab, float delta);
  void autoGrab(Grab* grab);
  void takeWithRope(Grab* grab, BindableGameObject* object);
  void followRope(Bungee* rope);
  void stepHooks(float delta);
  void freeSpin();
  void stepCandy(float delta);
  void stepHalves(float delta);
  void joinHalves();
  void tieRopesToCandy();
  void stepLightBulbs(float delta);
  // The element follows its point, its box current for the overlap tests.
  static void placeAtPoint(BindableGameObject* object);
  void replayHintRecords();
  void recordHintRecords();
  // Queues the played hint's touches from the last queued time up to `end`.
  void queueReplayTouchesUntil(float end);
  void showHintFingers(ReplayEventRecord* gesture);
  void tellDelegateWon();
  // The bodies the step moves with the candy: the candy or the halves in play.
  bool candyInPlay() const { return twoParts == 2 && candy && !noCandy; }
  bool halfInPlay(bool left) const;
  // Step groups (GameSceneStepCarry.cpp).
  void stepStars(float delta);
  bool takesStar(GameObject* star) const;
  void collectStar(GameObject* star);
  void stepBubbles(float delta);
  void catchInBubble(BindableGameObject* object, Bubble*& held, Bubble* bubble);
  void stepLanterns(float delta);
  void stepRockets(float delta);
  void stepBoxGaps(float delta);
  void stepHiddenElements(float delta);
  void stepWeights();
  void stepBubbleLift();
  void liftInBubble(ConstraintedPoint* point) const;
  void stepBubbleTutorial();
  void finishTutorialStep(int step);
  // Step groups (GameSceneStepContacts.cpp).
  void stepPumps(float delta);
  void stepSteamTubes(float delta);
  // One step of the tube's steam on the candy, the halves and the light bulbs in its column.
  void operateSteamTube(SteamTube* tube);
  // True when the point lies in the column and was blown.
  bool blowWithSteam(SteamTube* tube, ConstraintedPoint* point);
  void stepDiscs(float delta);
  void stepBelts(float delta);
  void stepSocks(float delta);
  bool entersSock(Sock* sock, BindableGameObject* object) const;
  void sendThroughSock(Sock* sock, BindableGameObject* object);
  void stepSpikes(float delta);
  // The spikes break the whole candy or the halves hit.
  void breakOnSpikes(bool whole, bool leftHalf, bool rightHalf);
  // The shards of a broken piece fly off where it broke (GameSceneStepContacts.cpp),
  // a pump's puff from its nozzle (GameSceneInteractions.cpp).
  void shatterAt(Vector place);
  void puffFromPump(const Pump* pump);
  void stepBouncers(float delta);
  // The first sample of the bouncer's sweep hitting the point, -1 for none.
  static int bouncerSweepHit(Bouncer* bouncer, Vector point, int samples, Vector step);
  // Step groups (GameSceneStepCreature.cpp).
  void stepCreature(float delta);
  void stepNightLight();
  void stepMouth(float delta);
  void stepSleep();
  void goTargetWakeUp();
  void stepBoundsBounce();
  void stepTelekinesis(float delta);
  void stepEffects(float delta);
  void stepSleepingCreature(float delta);
  // Win and loss (GameSceneOutcome.cpp); true when the step ends.
  bool stepWin();
  bool stepLoss();
  // True on the step that built the level again.
  bool stepRestartFade(float delta);
  void dropRope(Grab* grab, bool fade);
  void playCandyIntoTimeline(Vector to);

  // Touch helpers (GameSceneTouches.cpp); true when an object took the touch.
  static bool validFinger(int index);
  Vector levelPoint(float x, float y) const;
  // A waiting hint replay takes every touch; the gesture a hint finger
  // accepts ends the wait.
  bool hintFingersTakeTouch(bool (TouchableHint::*handle)(Vector), Vector point);
  bool touchDownOnSwitchOrCandy(float x, float y, Vector p, int index);
  bool touchDownOnSpikesOrPump(float x, float y, Vector p, int index);
  bool touchDownOnDrawing(Vector p, int index);
  bool touchDownOnHook(Vector p, int index);
  // Belts get level points (GameSceneBelts.cpp).
  bool touchDownOnBelts(Vector p, int index);
  bool touchMoveOnBelts(Vector p, int index);
  bool touchUpOnBelts(Vector p, int index);
  // A pump or valve press whose finger slid away is a drag, not a press.
  void releasePressIfDragged(float x, float y, int index);
  bool moveHeldHook(Vector p, int index);
  void cutAlongTrail(float x, float y, int index);
  // One cutting move cut that many ropes.
  void countCuts(int cutCount);
  bool releaseSpikeButtons(Vector p, int index);
  void endBeam();
  // Discs turned by their handles and ghost taps (GameSceneDiscTouches.cpp).
  bool touchDownOnDisc(Vector p, int index);
  void bringDiscToFront(RotatedCircle* disc);
  bool turnHeldDisc(Vector p, int index);
  void turnWithDisc(const RotatedCircle& disc, double delta);
  void releaseDiscs(int index);
  bool touchDownOnGhost(Vector p);
  // The trail strips of the five fingers (GameSceneDrawing.cpp).
  void drawCuts();
  // The join strips of a map taller or wider than the screen, and the
  // gravity box's earths (stretched with a stretched map).
  void drawBackgroundExtensions();
  // Centres a small map on a tablet's screen, its background stretched
  // over the whole screen.
  void centreOnTablet();
  // The background's stretch, for the pictures drawn over it.
  void applyBackgroundStretch();
  void drawEarthAnims();

  // Superpower helpers (GameSceneSuperpowers.cpp).
  bool mayUseSuperpowers() const;
  ToggleButton* superpowerButton() const;
  void showSuperpowerLook();
  void showSuperpowerTip(const std::string& text);
  void switchGravity();
  static bool trigger114Gift();
  void startForcedTutorial();

  // Life-cycle helpers (GameSceneLifeCycle.cpp).
  void releaseLevel();
  // Loads the named level file: from the resource folder, or in picker
  // mode from the configured picker server.
  void loadMapNamed(const std::string& name);
  void loadFromPickerServer(const std::string& name);
  void undoAdvance();
  void offerSuperpowersInfo();
  void blinkOrIdle();

  // A level move of loadNextMap, undone when the new file is refused.
  struct Advance {
    int level = 0;
    std::string mapName;
  };

  GameSceneDelegate* gameSceneDelegate_ = nullptr;  // not retained
  Ref<DynamicArray> replayTouchesBegan_;
  Ref<DynamicArray> replayTouchesMoved_;
  Ref<DynamicArray> replayTouchesEnded_;
  Ref<DynamicArray> replayTouchesCanceled_;
  // The level time up to which the played hint's touches are queued.
  float replayQueuedUntil_ = -std::numeric_limits<float>::infinity();
  // Every chance that bears on the simulation is drawn from here, seeded
  // anew each time the level is built: the game, the level tool and the
  // hint replays get the same draws whatever else drew from the shared
  // source before (menus, particles, an earlier level).
  Random levelRandom_;
  // Added to every y read after the "map" element (the tall screen's shift).
  float verticalOffset_ = 0;
  Vector sceneOffset_{};
  bool levelBuilt_ = false;
  std::optional<Advance> pendingAdvance_;
};
