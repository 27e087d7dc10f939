// The box records of the level tool: action words, and the solutions file
// read back as written, its unreadable lines named and skipped.

#include "SolutionFile.h"

#include <gtest/gtest.h>

namespace {

using Kind = LevelAction::Kind;

// An action's word is its kind, its index, then @ and its frame, so {Cut, 12, 31} writes cut12@31.
// Pop, gravity, unload and mouse write no index, which is why their actions here keep index 0:
// another value would be lost on the way back.
TEST(LevelActionText, WordsReadBackAsTheActionsTheyWrite) {
  const std::vector<LevelAction> actions = {
      {Kind::Cut, 0, 0},      {Kind::Cut, 12, 31},   {Kind::Pop, 0, 120},     {Kind::Pump, 1, 40},
      {Kind::Ghost, 0, 41},   {Kind::Tube, 2, 50},   {Kind::Lantern, 1, 300}, {Kind::Spikes, 1, 90},
      {Kind::Gravity, 0, 45}, {Kind::Unload, 0, 70}, {Kind::Mouse, 0, 150}};
  const std::string text = LevelAction::listText(actions);
  EXPECT_EQ(text,
            "cut0@0 cut12@31 pop@120 pump1@40 ghost0@41 tube2@50 lantern1@300 spikes1@90 "
            "gravity@45 unload@70 mouse@150");
  EXPECT_EQ(LevelAction::parseList(text), actions);
}

TEST(LevelActionText, DragsReadBackWithTheirAmounts) {
  // Amounts stand between a colon and the @, parted by commas. Swipe and stroke write no index and
  // take lists of varying length. A stroke's first amount is its number of moves and the rest are
  // x,y points: 4,8,200,312,200 goes from (8,200) to (312,200) in four moves.
  const std::vector<LevelAction> actions = {
      {Kind::Belt, 0, 5, {-60}},       {Kind::Helicopter, 2, 30, {200, 140}},
      {Kind::Disc, 1, 90, {135}},      {Kind::Slide, 2, 31, {40}},
      {Kind::Wheel, 0, 60, {-30}},     {Kind::Swipe, 0, 40, {0, 2}},
      {Kind::Swipe, 0, 41, {3, 1, 2}}, {Kind::Stroke, 0, 42, {4, 8, 200, 312, 200}}};
  const std::string text = LevelAction::listText(actions);
  EXPECT_EQ(text,
            "belt0:-60@5 heli2:200,140@30 disc1:135@90 slide2:40@31 wheel0:-30@60 "
            "swipe:0,2@40 swipe:3,1,2@41 stroke:4,8,200,312,200@42");
  EXPECT_EQ(LevelAction::parseList(text), actions);
}

TEST(LevelActionText, WordsThatAreNoActionDoNotRead) {
  // The words fail for different reasons: a missing index or frame, a negative one, trailing
  // characters, an index too big for a 32-bit int, an index on a kind that writes none (pop2@3),
  // or the wrong number of amounts (belts take one, helicopters two). Amounts after the frame
  // (disc0@3:5) fail too.
  for (const char* word :
       {"cut@3",      "cut1",        "cut-1@3",      "cut1@-3",    "cut1@3x",          "pop2@3",
        "pumpA@3",    "blow1@3",     "@3",           "cut1@",      "cut99999999999@1", "belt0@3",
        "belt0:@3",   "belt0:1,2@3", "heli0:5@3",    "heli0:5,@3", "disc0:x@3",        "cut0:5@3",
        "disc0@3:5",  "ghost@3",     "tube-1@3",     "lantern1@",  "slide2@3",         "slide2:@3",
        "slide2:x@3", "wheel:5@3",   "wheel1:--5@3", "gravity1@3", "spikes@3",         "unload0@3",
        "unload:1@3", "mouse0@3",    "mouse:1@3",    "swipe@3",    "swipe:@3",         "swipe0:1@3",
        "swipe:1,@3", "stroke@3",    "stroke0:4@3"}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(LevelAction::parse(word).has_value());
  }
}

TEST(SolutionFileText, SolutionsReadBackAndBadLinesAreNamed) {
  const std::vector<SolutionFile::Entry> entries = {
      {1, {{Kind::Cut, 0, 32}}, ""}, {25, {{Kind::Cut, 1, 19}, {Kind::Pop, 0, 90}}, ""}};
  std::string text = SolutionFile::solutionsText(3, entries);
  // Levels 0 and 26 fall outside 1 to 25, @x is no frame, level 1 already has its line, and
  // "seven" is no number. Coming after the good lines, they also show that reading keeps the first
  // line of a level.
  text += "0 cut0@1\n26 cut0@1\n7 cut0@x\n1 cut1@5\nseven cut0@1\n";
  std::vector<std::string> errors;
  const auto solutions = SolutionFile::readSolutions(text, errors);
  ASSERT_EQ(solutions.size(), 2u);
  EXPECT_EQ(solutions.at(1), entries[0].actions);
  EXPECT_EQ(solutions.at(25), entries[1].actions);
  // Errors keep the order of the lines and quote them, so index 3 is the fourth bad line. A wrong
  // count has to stop the test here, before the indexing below.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("0 cut0@1"), std::string::npos) << errors[0];
  EXPECT_NE(errors[3].find("1 cut1@5"), std::string::npos) << "a second line for a level";
}

}  // namespace

// A recipe reads back as written; one made without insisting keeps the line
// every shipped recipe has, and a value out of range does not read.
TEST(SolutionFileText, RecipesReadBackWithAndWithoutInsisting) {
  for (const SolutionFile::Recipe recipe :
       {SolutionFile::Recipe{1, 100000, 25, 0}, SolutionFile::Recipe{7, 5000, 12, 16},
        SolutionFile::Recipe{1, 200000, 25, 16, 9.2f, 3},
        SolutionFile::Recipe{1, 3000, 25, 0, 0, SolutionFile::kChoice, 1}}) {
    const std::string text = SolutionFile::recipeText(15, recipe);
    SCOPED_TRACE(text);
    // The insist and target words are written just when above 0, so a text without them has to
    // read back as 0.
    EXPECT_EQ(text.find("insist") != std::string::npos, recipe.insist > 0);
    EXPECT_EQ(text.find("target") != std::string::npos, recipe.target > 0);
    const std::optional<SolutionFile::Recipe> read = SolutionFile::readRecipe(text);
    ASSERT_TRUE(read.has_value());
    // The tuples compare exactly, floats included: a target of 9.2 must come through the text
    // unchanged.
    EXPECT_EQ(std::tie(read->seed, read->seeds, read->levels, read->insist, read->target,
                       read->choice, read->rules),
              std::tie(recipe.seed, recipe.seeds, recipe.levels, recipe.insist, recipe.target,
                       recipe.choice, recipe.rules));
  }
  // The line break straight after levels=25 shows that a default choice and default rules add no
  // words either.
  EXPECT_NE(SolutionFile::recipeText(9, {1, 250000, 25, 0})
                .find("levels levels.\nseed=1 seeds=250000 levels=25\n"),
            std::string::npos);
  // Besides bad values, a missing seeds and an unknown key (colour) each refuse the whole line, so
  // a misspelt key can't pass unnoticed.
  for (const char* line :
       {"seed=1 seeds=10 levels=25 insist=-1", "seed=1 seeds=10 levels=26",
        "seed=1 seeds=0 levels=25", "seed=1 levels=25", "seed=1 seeds=10 levels=25 choice=0.5",
        "seed=1 seeds=10 levels=25 target=x", "seed=1 seeds=10 levels=25 colour=2",
        "seed=1 seeds=10 levels=25 rules=-1"}) {
    EXPECT_FALSE(SolutionFile::readRecipe(line).has_value()) << line;
  }
}
