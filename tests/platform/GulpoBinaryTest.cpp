// Runs the built program as a user would. The build passes the program's
// path as GULPO_BINARY; without it these tests are skipped.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/PngWriter.h"

namespace {

#ifdef GULPO_BINARY
const std::string kBinary = GULPO_BINARY;
#else
const std::string kBinary;
#endif

struct Result {
  int exitCode = -1;
  std::string errors;  // what it wrote to standard error
};

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "gulpo-" + std::to_string(getpid()) + "-" + name;
}

// Runs gulpo with `env` applied by env(1) to this environment, keeping its
// data folder out of the user's.
Result runGulpo(const std::string& env, const std::string& args) {
  const std::string errorsPath = tempPath("stderr.txt");
  const std::string dataDir = tempPath("data");
  const std::string command = "env " + env + " GULPO_DATA_DIR='" + dataDir + "' '" + kBinary +
                              "' " + args + " >/dev/null 2>'" + errorsPath + "'";
  const int status = std::system(command.c_str());
  std::ifstream file(errorsPath);
  std::stringstream errors;
  errors << file.rdbuf();
  std::remove(errorsPath.c_str());
  std::filesystem::remove_all(dataDir);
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

// The start screen: dark teal with a warm yellow square a quarter of the
// screen's width wide in its centre (both colours exact in RGB565).
TEST_F(GulpoBinary, ScreenshotShowsTheStartViewAtTheDeviceSize) {
  const struct {
    const char* device;
    int width;
    int height;
  } cases[] = {{"phone", 320, 480}, {"tall", 640, 1136}, {"retina-tablet", 1536, 2048}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const std::string shot = tempPath(std::string(c.device) + ".png");
    const Result result =
        runGulpo("SDL_VIDEODRIVER=offscreen", "--device " + std::string(c.device) +
                                                  " --frames 3 --fixed-step --screenshot " + shot);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    const std::optional<RgbaImage> image = readPng(shot);
    std::remove(shot.c_str());
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, c.width);
    ASSERT_EQ(image->height, c.height);
    const int side = c.width / 4;
    const int left = (c.width - side) / 2;
    const int top = (c.height - side) / 2;
    const struct {
      int x;
      int y;
      std::uint8_t rgb[3];
    } probes[] = {
        {2, 2, {0x10, 0x59, 0x5a}},
        {c.width - 3, c.height - 3, {0x10, 0x59, 0x5a}},
        {left - 2, c.height / 2, {0x10, 0x59, 0x5a}},
        {left + 2, top + 2, {0xe7, 0xa2, 0x42}},
        {left + side - 3, top + side - 3, {0xe7, 0xa2, 0x42}},
    };
    for (const auto& p : probes) {
      const std::uint8_t* pixel = image->at(p.x, p.y);
      EXPECT_EQ(pixel[0], p.rgb[0]) << p.x << "," << p.y;
      EXPECT_EQ(pixel[1], p.rgb[1]) << p.x << "," << p.y;
      EXPECT_EQ(pixel[2], p.rgb[2]) << p.x << "," << p.y;
    }
  }
}

TEST_F(GulpoBinary, WithoutADisplaySaysHowToRunHeadlessInOneLine) {
  // An empty runtime folder: no Wayland socket can be found there either.
  char runtime[] = "/tmp/gulpo-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  const Result result = runGulpo(
      "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + std::string(runtime),
      "--frames 1");
  rmdir(runtime);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.errors,
            "gulpo: no display to open a window on; to run without one, set "
            "SDL_VIDEODRIVER=offscreen\n");
}

TEST_F(GulpoBinary, BadOptionsExitWithTwoAndSayWhy) {
  const Result result = runGulpo("SDL_VIDEODRIVER=offscreen", "--frames zero");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.errors.find("--frames needs a whole number"), std::string::npos)
      << result.errors;
}

}  // namespace
