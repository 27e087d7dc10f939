// The shipped set as a whole, from its level files and records: a curve that
// rises within each box and from box to box (its median), the last box the hardest;
// teaching levels that forgive; few levels solved by one action and none
// after box 3; every earlier box's objects coming back in later boxes and
// all of them in the last; the teaching levels' signs, words and tutorial
// steps; no level a mirror image of another of its box; and star gates that
// every device passes with stars to spare; every box made by the level tool
// from its recipe.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "BoxGenerator.h"
#include "BoxOrder.h"
#include "BoxRules.h"
#include "DeviceCheck.h"
#include "FileText.h"
#include "SolutionFile.h"
#include "TutorialTexts.h"
#include "classes/menu/BoxStarGate.h"
#include "classes/progress/KVBPreferences.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBoxes = LayoutProposer::kLastBox;
constexpr int kLevels = 25;

const fs::path kFolder = LEVELTOOL_LEVELS;

std::string levelText(int box, int level) {
  return readFile(kFolder / (std::to_string(box) + "_" + std::to_string(level) + ".xml"));
}

std::map<int, LevelMetrics> metricsOf(int box) {
  return BoxOrder::readMetrics(readFile(kFolder / "solutions" / SolutionFile::metricsName(box)));
}

// The keep rules the box was made by, as its recipe says (0 without one).
int rulesOf(int box) {
  const std::optional<SolutionFile::Recipe> recipe =
      SolutionFile::readRecipe(readFile(kFolder / "solutions" / SolutionFile::recipeName(box)));
  return recipe ? recipe->rules : 0;
}

float median(std::vector<float> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A recipe reads and writes back as it is: `generate B` writes the recipe it
// made the box from.
TEST(ShippedSetTest, EveryBoxIsMadeByTheToolFromItsRecipe) {
  for (int box = 1; box <= kBoxes; ++box) {
    const fs::path path = kFolder / "solutions" / SolutionFile::recipeName(box);
    const std::string text = readFile(path);
    const std::optional<SolutionFile::Recipe> recipe = SolutionFile::readRecipe(text);
    ASSERT_TRUE(recipe.has_value()) << path;
    EXPECT_EQ(SolutionFile::recipeText(box, *recipe), text) << path;
  }
}

TEST(ShippedSetTest, DifficultyRisesWithinEachBoxAndFromBoxToBoxTheLastTheHardest) {
  std::vector<float> medians;
  std::vector<int> rules;  // the keep rules each box was made by
  for (int box = 1; box <= kBoxes; ++box) {
    SCOPED_TRACE("box " + std::to_string(box));
    const std::map<int, LevelMetrics> metrics = metricsOf(box);
    ASSERT_EQ(metrics.size(), static_cast<size_t>(kLevels));
    std::vector<float> difficulties;
    for (const auto& [level, m] : metrics) difficulties.push_back(m.difficulty());
    const int teaching = BoxRules::teachingLevels(box);
    EXPECT_TRUE(std::is_sorted(difficulties.begin() + teaching, difficulties.end()))
        << "the puzzles rise; the last five are the hardest";
    // A box made by rules whose boxes come from their seeds forgives as they
    // ask; an older box is made again in turn.
    for (int level = 1; rulesOf(box) >= BoxRules::kSeedRules && level <= teaching; ++level) {
      EXPECT_GE(metrics.at(level).window, BoxRules::kTeachingWindow) << "teaching level " << level;
    }
    medians.push_back(median(difficulties));
    rules.push_back(rulesOf(box));
    // Each box's median difficulty above the box before's, made by the same
    // rules: the rules of now make harder puzzles (the drop wins none), and
    // while the boxes are made again one by one a remade box may stand above
    // the older box after it.
    if (medians.size() > 1 && rules.back() == rules[rules.size() - 2]) {
      EXPECT_GT(medians.back(), medians[medians.size() - 2]);
    }
  }
}

TEST(ShippedSetTest, FewLevelsAreSolvedByOneActionAndNonePastTheThirdBox) {
  int single = 0;
  for (int box = 1; box <= kBoxes; ++box) {
    for (const auto& [level, m] : metricsOf(box)) {
      if (m.length != 1) continue;
      ++single;
      EXPECT_LT(box, BoxRules::kTwoActionsFrom) << box << "_" << level;
    }
  }
  EXPECT_LE(single, kBoxes * kLevels / 10);
}

TEST(ShippedSetTest, EveryEarlierBoxComesBackAndTheLastBoxShowsThemAll) {
  std::vector<std::set<int>> shown(kBoxes + 1);
  std::set<std::string> lastBoxKinds;
  for (int box = 1; box <= kBoxes; ++box) {
    int mixed = 0;
    for (int level = 1; level <= kLevels; ++level) {
      const std::string text = levelText(box, level);
      std::set<int> boxes = BoxGenerator::boxesOf(text);
      shown[static_cast<size_t>(box)].insert(boxes.begin(), boxes.end());
      std::erase_if(boxes, [box](int earlier) { return earlier >= box; });
      mixed += boxes.empty() ? 0 : 1;
      if (box != kBoxes) continue;
      for (const char* kind : {"<candyL", "<electro"}) {
        if (text.find(kind) != std::string::npos) lastBoxKinds.insert(kind);
      }
    }
    if (box >= BoxRules::kMixedFrom) {
      EXPECT_GE(mixed, BoxRules::kMixedLevels) << "box " << box << " brings back earlier objects";
    }
  }
  for (int earlier = 2; earlier < kBoxes; ++earlier) {
    for (int box = earlier + 1; box < kBoxes; ++box) {
      const bool back = shown[static_cast<size_t>(box)].count(earlier) > 0 ||
                        shown[static_cast<size_t>(box) + 1].count(earlier) > 0;
      EXPECT_TRUE(back) << "box " << earlier << "'s objects in box " << box << " or the next";
    }
    EXPECT_EQ(shown[kBoxes].count(earlier), 1u) << "box " << earlier << "'s objects in box 17";
  }
  EXPECT_EQ(lastBoxKinds.count("<candyL"), 1u) << "candy halves in box 17";
  EXPECT_EQ(lastBoxKinds.count("<electro"), 1u) << "electric bars in box 17";
}

// The pieces of the level mirrored across the map's middle.
std::multiset<std::pair<std::string, std::pair<int, int>>> mirrored(const LevelLayout& layout,
                                                                    bool mirror) {
  std::multiset<std::pair<std::string, std::pair<int, int>>> pieces;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (piece.name.rfind("tutorial", 0) == 0 || piece.name.rfind("hidden", 0) == 0) continue;
    pieces.insert({piece.name, {mirror ? layout.mapWidth - piece.x : piece.x, piece.y}});
  }
  return pieces;
}

TEST(ShippedSetTest, NoLevelIsTheMirrorImageOfAnotherOfItsBox) {
  for (int box = 1; box <= kBoxes; ++box) {
    std::vector<LevelLayout> layouts;
    for (int level = 1; level <= kLevels; ++level) {
      layouts.push_back(LevelLayout::parse(levelText(box, level)).value_or(LevelLayout{}));
    }
    for (size_t a = 0; a < layouts.size(); ++a) {
      for (size_t b = a + 1; b < layouts.size(); ++b) {
        EXPECT_NE(mirrored(layouts[a], true), mirrored(layouts[b], false))
            << box << "_" << a + 1 << " and " << box << "_" << b + 1;
      }
    }
  }
}

// The tutorial elements of a level's text: name and "special", in the
// English copy, and the languages of each.
struct Tutorials {
  std::map<std::string, std::string> special;
  std::map<std::string, std::set<std::string>> languages;
  std::set<std::string> texts;
  int step = 0;
};

Tutorials tutorialsOf(int box, int level) {
  Tutorials found;
  const std::optional<LevelLayout> layout = LevelLayout::parse(levelText(box, level));
  if (!layout) return found;
  found.step = layout->special;
  for (const LevelLayout::Piece& piece : layout->pieces) {
    if (piece.name.rfind("tutorial", 0) != 0) continue;
    found.languages[piece.name].insert(piece.attribute("locale"));
    if (piece.attribute("locale") != "en") continue;
    found.special[piece.name] = piece.attribute("special");
    if (piece.name == "tutorialText") found.texts.insert(piece.attribute("text"));
  }
  return found;
}

TEST(ShippedSetTest, TheTeachingLevelsShowTheirSignsWordsAndTutorialSteps) {
  const TutorialTexts texts = TutorialTexts::read(LEVELTOOL_MANIFESTS);
  ASSERT_TRUE(texts.ready()) << texts.error();
  const auto english = [&texts](const char* name) {
    for (const auto& [locale, text] : texts.texts(name)) {
      if (locale == "en") return text;
    }
    return std::string();
  };
  // 1_1: a finger sweeps across the rope; the words in every language.
  Tutorials first = tutorialsOf(1, 1);
  ASSERT_EQ(first.special.count("tutorial10"), 1u);
  EXPECT_EQ(first.special.at("tutorial10"), "2") << "a moving finger";
  EXPECT_EQ(first.languages["tutorialText"].size(), texts.texts(TutorialTexts::kCut).size());
  EXPECT_EQ(first.texts, (std::set<std::string>{english(TutorialTexts::kCut)}));
  // By the lesson rules the swinging rope's words say to cut as the candy
  // swings towards Gulpo, which it need not swing over.
  const char* timing =
      rulesOf(1) >= BoxRules::kLessonRules ? TutorialTexts::kTimingTowards : TutorialTexts::kTiming;
  EXPECT_EQ(tutorialsOf(1, 2).texts, (std::set<std::string>{english(timing)}));
  EXPECT_EQ(tutorialsOf(1, 3).texts, (std::set<std::string>{english(TutorialTexts::kStars)}));
  // The bubble's and the lantern's words in the first levels of their boxes:
  // from the level's start in a box made by rules whose boxes come from
  // their seeds, at their
  // tutorial steps in an older box; by the lesson rules the bubble's at its
  // step again, with its rings, once it has carried the candy into the
  // corner where the tap pops it.
  const struct {
    int box;
    int step;
    const char* words;
    int lessonStep;
  } steps[] = {{2, 1, TutorialTexts::kBubble, 1}, {14, 3, TutorialTexts::kLantern, 0}};
  for (const auto& s : steps) {
    const int rules = rulesOf(s.box);
    const int step = rules >= BoxRules::kLessonRules ? s.lessonStep
                     : rules >= BoxRules::kSeedRules ? 0
                                                     : s.step;
    Tutorials shown = tutorialsOf(s.box, 1);
    EXPECT_EQ(shown.step, step) << "box " << s.box;
    EXPECT_EQ(shown.texts, (std::set<std::string>{english(s.words)}));
    EXPECT_EQ(shown.special["tutorialText"], std::to_string(step));
  }
  // What rockets and weights do.
  EXPECT_EQ(tutorialsOf(15, 1).texts, (std::set<std::string>{english(TutorialTexts::kRocket)}));
  EXPECT_EQ(tutorialsOf(15, 2).texts, (std::set<std::string>{english(TutorialTexts::kWeight)}));
}

// The stars taken in each box's season before the box (every hint takes
// every star on every device): the gate opens with stars to spare.
TEST(ShippedSetTest, EveryBoxsStarGateOpensWithStarsToSpareOnEveryDevice) {
  constexpr int kMargin = 25;
  std::map<int, int> seasonStars;
  for (int box = 1; box <= kBoxes; ++box) {
    const int pack = box - 1;
    const int season = KVBPreferences::getSeasonForPack(pack);
    const int gate = boxStarsToUnlock(pack);
    if (gate > 0) {
      EXPECT_GE(seasonStars[season] - gate, kMargin) << "box " << box;
    }
    for (int level = 1; level <= kLevels; ++level) {
      const std::optional<LevelLayout> layout = LevelLayout::parse(levelText(box, level));
      seasonStars[season] += layout ? layout->count("star") : 0;
    }
  }
}

}  // namespace
