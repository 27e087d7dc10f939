// The screen tour: on each of the five devices the key screens of the game,
// reached as a player reaches them, each frame checked on its pixels: it is
// not blank, not dimmed without a popup over it, has no black area (a bar or
// a hole in the background) and its background reaches every edge. The
// frames are kept as PNGs in the build folder ("screen-tour/DEVICE/"), with
// a contact sheet of them ("screen-tour/DEVICE.png"), for a maintainer to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "classes/VideoPlayer/GalleryController.h"
#include "classes/VideoPlayer/VideoElement.h"
#include "classes/app/LaunchedGame.h"
#include "classes/menu/MenuController.h"
#include "classes/play/GameController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/Rollbar.h"
#include "platform/PngWriter.h"
#include "platform/Window.h"
#include "support/GeneratedFolders.h"
#include "support/ScopedEnv.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"

namespace {

using P = KVBPreferences;

// One kept frame and what the tour expects of it.
struct Shot {
  std::string name;
  RgbaImage image;
  bool movie = false;  // a movie is letterboxed by its own shape
};

// A channel value below which a pixel counts as black.
constexpr int kBlack = 12;
// The side of the squares the black areas are measured in, as a share of
// the screen's width: small enough to find a bar, large enough that the
// art's dark outlines never fill one.
constexpr int kBlocksAcross = 40;
// The largest share of the screen black areas may take.
constexpr double kBlackShare = 0.05;

bool black(const std::uint8_t* p) { return p[0] <= kBlack && p[1] <= kBlack && p[2] <= kBlack; }

int luma(const std::uint8_t* p) { return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000; }

// The squares of the screen that are black throughout (sampled), by row.
std::vector<std::vector<bool>> blackBlocks(const RgbaImage& image) {
  const int side = std::max(4, image.width / kBlocksAcross);
  std::vector<std::vector<bool>> blocks;
  for (int by = 0; by + side <= image.height; by += side) {
    std::vector<bool>& row = blocks.emplace_back();
    for (int bx = 0; bx + side <= image.width; bx += side) {
      bool all = true;
      for (int y = by; y < by + side && all; y += 2) {
        for (int x = bx; x < bx + side && all; x += 2) all = black(image.at(x, y));
      }
      row.push_back(all);
    }
  }
  return blocks;
}

// What is wrong with the frame, "" when nothing.
std::string verdict(const Shot& shot) {
  const RgbaImage& image = shot.image;
  if (image.empty()) return "no picture";
  std::set<int> colours;
  std::vector<int> lumas;
  for (int y = 0; y < image.height; y += 6) {
    for (int x = 0; x < image.width; x += 6) {
      const std::uint8_t* p = image.at(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      lumas.push_back(luma(p));
    }
  }
  if (colours.size() < 24) return "blank: " + std::to_string(colours.size()) + " colours";
  // A veil darkens everything under it; a popup over it is drawn bright.
  std::sort(lumas.begin(), lumas.end());
  const int bright = lumas[lumas.size() * 99 / 100];
  if (bright < 150)
    return "dimmed with nothing over the veil (brightest " + std::to_string(bright) + ")";
  if (shot.movie) return "";
  const std::vector<std::vector<bool>> blocks = blackBlocks(image);
  int count = 0;
  int total = 0;
  int onEdges = 0;
  for (size_t r = 0; r < blocks.size(); ++r) {
    for (size_t c = 0; c < blocks[r].size(); ++c) {
      ++total;
      if (!blocks[r][c]) continue;
      ++count;
      const bool edge = r == 0 || c == 0 || r + 1 == blocks.size() || c + 1 == blocks[r].size();
      onEdges += edge ? 1 : 0;
    }
  }
  if (onEdges > 0)
    return "the background leaves " + std::to_string(onEdges) + " black edge squares";
  if (count > total * kBlackShare) {
    return "black areas cover " + std::to_string(100 * count / total) + "% of the screen";
  }
  return "";
}

// A quarter-size copy (every fourth pixel of every fourth row).
RgbaImage thumbnail(const RgbaImage& image, int factor) {
  RgbaImage small(image.width / factor, image.height / factor);
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      std::copy_n(image.at(x * factor, y * factor), 4, small.at(x, y));
    }
  }
  return small;
}

// Every shot side by side, each shrunk to at most 240 pixels across.
RgbaImage contactSheet(const std::vector<Shot>& shots) {
  std::vector<RgbaImage> small;
  for (const Shot& shot : shots) {
    small.push_back(thumbnail(shot.image, std::max(1, (shot.image.width + 239) / 240)));
  }
  constexpr int kColumns = 6;
  constexpr int kGap = 4;
  int cellW = 0;
  int cellH = 0;
  for (const RgbaImage& image : small) {
    cellW = std::max(cellW, image.width);
    cellH = std::max(cellH, image.height);
  }
  const int count = static_cast<int>(small.size());
  const int rows = (count + kColumns - 1) / kColumns;
  RgbaImage sheet(kColumns * (cellW + kGap), rows * (cellH + kGap));
  for (int i = 0; i < count; ++i) {
    const int left = (i % kColumns) * (cellW + kGap);
    const int top = (i / kColumns) * (cellH + kGap);
    for (int y = 0; y < small[i].height; ++y) {
      for (int x = 0; x < small[i].width; ++x) {
        std::copy_n(small[i].at(x, y), 4, sheet.at(left + x, top + y));
      }
    }
  }
  return sheet;
}

class ScreenTourTest : public GameTest, public ::testing::WithParamInterface<const char*> {
protected:
  const char* device() const { return GetParam(); }

  // Starts the game on the device: a new player's first run, or a player
  // who has played before (the age question answered, the first level won).
  void start(bool firstRun) {
    quit();
    Paths::setDataDir(firstRuns.emplace_back(std::make_unique<TempDir>())->path());
    UserDefaults::resetStandardUserDefaults();
    ASSERT_TRUE(launch({}, device()).ready()) << game->error();
    game->root().setDrawing(false);
    if (!firstRun) {
      P::setAgeRestrictionsProcessed();
      P::turnAgeRestrictionsOff();
      P::setAttemptsForPackLevel(1, 0, 0);
      P::setScoreForPackLevel(4000, 0, 0);
      P::setStarsForPackLevel(3, 0, 0);
      P::setUnlockedForPackLevel(1, 0, 1);
    }
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  }

  // Opens level 1 of the first box at once.
  void startLevel() {
    quit();
    Paths::setDataDir(firstRuns.emplace_back(std::make_unique<TempDir>())->path());
    UserDefaults::resetStandardUserDefaults();
    ASSERT_TRUE(launch({}, device(), 1, 1).ready()) << game->error();
    game->root().setDrawing(false);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
  }

  // Drawing is most of a frame's time under the software driver: the tour
  // runs its frames undrawn, and draws only the last frame of a wait whose
  // end is kept as a picture.
  void framesThenShoot(int n, const std::string& name, bool movie = false) {
    game->framesDrawingTheLast(n);
    game->root().setDrawing(false);
    GLCanvas* canvas = Application::sharedCanvas();
    shots.push_back({name, game->app().window()->readPixels(canvas->viewFramebuffer()), movie});
  }

  MenuController& menu() { return *game->menu(); }

  // The gallery's tiles get their pictures from threads of their own, which
  // frames that are not drawn easily outrun: frames until every tile of the
  // list shows its picture; false after 30 s of them.
  bool framesUntilPicturesIn(EpisodeContainer& list) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto shown = [&] {
      const std::vector<VideoElement*> tiles = list.tiles();
      return std::all_of(tiles.begin(), tiles.end(), [](VideoElement* t) { return t->hasImage(); });
    };
    while (!shown()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      game->frames(1);
      std::this_thread::yield();
    }
    return true;
  }

  // The menu's view after a change, once its transition is over.
  void showMenuView(int viewID) {
    menu().showView(viewID);
    game->frames(40);
  }

  // The screen a button leads to, kept once its transition is over.
  void pressThenShoot(int buttonID, const std::string& name, int wait = 40) {
    menu().onButtonPressed(buttonID);
    framesThenShoot(wait, name);
  }

  void keepAndCheck() {
    const std::filesystem::path folder = generatedFolder("screen-tour") / device();
    std::filesystem::create_directories(folder);
    for (const Shot& shot : shots) {
      writePng((folder / (shot.name + ".png")).string(), shot.image);
      EXPECT_EQ(verdict(shot), "") << shot.name << " (" << (folder / shot.name).string() << ".png)";
    }
    writePng((folder.parent_path() / (std::string(device()) + ".png")).string(),
             contactSheet(shots));
  }

  std::vector<std::unique_ptr<TempDir>> firstRuns;  // a data folder per run
  std::vector<Shot> shots;
};

TEST_P(ScreenTourTest, EveryKeyScreenFillsTheScreenWithItsArt) {
  {
    // A country that asks the age: the question over the main menu.
    ScopedEnv region("LC_ALL", "en_US.UTF-8");
    ASSERT_NO_FATAL_FAILURE(start(true));
    for (int i = 0; i < 400 && menu().roll == nullptr; ++i) game->frames(1);
    framesThenShoot(30, "first-run-age-question");
  }
  {
    // A country that does not: the intro plays at once.
    ScopedEnv region("LC_ALL", "en_GB.UTF-8");
    ASSERT_NO_FATAL_FAILURE(start(true));
    framesThenShoot(240, "first-run-intro", true);
  }
  {
    ScopedEnv region("LC_ALL", "en_GB.UTF-8");
    ASSERT_NO_FATAL_FAILURE(start(false));
    framesThenShoot(240, "main-menu");
    pressThenShoot(MENU_BUTTON_OPTIONS, "options");
    showMenuView(MENU_VIEW_MAIN);
    pressThenShoot(MENU_BUTTON_PLAY, "season-select", 60);
    pressThenShoot(MENU_BUTTON_SEASON, "box-list", 60);
    pressThenShoot(MENU_BUTTON_BOX, "level-select", 60);
    pressThenShoot(MENU_BUTTON_SUPERPOWERS, "booster-shop");
    menu().closePopup();
    showMenuView(MENU_VIEW_MAIN);
    pressThenShoot(MENU_BUTTON_DRAWINGS, "drawings");
    showMenuView(MENU_VIEW_MAIN);
    menu().onButtonPressed(MENU_BUTTON_CARTOONS);
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GALLERY));
    auto* gallery = dynamic_cast<GalleryController*>(game->root().getChild(ROOT_CHILD_GALLERY));
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(framesUntilPicturesIn(*gallery->whatsNewContainer));
    framesThenShoot(40, "gallery-new");
    gallery->setActiveContainer(gallery->collectionsContainer);
    EXPECT_TRUE(framesUntilPicturesIn(*gallery->collectionsContainer));
    framesThenShoot(40, "gallery-collections");
  }
  {
    ASSERT_NO_FATAL_FAILURE(startLevel());
    framesThenShoot(90, "level");
    auto* level = dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME));
    ASSERT_NE(level, nullptr);
    level->setPaused(true);
    framesThenShoot(20, "pause");
    level->setPaused(false);
    GameScene* scene = level->scene();
    scene->starsCollected = 3;
    scene->starBonus = 3000;
    scene->timeBonus = 1000;
    scene->score = 4000;
    level->gameWon();
    framesThenShoot(240, "result-panel");
  }
  keepAndCheck();
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenTourTest,
                         ::testing::Values("phone", "retina", "tall", "tablet", "retina-tablet"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
