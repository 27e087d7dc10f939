// Runs the built program as a user would. The build passes the program's
// path as GULPO_BINARY; without it these tests are skipped.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DataFolderLock.h"
#include "platform/PngWriter.h"
#include "support/MeanColour.h"
#include "support/TempDir.h"

namespace {

#ifdef GULPO_BINARY
const std::string kBinary = GULPO_BINARY;
#else
const std::string kBinary;
#endif
#ifdef GULPO_RUN_SCRIPT
const std::string kRunScript = GULPO_RUN_SCRIPT;
#else
const std::string kRunScript;
#endif

struct Result {
  int exitCode = -1;
  std::string errors;  // what it wrote to standard error
};

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "gulpo-" + std::to_string(getpid()) + "-" + name;
}

// Runs gulpo with `env` applied by env(1) to this environment, keeping its
// data folder out of the user's: in `dataDir` when given (left for the test
// to look at), else in a temporary folder removed afterwards.
Result runGulpo(const std::string& env, const std::string& args, const std::string& dataDir = "") {
  const std::string errorsPath = tempPath("stderr.txt");
  const std::string data = dataDir.empty() ? tempPath("data") : dataDir;
  const std::string command = "env " + env + " GULPO_DATA_DIR='" + data + "' '" + kBinary + "' " +
                              args + " >/dev/null 2>'" + errorsPath + "'";
  const int status = std::system(command.c_str());
  std::ifstream file(errorsPath);
  std::stringstream errors;
  errors << file.rdbuf();
  std::remove(errorsPath.c_str());
  if (dataDir.empty()) std::filesystem::remove_all(data);
  return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors.str()};
}

class GulpoBinary : public ::testing::Test {
protected:
  void SetUp() override {
    if (kBinary.empty()) {
      GTEST_SKIP() << "built without GULPO_BINARY, the path of the gulpo program";
    }
  }
};

// What a run of `frames` frames shows last, or none when it failed.
std::optional<RgbaImage> screenshotAfter(const std::string& device, int frames) {
  const std::string shot = tempPath(device + "-" + std::to_string(frames) + ".png");
  const Result result = runGulpo("SDL_VIDEODRIVER=offscreen",
                                 "--device " + device + " --frames " + std::to_string(frames) +
                                     " --fixed-step --screenshot " + shot);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  std::optional<RgbaImage> image = readPng(shot);
  std::remove(shot.c_str());
  return image;
}

// True when each channel is within the rounding of RGB565.
bool nearColour(const std::uint8_t* pixel, const std::uint8_t (&rgb)[3]) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(pixel[i] - rgb[i]) > 8) return false;
  }
  return true;
}

// The first frame shows the start-up picture: the sky and the creature in
// the middle of the screen (below its eyes, above its mouth).
TEST_F(GulpoBinary, TheFirstFrameShowsTheStartUpPicture) {
  const struct {
    const char* device;
    int creatureX;
    int creatureY;
  } cases[] = {{"phone", 160, 294}, {"tall", 320, 676}};
  // The top of the sky and the creature's belly in the launch picture.
  const std::uint8_t sky[3] = {198, 239, 255};
  const std::uint8_t creature[3] = {132, 211, 99};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const std::optional<RgbaImage> image = screenshotAfter(c.device, 1);
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(nearColour(meanColour(*image, 4, 4).data(), sky));
    EXPECT_TRUE(nearColour(meanColour(*image, image->width - 5, 4).data(), sky));
    EXPECT_TRUE(nearColour(meanColour(*image, c.creatureX, c.creatureY).data(), creature));
  }
}

// Once the start-up resources are loaded and the fade is over, the main
// menu shows at the device's size: its wallpaper and buttons, no longer the
// start-up picture.
TEST_F(GulpoBinary, TheStartUpScreenGivesWayToTheMainMenuAtTheDeviceSize) {
  const struct {
    const char* device;
    int width;
    int height;
  } cases[] = {{"phone", 320, 480}, {"tall", 640, 1136}, {"retina-tablet", 1536, 2048}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const std::optional<RgbaImage> startUp = screenshotAfter(c.device, 1);
    const std::optional<RgbaImage> image = screenshotAfter(c.device, 90);
    ASSERT_TRUE(startUp.has_value() && image.has_value());
    ASSERT_EQ(image->width, c.width);
    ASSERT_EQ(image->height, c.height);
    int samples = 0;
    int unchanged = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < c.height; y += 8) {
      for (int x = 0; x < c.width; x += 8) {
        const std::uint8_t* pixel = image->at(x, y);
        const std::uint8_t* before = startUp->at(x, y);
        ++samples;
        unchanged += nearColour(pixel, {before[0], before[1], before[2]}) ? 1 : 0;
        colours.insert(pixel[0] << 16 | pixel[1] << 8 | pixel[2]);
      }
    }
    EXPECT_LT(unchanged, samples / 4) << "the start-up picture is gone";
    EXPECT_GT(colours.size(), 8u) << "a drawn menu, not a plain screen";
  }
}

// Pixels of the square of half-side `reach` round (x, y) that pass `test`.
template <class Test>
int pixelsAround(const RgbaImage& image, int x, int y, int reach, Test test) {
  int count = 0;
  for (int py = y - reach; py <= y + reach; ++py) {
    for (int px = x - reach; px <= x + reach; ++px) {
      count += test(image.at(px, py)) ? 1 : 0;
    }
  }
  return count;
}

// The first level opened from the command line on the retina phone: the
// file's rope, candy, stars and creature where the file puts them, on the
// box's background.
TEST_F(GulpoBinary, ALevelOpenedFromTheCommandLineShowsItsObjectsWhereTheFilePutsThem) {
  const std::string shot = tempPath("level.png");
  const Result result = runGulpo("SDL_VIDEODRIVER=offscreen",
                                 "--level 1 1 --fixed-step --frames 90 --screenshot " + shot);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::optional<RgbaImage> image = readPng(shot);
  std::remove(shot.c_str());
  ASSERT_TRUE(image.has_value());
  // Box 1's lining: ruled paper, between its lines.
  const std::uint8_t background[3] = {0xff, 0xfb, 0xef};
  EXPECT_TRUE(nearColour(meanColour(*image, 100, 300).data(), background));
  EXPECT_TRUE(nearColour(meanColour(*image, 540, 300).data(), background));
  auto yellow = [](const std::uint8_t* p) { return p[0] > 230 && p[1] > 200 && p[2] < 170; };
  auto pink = [](const std::uint8_t* p) {
    return p[0] > 200 && p[1] > 60 && p[1] < 200 && p[2] > 90 && p[2] < 220;
  };
  auto brown = [](const std::uint8_t* p) { return p[0] < 140 && p[1] < 100 && p[2] < 70; };
  auto green = [](const std::uint8_t* p) { return p[1] > 160 && p[0] < 160 && p[2] < 120; };
  // The candy hangs at rest under the hook at (225, 64), on the rope the
  // tutorial's finger sweeps across.
  EXPECT_GT(pixelsAround(*image, 449, 297, 30, pink), 400);
  EXPECT_GT(pixelsAround(*image, 449, 160, 3, brown), 10);
  EXPECT_GT(pixelsAround(*image, 449, 230, 3, brown), 10);
  // Stars below it, in the candy's fall; none between the candy and the first.
  for (int y : {428, 550, 660}) EXPECT_GT(pixelsAround(*image, 449, y, 25, yellow), 300) << y;
  EXPECT_EQ(pixelsAround(*image, 449, 360, 8, yellow), 0);
  // The creature at the bottom, under the stars.
  EXPECT_GT(pixelsAround(*image, 449, 850, 30, green), 200);
  // The heads-up display: the orange restart and pause buttons at the top
  // right, the row of three empty stars in the middle.
  auto orange = [](const std::uint8_t* p) {
    return p[0] > 220 && p[1] > 100 && p[1] < 200 && p[2] < 100;
  };
  EXPECT_GT(pixelsAround(*image, 590, 48, 18, orange), 150);
  EXPECT_GT(pixelsAround(*image, 506, 48, 18, orange), 150);
  const std::uint8_t emptyStar[3] = {0x9c, 0x65, 0x42};
  for (int x : {280, 345, 410})
    EXPECT_TRUE(nearColour(meanColour(*image, x, 45).data(), emptyStar)) << x;
}

// A lesson's rings, opened from the command line on the retina phone, are
// still drawn two seconds after the level's box has opened (about a second
// in), and gone once their time is over: the player sees them after the
// level has slid in, not only while it does.
TEST_F(GulpoBinary, ALessonsRingsAreSeenTwoSecondsAfterItsBoxHasOpened) {
  // Where the lesson's file puts its rings (in English), on the retina phone.
  std::ifstream file(std::string(GULPO_LEVELS) + "/3_1.xml");
  std::stringstream text;
  text << file.rdbuf();
  const std::string level = text.str();
  const size_t rings = level.find("<tutorial04 ");
  ASSERT_NE(rings, std::string::npos);
  const auto number = [&](const char* name) {
    const size_t at = level.find(std::string(" ") + name + "=\"", rings);
    return 2 * std::atoi(level.c_str() + at + std::string(name).size() + 3);
  };
  const int x = number("x");
  const int y = number("y");
  const auto shot = [](int frames) {
    const std::string path = tempPath("rings-" + std::to_string(frames) + ".png");
    const Result result =
        runGulpo("SDL_VIDEODRIVER=offscreen", "--level 3 1 --fixed-step --frames " +
                                                  std::to_string(frames) + " --screenshot " + path);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    std::optional<RgbaImage> image = readPng(path);
    std::remove(path.c_str());
    return image;
  };
  // The box has opened by frame 60; two seconds (125 frames) later, and
  // after the rings have faded (1 s in, 5.2 s held, 0.5 s out).
  const std::optional<RgbaImage> seen = shot(60 + 125 + 5);
  const std::optional<RgbaImage> gone = shot(60 + 440);
  ASSERT_TRUE(seen.has_value() && gone.has_value());
  int changed = 0;
  for (int py = y - 24; py <= y + 24; ++py) {
    for (int px = x - 24; px <= x + 24; ++px) {
      const std::uint8_t* a = seen->at(px, py);
      const std::uint8_t* b = gone->at(px, py);
      changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
    }
  }
  EXPECT_GT(changed, 150) << "the rings at " << x << "," << y << " are not drawn";
}

// A mouse swipe across the rope (after the first start's 3 s age-gate wait,
// during which new touches are not taken) cuts it: the candy has left its
// swing under the hook and the rope below the cut is gone. The frames count
// from the start, so they follow the start-up's length: they keep the
// moment, 40 frames after the cut, at which the rope's upper end hangs
// under the tutorial's hand.
TEST_F(GulpoBinary, ASwipeAcrossTheRopeOfLevelOneCutsItAndTheCandyFalls) {
  const std::string shot = tempPath("swipe.png");
  const Result result = runGulpo(
      "SDL_VIDEODRIVER=offscreen",
      "--level 1 1 --fixed-step --frames 238 --swipe 198 340 200 480 200 --screenshot " + shot);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::optional<RgbaImage> image = readPng(shot);
  std::remove(shot.c_str());
  ASSERT_TRUE(image.has_value());
  auto pink = [](const std::uint8_t* p) {
    return p[0] > 200 && p[1] > 60 && p[1] < 200 && p[2] > 90 && p[2] < 220;
  };
  auto brown = [](const std::uint8_t* p) { return p[0] < 140 && p[1] < 100 && p[2] < 70; };
  // Uncut, the rope would cross the row at y 200 and the candy would hang
  // at (449, 297).
  EXPECT_LT(pixelsAround(*image, 449, 297, 30, pink), 40);
  for (int x = 300; x <= 520; x += 6) EXPECT_EQ(pixelsAround(*image, x, 200, 3, brown), 0) << x;
}

// A tap on the pause button (a swipe that does not move, on the button at
// the top right) holds the level under the pause menu: the sign with its
// round pause badge and its green buttons over the darkened level.
TEST_F(GulpoBinary, ATapOnThePauseButtonShowsThePauseMenu) {
  const std::string shot = tempPath("pause.png");
  const Result result = runGulpo(
      "SDL_VIDEODRIVER=offscreen",
      "--level 1 1 --fixed-step --frames 240 --swipe 200 590 50 590 50 --screenshot " + shot);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::optional<RgbaImage> image = readPng(shot);
  std::remove(shot.c_str());
  ASSERT_TRUE(image.has_value());
  auto green = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 170 && p[2] < 120; };
  auto orange = [](const std::uint8_t* p) {
    return p[0] > 220 && p[1] > 120 && p[1] < 210 && p[2] < 130;
  };
  // The sign's card below the buttons, the badge and the continue button.
  const std::uint8_t card[3] = {0xf3, 0xd6, 0xa4};  // the palette's light card
  EXPECT_TRUE(nearColour(meanColour(*image, 320, 700).data(), card));
  EXPECT_GT(pixelsAround(*image, 320, 160, 20, orange), 400);
  EXPECT_GT(pixelsAround(*image, 150, 340, 20, green), 800);
  // Under the sign the paper is shaded: grey, not white.
  const std::uint8_t* paper = image->at(100, 920);
  EXPECT_LT(paper[0], 200);
  EXPECT_GT(paper[0], 80);
}

// ... and writes nothing: the data folder is not even made.
TEST_F(GulpoBinary, WithoutADisplaySaysHowToRunHeadlessInOneLine) {
  // An empty runtime folder: no Wayland socket can be found there either.
  TempDir runtime;
  const Result result =
      runGulpo("-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + runtime.path(),
               "--frames 1", runtime.file("data"));
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.errors,
            "gulpo: no display to open a window on; to run without one, set "
            "SDL_VIDEODRIVER=offscreen\n");
  EXPECT_FALSE(std::filesystem::exists(runtime.file("data")));
}

// A screenshot that cannot be written, resources or a data folder the game
// cannot use stop the run before its frames with one line and exit status 1;
// saved preferences that cannot be read stay untouched.
TEST_F(GulpoBinary, StartUpProblemsStopTheRunWithOneLine) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("empty"));
  ASSERT_TRUE(AtomicFile::write(dir.file("file"), "x", 0600));
  const std::string unreadable = dir.file("unreadable");
  std::filesystem::create_directory(unreadable);
  std::filesystem::create_symlink("preferences.plist", unreadable + "/preferences.plist");
  std::string error;
  const std::unique_ptr<DataFolderLock> held = DataFolderLock::acquire(dir.file("held"), error);
  ASSERT_TRUE(held) << error;
  const struct {
    std::string args;
    std::string line;
  } cases[] = {
      {"--screenshot " + dir.file("missing/shot.png"),
       "cannot write the screenshot " + dir.file("missing/shot.png") + ": there is no folder " +
           dir.file("missing")},
      {"--resources " + dir.file("empty"),
       "the resource folder " + dir.file("empty") + " is empty (see --resources)"},
      {"--resources " + dir.file("missing"),
       "the resource folder " + dir.file("missing") + " does not exist (see --resources)"},
      {"--data-dir " + dir.file("file"),
       "the data folder " + dir.file("file") + " is not a folder"},
      {"--data-dir " + dir.file("held"),
       "the data folder " + dir.file("held") + " is in use by another gulpo"},
      {"--data-dir " + unreadable,
       "the preferences cannot be read (cannot open " + unreadable +
           "/preferences.plist: Too many levels of symbolic links); stopping without saving "
           "anything"},
  };
  for (const auto& c : cases) {
    const Result result = runGulpo("SDL_VIDEODRIVER=offscreen", c.args + " --frames 1");
    EXPECT_EQ(result.exitCode, 1) << c.args;
    EXPECT_EQ(result.errors, "gulpo: " + c.line + "\n");
  }
  EXPECT_TRUE(std::filesystem::is_symlink(unreadable + "/preferences.plist"));
}

// Without a sound card (here: ALSA without any configuration) the game runs
// silently and says so in one line, without the sound libraries' errors.
TEST_F(GulpoBinary, WithoutSoundSaysSoundIsOffInOneLine) {
  TempDir alsa;
  ASSERT_TRUE(AtomicFile::write(alsa.file("asound.conf"), "", 0600));
  const Result result = runGulpo(
      "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=" + alsa.file("asound.conf"),
      "--frames 2 --fixed-step");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "gulpo: info: no sound device could be opened; sound is off\n");
}

// ./run.sh starts the game in the caller's folder: relative paths are the
// caller's. (Only where run.sh builds this very program.)
TEST_F(GulpoBinary, RunScriptKeepsTheCallersFolder) {
  std::error_code error;
  const std::filesystem::path built =
      std::filesystem::path(kRunScript).parent_path() / "build/gulpo";
  if (kRunScript.empty() || !std::filesystem::equivalent(built, kBinary, error)) {
    GTEST_SKIP() << "run.sh builds another copy of the program";
  }
  TempDir caller;
  const std::string command = "cd '" + caller.path() + "' && env SDL_VIDEODRIVER=offscreen '" +
                              kRunScript +
                              "' --frames 1 --fixed-step --screenshot shot.png --data-dir data "
                              ">/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(caller.file("shot.png")));
  EXPECT_TRUE(std::filesystem::is_directory(caller.file("data")));
}

// The tests' sample files are not shipped beside the game.
TEST_F(GulpoBinary, TheResourcesBesideTheGameHoldNoTestSamples) {
  const std::filesystem::path resources =
      std::filesystem::path(kBinary).parent_path() / "resources";
  ASSERT_TRUE(std::filesystem::is_directory(resources));
  for (const auto& entry : std::filesystem::directory_iterator(resources)) {
    EXPECT_NE(entry.path().filename().string().rfind("sample_", 0), 0u) << entry.path();
  }
}

TEST_F(GulpoBinary, BadOptionsExitWithTwoAndSayWhy) {
  const Result result = runGulpo("SDL_VIDEODRIVER=offscreen", "--frames zero");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.errors.find("--frames needs a whole number"), std::string::npos)
      << result.errors;
}

}  // namespace
