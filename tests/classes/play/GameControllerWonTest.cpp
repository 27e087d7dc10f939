#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstdlib>

#include "GameCenter/GameCenter.h"
#include "GameCenter/GameCenterIdentifiers.h"
#include "classes/app/LaunchedGame.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/play/GameController.h"
#include "classes/progress/CloudProgressSave.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/GameStrings.h"
#include "platform/AchievementsService.h"
#include "platform/MainThreadQueue.h"
#include "platform/PngWriter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/font/Text.h"

namespace {

using P = KVBPreferences;

// A line across the first level's rope, between its hook (y 64) and the
// candy hanging under it (y 118).
constexpr float kFirstRopeCut = 85;

// A level of the first box won on the phone, with the achievements service
// on, as the player wins it: the rope cut, the candy through the stars into
// Gulpo's mouth.
class GameControllerWonTest : public GameTest {
protected:
  void TearDown() override {
    center = nullptr;
    settle();
    GameTest::TearDown();
  }

  // Level L of the first box (counted from 1).
  GameController& open(int level, const char* device = "phone") {
    center = nullptr;
    settle();
    LaunchedGame& running = launch({}, device, 1, level);
    EXPECT_TRUE(running.ready()) << running.error();
    EXPECT_TRUE(running.framesUntilActive(ROOT_CHILD_GAME));
    center = create<GameCenter>();
    settle();
    return *dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME));
  }

  // Cuts the first level's rope, the candy hanging at rest under its hook
  // above Gulpo, once the level has settled.
  void cutFirstLevel(GameController& level) {
    game->frames(30);
    level.scene()->cutWithLine(Vector{0, kFirstRopeCut}, Vector{320, kFirstRopeCut});
  }

  // Cuts the first level's rope and waits for the scene's report of the win.
  void winFirstLevel(GameController& level) {
    cutFirstLevel(level);
    for (int i = 0; i < 600 && !level.isGamePaused; ++i) game->frames(1);
    ASSERT_TRUE(level.isGamePaused) << "the candy never reached Gulpo";
  }

  // The scene reports a win with these results, after the level has opened.
  void reportWin(GameController& level, int stars, int starBonus, int timeBonus) {
    game->frames(30);
    GameScene* scene = level.scene();
    scene->starsCollected = stars;
    scene->starBonus = starBonus;
    scene->timeBonus = timeBonus;
    scene->score = starBonus + timeBonus;
    level.gameWon();
  }

  static void settle() {
    while (!MainThreadQueue::shared().empty()) MainThreadQueue::shared().drain();
  }
  // How many achievements with that suffix, and the box scores, went out.
  int sent(const char* suffix) {
    settle();
    int n = 0;
    for (const auto& r : service.reports())
      n += r.identifier == GameCenterIdentifiers::identifier(suffix) ? 1 : 0;
    return n;
  }
  std::vector<int64_t> boxScores() {
    settle();
    std::vector<int64_t> values;
    for (const auto& s : service.scores()) {
      if (s.leaderboard == GameCenterIdentifiers::identifier(".paperbox"))
        values.push_back(s.value);
    }
    return values;
  }

  // The picture on the screen now, kept for a look when GULPO_SCREENSHOTS
  // names a folder.
  RgbaImage screen(const char* name) {
    const RgbaImage image =
        game->app().window()->readPixels(Application::sharedCanvas()->viewFramebuffer());
    const char* folder = std::getenv("GULPO_SCREENSHOTS");
    if (folder != nullptr && *folder != '\0') writePng(std::string(folder) + "/" + name, image);
    return image;
  }

  AchievementsService& service = AchievementsService::shared();
  Ref<GameCenter> center;
};

// The first win of a level saves its score, stars, blue star and win,
// opens the next level and shows the panel with the stars taken and no
// stamp; when the box has closed, the box's score goes to its leaderboard
// and the score digest holds the new score.
TEST_F(GameControllerWonTest, AWinIsSavedAndShownAndTheBoxScoreReported) {
  GameController& level = open(1);
  P::setStarsForPackLevel(0, 0, 0);
  ASSERT_EQ(P::getUnlockedForPackLevel(0, 1), 0);
  P::setScoreForPackLevel(1500, 0, 7);  // another level of the box, genuinely won
  P::sharedSetScoreHash();
  winFirstLevel(level);
  GameScene* scene = level.scene();
  ASSERT_EQ(scene->starsCollected, 3);
  ASSERT_GT(scene->score, 0);
  EXPECT_EQ(P::getScoreForPackLevel(0, 0), scene->score);
  EXPECT_EQ(P::getStarsForPackLevel(0, 0), 3);
  EXPECT_EQ(P::getWinsForPackLevel(0, 0), 1);
  EXPECT_EQ(P::getUnlockedForPackLevel(0, 1), 1);
  EXPECT_EQ(game->root().winsInCurrentSession(), 1);

  LevelResultPanel* panel = level.box()->result();
  EXPECT_TRUE(panel->isEnabled());
  EXPECT_FALSE(panel->shouldShowImprovedResult) << "nothing was beaten";
  EXPECT_TRUE(panel->shouldShowConfetti);
  EXPECT_EQ(panel->text("passText")->getString().value_or(""), gameString(gameStringID(18)));
  for (const char* star : {"star1", "star2", "star3"}) {
    EXPECT_EQ(dynamic_cast<Image*>(panel->getChildWithName(star))->getDrawQuad(), 10) << star;
  }
  EXPECT_FALSE(panel->getChildWithName("hintPanel")->visible) << "three stars need no hint";
  EXPECT_EQ(panel->starBonus + panel->timeBonus, scene->score);
  EXPECT_TRUE(boxScores().empty()) << "reported when the box has closed";

  game->frames(40);
  EXPECT_TRUE(level.boxCloseHandled());
  EXPECT_EQ(panel->confettiAnims->childsCount(), LevelResultPanel::CONFETTI_PIECES);
  EXPECT_EQ(boxScores(), std::vector<int64_t>{1500 + scene->score});
  EXPECT_TRUE(P::sharedIsScoreHashValid());
  game->framesDrawingTheLast(240);
  EXPECT_EQ(panel->cscore, scene->score) << "the count ends at the level's score";
}

// A win that finds no room on the disk (a file size limit stands in for a
// full disk) stays in memory and reaches the disk at the next activation,
// once there is room again.
TEST_F(GameControllerWonTest, AWinThatFoundNoRoomIsSavedAtTheNextActivation) {
  GameController& level = open(1);
  const std::string file = data.file("preferences.plist");
  const auto savedWins = [&] { return UserDefaults(file).objectForKey("WINS_0_0").asInteger(); };
  rlimit room{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &room), 0);
  const auto keep = signal(SIGXFSZ, SIG_IGN);
  rlimit noRoom = room;
  noRoom.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &noRoom), 0);
  reportWin(level, 3, 300, 500);
  setrlimit(RLIMIT_FSIZE, &room);
  signal(SIGXFSZ, keep);
  EXPECT_EQ(P::getWinsForPackLevel(0, 0), 1);
  EXPECT_EQ(savedWins(), 0);

  game->app().applicationDidBecomeActive(game->host());
  EXPECT_EQ(savedWins(), 1);
  game->frames(1);
}

// A blue star is saved with the win; a replay that beats the stars but
// not the score stamps the panel and keeps the better score.
TEST_F(GameControllerWonTest, ABeatenResultIsStampedAndTheBlueStarKept) {
  GameController& level = open(1);
  P::setScoreForPackLevel(999999, 0, 0);
  P::setStarsForPackLevel(2, 0, 0);
  P::setWinsForPackLevel(4, 0, 0);
  P::sharedSetScoreHash();
  cutFirstLevel(level);
  level.scene()->blueStarCollected = true;
  for (int i = 0; i < 600 && !level.isGamePaused; ++i) game->frames(1);
  EXPECT_EQ(P::getScoreForPackLevel(0, 0), 999999);
  EXPECT_EQ(P::getStarsForPackLevel(0, 0), 3);
  EXPECT_EQ(P::getWinsForPackLevel(0, 0), 5);
  EXPECT_TRUE(P::getBlueStarForPackLevel(0, 0));
  LevelResultPanel* panel = level.box()->result();
  EXPECT_TRUE(panel->shouldShowImprovedResult);
  EXPECT_TRUE(panel->getChildWithName("blueStar")->isEnabled());
  game->framesDrawingTheLast(300);
  EXPECT_TRUE(panel->stamp->isEnabled());
  screen("level-won-improved.png");
}

// Scores brought by a cloud save are genuine: a win after it reports the
// box score as usual. Scores changed behind the digest's back are not: the
// next win is still saved, but the run is marked, no box score goes out and
// the digest stays broken.
TEST_F(GameControllerWonTest, OnlyGenuineScoresReachTheLeaderboard) {
  GameController& level = open(1);
  P::setScoreForPackLevel(1000, 0, 5);
  P::sharedSetScoreHash();
  P::sharedSetBooleanForKey(true, "CLOUD_ON");
  ASSERT_TRUE(CloudSupport::applySave(CloudProgressSave({{"SCORE_0_6", PlistValue(2000)}})));
  P::sharedSetBooleanForKey(false, "CLOUD_ON");
  winFirstLevel(level);
  game->frames(40);
  EXPECT_FALSE(game->root().isMarkedHacked());
  EXPECT_EQ(boxScores(), std::vector<int64_t>{3000 + level.scene()->score});

  level.onButtonPressed(GAME_BUTTON_REPLAY);
  EXPECT_EQ(level.box()->boxAnim(), BOX_ANIM_START) << "the box opens for the replay";
  game->frames(40);
  EXPECT_FALSE(level.box()->result()->isEnabled());
  EXPECT_EQ(level.box()->openCloseAnims(), nullptr);
  P::setScoreForPackLevel(50000, 0, 9);  // edited by hand
  winFirstLevel(level);
  game->frames(40);
  EXPECT_TRUE(game->root().isMarkedHacked());
  EXPECT_EQ(P::getWinsForPackLevel(0, 0), 2);
  EXPECT_EQ(boxScores().size(), 1u) << "only the first win's score";
  EXPECT_FALSE(P::sharedIsScoreHashValid());
}

// The box's last level (24) completes the box: its achievement is posted,
// nothing is unlocked, no rate-the-app question is asked; a box with every
// level at three stars is Perfect 3 s later.
TEST_F(GameControllerWonTest, TheBoxsLastLevelCompletesTheBox) {
  GameController& level = open(25);
  for (int l = 0; l < P::LEVELS_PER_PACK; ++l) P::setStarsForPackLevel(3, 0, l);
  const int nextBox = P::getUnlockedForPackLevel(1, 0);
  reportWin(level, 3, 3000, 1000);
  EXPECT_EQ(P::getScoreForPackLevel(0, 24), 4000);
  EXPECT_EQ(P::getUnlockedForPackLevel(1, 0), nextBox);
  game->frames(40);
  EXPECT_TRUE(level.boxCloseHandled());
  game->framesDrawingTheLast(200);
  EXPECT_EQ(sent(".acPaperBox"), 1);
  EXPECT_EQ(sent(".acPaperPerfect"), 1);
  level.onButtonPressed(GAME_BUTTON_NEXT);
  EXPECT_EQ(level.exitCode, EXIT_PACK_FINISHED);
  EXPECT_EQ(sent(".acPaperBox"), 1) << "the box closed only once";
}

// Fewer than three stars: the panel shows the empty slots and offers a
// hint, which slides down after a second; the offer is counted.
TEST_F(GameControllerWonTest, BelowThreeStarsAHintIsOffered) {
  GameController& level = open(2);
  reportWin(level, 1, 1000, 1300);
  LevelResultPanel* panel = level.box()->result();
  const int quads[] = {10, 11, 11};
  for (int i = 0; i < 3; ++i) {
    const std::string star = "star" + std::to_string(i + 1);
    EXPECT_EQ(dynamic_cast<Image*>(panel->getChildWithName(star))->getDrawQuad(), quads[i]);
  }
  EXPECT_EQ(panel->text("passText")->getString().value_or(""), gameString(gameStringID(16)));
  BaseElement* hint = panel->getChildWithName("hintPanel");
  EXPECT_TRUE(hint->visible && hint->touchable);
  EXPECT_EQ(P::getHintPromoTimes(), 1);
  EXPECT_FALSE(panel->shouldShowConfetti);
  const float above = hint->y;
  game->framesDrawingTheLast(120);
  EXPECT_GT(hint->y, above) << "slid down into its place";
  screen("level-won-one-star.png");
}

// The candy's way through the first level, step by step, with its rope
// cut at that step of the level's clock, until the level is won.
std::vector<Vector> candyWayWithCutAt(LaunchedGame& game, GameController& level, int cutStep) {
  std::vector<Vector> way;
  bool cut = false;
  for (int i = 0; i < 900 && !level.isGamePaused; ++i) {
    GameScene* scene = level.scene();
    if (!cut && scene->frameNumber == cutStep) {
      cut = scene->cutWithLine(Vector{0, kFirstRopeCut}, Vector{320, kFirstRopeCut}) > 0;
    }
    const int before = scene->frameNumber;
    game.frames(1);
    if (scene->frameNumber == before + 1 && scene->frameNumber > 0) {
      way.resize(static_cast<size_t>(scene->frameNumber));
      way.back() = scene->candy->matPoint->pos;
    }
  }
  EXPECT_TRUE(cut);
  return way;
}

// The result panel's replay starts the level as opening it does: the same
// cut at the same step of the level's clock takes the candy the same way,
// step for step, to the same win.
TEST_F(GameControllerWonTest, AReplayedLevelPlaysAsAFreshlyOpenedOne) {
  GameController& level = open(1);
  cutFirstLevel(level);
  const int cutStep = level.scene()->frameNumber;
  quit();
  GameController& fresh = open(1);
  const std::vector<Vector> opened = candyWayWithCutAt(*game, fresh, cutStep);
  ASSERT_TRUE(fresh.isGamePaused) << "the candy never reached Gulpo";
  game->frames(60);
  fresh.onButtonPressed(GAME_BUTTON_REPLAY);
  const std::vector<Vector> replayed = candyWayWithCutAt(*game, fresh, cutStep);
  ASSERT_EQ(replayed.size(), opened.size()) << "won at another step";
  for (size_t i = 0; i < opened.size(); ++i) {
    ASSERT_EQ(replayed[i].x, opened[i].x) << "step " << i + 1;
    ASSERT_EQ(replayed[i].y, opened[i].y) << "step " << i + 1;
  }
}

// On the tall phone every part of the panel moves down with its buttons:
// the hint panel, slid into its place, leaves the replay and menu buttons
// (the green of their bodies) uncovered and stays on the screen.
TEST_F(GameControllerWonTest, OnTheTallPhoneTheHintPanelLeavesTheButtonsFree) {
  GameController& level = open(2, "tall");
  reportWin(level, 1, 1000, 1300);
  game->framesDrawingTheLast(120);
  const RgbaImage shown = screen("level-won-one-star-tall.png");
  auto green = [](const std::uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2] + 60; };
  // The buttons' places on the retina phone (83, 397) and (235, 397) in
  // points, 88 pixels lower on the tall screen.
  for (const int x : {166, 470}) {
    int body = 0;
    for (int dy = -30; dy <= 30; dy += 6) {
      for (int dx = -80; dx <= 80; dx += 10) body += green(shown.at(x + dx, 882 + dy)) ? 1 : 0;
    }
    // About half the samples fall on the body (the label and the pale top
    // take the rest); a covered button shows none.
    EXPECT_GT(body, 60) << "the button at x " << x << " is covered";
  }
  BaseElement* hint = level.box()->result()->getChildWithName("hintPanel");
  EXPECT_LE(hint->y + hint->height, SCREEN_HEIGHT);
}

// The won first level on the screen: the panel over the closed cover of
// the first box, its three stars lit, its buttons below.
TEST_F(GameControllerWonTest, TheResultPanelIsOnTheScreen) {
  GameController& level = open(1);
  winFirstLevel(level);
  game->framesDrawingTheLast(300);
  const RgbaImage shown = screen("level-won.png");
  const auto rgb = [&](int x, int y) {
    const std::uint8_t* p = shown.at(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The stars' middles (the middle one sits higher).
  for (const auto& [x, y] : {std::pair{99, 95}, std::pair{159, 89}, std::pair{219, 95}}) {
    const auto star = rgb(x, y);
    EXPECT_GT(star[0], 200) << "a lit star at " << x;
    EXPECT_GT(star[1], 150) << "a lit star at " << x;
    EXPECT_LT(star[2], star[1] - 60) << "a lit star at " << x;
  }
  // The first box's cover: cardboard at the sides, its blue band across.
  const auto band = rgb(6, 240);
  EXPECT_GT(band[2], band[0] + 40) << band[0] << " " << band[1] << " " << band[2];
  const auto card = rgb(6, 120);
  EXPECT_GT(card[0], card[2] + 30) << card[0] << " " << card[1] << " " << card[2];
}

}  // namespace
