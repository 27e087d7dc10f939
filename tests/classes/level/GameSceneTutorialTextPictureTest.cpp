// A teaching level's words on a night box (dark wood, lit by a bulb): they
// are not there before their tutorial step, and once shown their letters
// stand out from what lies right around them on every device. With
// GULPO_SCREENSHOTS naming a folder the pictures are kept there as
// "tutorial-text-DEVICE.png".

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "classes/level/TutorialText.h"
#include "platform/PngWriter.h"
#include "platform/RgbaImage.h"

namespace {

constexpr int kLanternBox = 13;  // the night box with lanterns

// The level's words wait for the lantern's step (3), away from the bulb.
std::string nightLevel(bool withWords) {
  const std::string words =
      withWords ? "<tutorialText x='30' y='260' special='3' width='260' locale='en' "
                  "text='Tap a lantern: the candy comes out of it.'/>"
                : "";
  return levelText(words +
                       "<candy x='200' y='90'/><grab x='200' y='30' length='60' radius='-1'/>"
                       "<lantern x='80' y='120'/>"
                       "<lightBulb x='260' y='180' bulbNumber='first' litRadius='60'/>"
                       "<target x='160' y='430'/>",
                   "<map width='320' height='480'/>"
                   "<gameDesign special='3' zoviPhysicsSpeed='1' nightLevel='true'/>");
}

// Relative luminance (0 black to 1 white) of a pixel.
double luminance(const std::uint8_t* p) {
  const auto linear = [](std::uint8_t c) { return std::pow(c / 255.0, 2.2); };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The contrast ratio of two luminances (1: none, 21: black on white).
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A part of the picture, in pixels.
struct Area {
  int left, top, right, bottom;
};

// Where the words stand on the screen, with a margin round them.
Area wordsArea(const TutorialText& words, Vector offset, int margin) {
  return Area{static_cast<int>(offset.x + words.x) - margin,
              static_cast<int>(offset.y + words.y) - margin,
              static_cast<int>(offset.x + words.x + words.width) + margin,
              static_cast<int>(offset.y + words.y + words.height) + margin};
}

// The largest difference of a colour channel between the two pictures there.
int largestDifference(const RgbaImage& a, const RgbaImage& b, Area area) {
  int largest = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      for (int c = 0; c < 3; ++c)
        largest = std::max(largest, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
    }
  }
  return largest;
}

// The median contrast of the words' letter pixels (the dark cores of what the
// words changed) with the lightest pixel within `reach` of each: how well a
// letter stands out from what lies right around it. 0 without letters.
double letterContrast(const RgbaImage& words, const RgbaImage& plain, Area area, int reach) {
  std::vector<double> contrasts;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const double letter = luminance(words.at(x, y));
      if (letter > 0.03 || std::abs(letter - luminance(plain.at(x, y))) < 0.02) continue;
      double around = 0;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          around = std::max(around, luminance(words.at(x + dx, y + dy)));
        }
      }
      contrasts.push_back(contrast(letter, around));
    }
  }
  if (contrasts.empty()) return 0;
  std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
  return contrasts[contrasts.size() / 2];
}

class GameSceneTutorialTextPictureTest : public GameSceneTest,
                                         public testing::WithParamInterface<const char*> {};

TEST_P(GameSceneTutorialTextPictureTest, TheWordsHideUntilTheirStepThenReadOnTheNightBox) {
  launchScene(GetParam(), kLanternBox);
  build(nightLevel(false));
  runFor(0.5f);
  const RgbaImage plain = drawn([&] { scene->draw(); });
  Lantern::removeAllLanterns();
  build(nightLevel(true));
  runFor(0.5f);
  const RgbaImage waiting = drawn([&] { scene->draw(); });
  auto* words = at<TutorialText>(scene->tutorials, 0);
  ASSERT_NE(words, nullptr);
  const int reach = 2 * deviceScale();
  const Area area = wordsArea(*words, scene->sceneOffset(), 2 * reach);
  EXPECT_LE(largestDifference(waiting, plain, area), 2) << "the words show before their step";

  words->playTimeline(0);  // the lantern's step
  runFor(1.5f);
  const RgbaImage shown = drawn([&] { scene->draw(); });
  if (const char* folder = std::getenv("GULPO_SCREENSHOTS"); folder != nullptr && *folder) {
    writePng(std::string(folder) + "/tutorial-text-" + GetParam() + ".png", shown);
  }
  // The usual least contrast of readable text.
  EXPECT_GE(letterContrast(shown, plain, area, reach), 4.5);
}

// Shown and standing still, the words are laid from a picture kept of them,
// made once, which shows what drawing their letters and halo shows; moved,
// they are drawn as they are for a frame, then kept again where they stand.
TEST_F(GameSceneTest, StillWordsAreLaidFromAKeptPictureThatShowsWhatDrawingThemShows) {
  launchScene("retina", kLanternBox);
  build(nightLevel(true));
  auto* words = at<TutorialText>(scene->tutorials, 0);
  ASSERT_NE(words, nullptr);
  words->playTimeline(0);
  runFor(1.5f);
  const RgbaImage drawnAsTheyAre = drawn([&] { scene->draw(); });
  EXPECT_EQ(words->keptDrawings(), 0) << "first seen there: drawn as they are";
  const RgbaImage laid = drawn([&] { scene->draw(); });
  const RgbaImage laidAgain = drawn([&] { scene->draw(); });
  EXPECT_EQ(words->keptDrawings(), 1);
  const Area area = wordsArea(*words, scene->sceneOffset(), 4 * deviceScale());
  // Each of the nine drawings rounds to 8 bits; the picture, once.
  EXPECT_LE(largestDifference(laid, drawnAsTheyAre, area), 3);
  EXPECT_EQ(largestDifference(laidAgain, laid, area), 0);

  words->x += 20;
  const RgbaImage moved = drawn([&] { scene->draw(); });
  EXPECT_EQ(words->keptDrawings(), 1) << "moving: drawn as they are";
  EXPECT_GT(largestDifference(moved, laid, area), 100) << "drawn where they now stand";
  const RgbaImage keptAgain = drawn([&] { scene->draw(); });
  EXPECT_EQ(words->keptDrawings(), 2);
  EXPECT_LE(largestDifference(keptAgain, moved, area), 3);
}

INSTANTIATE_TEST_SUITE_P(Devices, GameSceneTutorialTextPictureTest,
                         testing::Values("retina", "retina-tablet"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

}  // namespace
