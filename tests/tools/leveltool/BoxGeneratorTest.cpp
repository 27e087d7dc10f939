// A box's choice of levels: half easier and half harder than the box's
// target, bringing back the earlier boxes' objects it must show; the hardest
// box's choice: the hardest levels found, with every mechanic of the game and
// then every kind of object the levels found hold as long as a level can
// make room for it; the earlier
// boxes' objects each seed brings back; and the keep rules a box's levels
// are checked and mended by.

#include <gtest/gtest.h>

#include "BoxGenerator.h"
#include "BoxRules.h"
#include "LayoutProposer.h"

namespace {

// A level holding these objects, as hard as a solution of `length` actions
// (its difficulty: no precision asked, a quarter of random players win).
GeneratedLevel levelWith(const std::string& objects, int length, uint32_t seed) {
  GeneratedLevel level;
  level.text =
      "<level><settings><map width='320' height='480'/></settings><objects>"
      "<candy x='160' y='100'/><grab x='160' y='60' length='40' radius='-1'/>" +
      objects + "<target x='160' y='420'/></objects></level>";
  level.metrics.length = length;
  level.metrics.window = 0.5f;
  level.metrics.randomShare = 0.25f;
  level.seed = seed;
  return level;
}

std::vector<uint32_t> seedsOf(const std::vector<GeneratedLevel>& levels) {
  std::vector<uint32_t> seeds;
  for (const GeneratedLevel& level : levels) seeds.push_back(level.seed);
  return seeds;
}

TEST(BoxGeneratorChoice, HalfEasierHalfHarderThanTheTargetShowingTheBoxesItMust) {
  std::vector<GeneratedLevel> found;
  for (int length = 1; length <= 10; ++length) {
    found.push_back(levelWith(length == 4 ? "<pump x='40' y='300' angle='0'/>" : "", length,
                              static_cast<uint32_t>(length)));
  }
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 4, 2, 5.5f, 2)),
            (std::vector<uint32_t>{1, 5, 6, 10}));
  // The pump's level (box 3's object) takes the place of the one nearest it.
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 4, 4, 5.5f, 2)),
            (std::vector<uint32_t>{1, 4, 6, 10}));
  // Too few harder levels: the easier make up for them.
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 4, 2, 8.5f, 2)),
            (std::vector<uint32_t>{1, 8, 9, 10}));
  // Three above the target: one easier.
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 4, 2, 5.5f, 3)),
            (std::vector<uint32_t>{1, 6, 8, 10}));
  // Box 1's rules let the drop win, but not one of the five hardest: of
  // 1, 3, 5, 6, 8 and 10, the hardest gives its place to the level nearest
  // it that the drop does not win (4; it wins 7 and 9).
  for (const uint32_t won : {7, 9, 10}) found[won - 1].dropWins = true;
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 6, 1, 5.5f, 3)),
            (std::vector<uint32_t>{1, 3, 4, 5, 6, 8}));
}

// From box 4 on three levels bring an earlier box back: after the pump's
// level, each level found with bubbles or pumps takes the place of the level
// nearest its difficulty that brings none, on the same side of the target
// where it can, a level with a box the others do not show first. Box 3 shows
// its bubbles once.
TEST(BoxGeneratorChoice, FromTheFourthBoxOnThreeLevelsBringAnEarlierBoxBack) {
  std::vector<GeneratedLevel> found;
  for (int length = 1; length <= 10; ++length) {
    const bool bubble = length == 2 || length == 9;
    const bool pump = length == 3 || length == 7;
    found.push_back(levelWith(bubble ? "<bubble x='100' y='300'/>"
                              : pump ? "<pump x='40' y='300' angle='0'/>"
                                     : "",
                              length, static_cast<uint32_t>(length)));
  }
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 4, 4, 5.5f, 2)),
            (std::vector<uint32_t>{2, 5, 7, 9}));
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 4, 3, 5.5f, 2)),
            (std::vector<uint32_t>{1, 5, 6, 9}));
  // A level that brings a box no chosen level shows comes in first: the
  // bubbles of 9 rather than the nearer pumps of 7.
  std::vector<GeneratedLevel> pumps = found;
  pumps[0] = levelWith("<pump x='40' y='300' angle='0'/>", 1, 1);
  pumps[1] = levelWith("", 2, 2);
  pumps[2] = levelWith("", 3, 3);
  pumps[3] = levelWith("<pump x='40' y='300' angle='0'/>", 4, 4);
  EXPECT_EQ(seedsOf(BoxGenerator::choose(pumps, 4, 4, 5.5f, 2)),
            (std::vector<uint32_t>{1, 4, 6, 9}));
  // Only one level found brings an earlier box: it alone comes in.
  EXPECT_EQ(seedsOf(BoxGenerator::choose({found[0], found[1], found[4], found[5]}, 3, 4, 5.5f, 1)),
            (std::vector<uint32_t>{2, 5, 6}));
  // A bubble level just above the target takes the place of 10, not of 5
  // just below it: two levels stay above the target.
  found[2] = levelWith("", 3, 3);
  found[5] = levelWith("<bubble x='100' y='300'/>", 6, 6);
  found[8] = levelWith("", 9, 9);
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 4, 4, 5.5f, 2)),
            (std::vector<uint32_t>{2, 5, 6, 7}));
}

TEST(BoxGeneratorChoice, EveryEarlierBoxComesBackInTurnAndTheLastBoxMixesTwoOrThree) {
  EXPECT_TRUE(LayoutProposer::mixInsFor(9, true, 5).empty()) << "a teaching level teaches alone";
  std::set<int> back;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    for (const int box : LayoutProposer::mixInsFor(12, false, seed)) {
      EXPECT_LT(box, 12);
      back.insert(box);
    }
  }
  EXPECT_EQ(back.size(), 10u) << "boxes 2 to 11 all come back within 20 seeds";
  std::set<int> last;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const std::vector<int> mixed = LayoutProposer::mixInsFor(17, false, seed);
    EXPECT_GE(mixed.size(), 2u);
    EXPECT_LE(mixed.size(), 3u);
    last.insert(mixed.begin(), mixed.end());
  }
  EXPECT_EQ(last.size(), 15u) << "boxes 2 to 16 (box gaps among them) all come back in the last";
  EXPECT_EQ(BoxGenerator::mustShow(5), (std::set<int>{2, 4}));
  EXPECT_EQ(BoxGenerator::mustShow(6), (std::set<int>{3, 5}));
  // Box 5 lacks box 2's bubbles and box 4's socks: box 6 shows them too, or
  // they would skip two boxes.
  const std::vector<std::string> box5 = {levelWith("<pump x='40' y='300' angle='0'/>", 2, 1).text,
                                         levelWith("", 2, 2).text};
  EXPECT_EQ(BoxGenerator::lackedBy(6, box5), (std::set<int>{2, 4}));
  EXPECT_EQ(BoxGenerator::mustShow(6, BoxGenerator::lackedBy(6, box5)),
            (std::set<int>{2, 3, 4, 5}));
  EXPECT_TRUE(BoxGenerator::lackedBy(6, {}).empty()) << "no box before in the folder";
  EXPECT_EQ(BoxGenerator::mustShow(17).size(), 15u);
}

TEST(BoxGeneratorHardest, TheHardestComeEasiestFirstAndMakeRoomForAMissingKind) {
  const std::vector<GeneratedLevel> found = {
      levelWith("<pump x='40' y='300' angle='0'/>", 1, 1),
      levelWith("<gap x='200' y='300' index='1'/>", 2, 2),
      levelWith("<bubble x='100' y='300'/><star x='100' y='200'/>", 5, 3),
      levelWith("<bubble x='100' y='300'/>", 6, 4),
      levelWith("<bubble2 x='100' y='300'/><bouncer1 x='200' y='300'/>", 7, 5),
  };
  // Plain difficulty when the hardest show every kind the others hold.
  EXPECT_EQ(seedsOf(BoxGenerator::hardest({found[2], found[3], found[4]}, 2)),
            (std::vector<uint32_t>{4, 5}));
  // The gap's and the pump's levels take the places of the two levels whose
  // bubbles the hardest shows as well.
  EXPECT_EQ(seedsOf(BoxGenerator::hardest(found, 3)), (std::vector<uint32_t>{1, 2, 5}));
  // With room for two, the pump's level finds no level to replace whose
  // objects another shows too.
  EXPECT_EQ(seedsOf(BoxGenerator::hardest(found, 2)), (std::vector<uint32_t>{2, 5}));
  EXPECT_EQ(BoxGenerator::hardest(found, 9).size(), found.size());
  // A level whose solution taps the gaps' mouse shows more than one where
  // the mouse only stands by.
  std::vector<GeneratedLevel> gaps = {found[1], found[1], found[1]};
  gaps[0].solution = {{LevelAction::Kind::Mouse, 0, 100}};
  gaps[0].seed = 6;
  gaps[2].metrics.length = 3;
  gaps[2].seed = 7;
  EXPECT_EQ(seedsOf(BoxGenerator::hardest(gaps, 2)), (std::vector<uint32_t>{6, 7}));
  // A mechanic of the game comes in before the other kinds: the electric
  // spikes' level takes the place of a bubble level whose action (a pop)
  // no other level shows.
  std::vector<GeneratedLevel> bubbles = {levelWith("<electro x='200' y='300'/>", 1, 8),
                                         levelWith("<bubble x='100' y='300'/>", 5, 9),
                                         levelWith("<bubble x='100' y='300'/>", 6, 10)};
  bubbles[1].solution = {{LevelAction::Kind::Pop, 0, 100}};
  bubbles[2].solution = {{LevelAction::Kind::Pump, 0, 100}};
  const std::vector<GeneratedLevel> chosen = BoxGenerator::hardest(bubbles, 2);
  EXPECT_EQ(seedsOf(chosen), (std::vector<uint32_t>{8, 10}));
  const std::set<std::string> missing = BoxGenerator::missingMechanics(chosen);
  EXPECT_EQ(missing.count("electro") + missing.count("bubble"), 0u);
  EXPECT_EQ(missing.count("gap"), 1u);
  // Three night levels at least: the two easier nights come in for the
  // easiest levels whose kinds the others show (two of three bubble levels),
  // not for the electric bar's or the last bubble's.
  const std::string night = "<lightBulb x='100' y='200'/>";
  const std::vector<GeneratedLevel> nights = {levelWith(night, 1, 11),
                                              levelWith(night, 2, 12),
                                              levelWith(night, 3, 13),
                                              levelWith("<bubble x='100' y='300'/>", 5, 14),
                                              levelWith("<bubble x='100' y='300'/>", 6, 15),
                                              levelWith("<electro x='200' y='300'/>", 7, 16),
                                              levelWith("<bubble x='100' y='300'/>", 8, 17)};
  EXPECT_EQ(seedsOf(BoxGenerator::hardest(nights, 5)), (std::vector<uint32_t>{11, 12, 13, 16, 17}));
  EXPECT_EQ(seedsOf(BoxGenerator::hardest({nights[0], nights[3], nights[4], nights[5]}, 3)),
            (std::vector<uint32_t>{11, 15, 16}))
      << "as many nights as there are";
}

// What the set lacks comes back in the boxes left: an object is due in as
// many levels as keep it on its way to six levels back by the last box, at
// an even pace over the boxes after its own; boxes 15 and 16 have two
// night levels each.
TEST(BoxGeneratorVariety, ALaterBoxBringsWhatTheSetStillLacks) {
  const auto levelsWith = [](const std::string& objects, int count) {
    return std::vector<std::string>(static_cast<size_t>(count), levelWith(objects, 1, 1).text);
  };
  const std::string rocket = "<rocket x='100' y='300' angle='0'/>";
  std::map<int, std::vector<std::string>> earlier = {
      {3, levelsWith("<bubble x='100' y='300'/>", 6)}, {15, levelsWith(rocket, 4)}};
  const std::map<std::string, int> due16 = BoxGenerator::dueBy(16, earlier);
  EXPECT_EQ(due16.count("bubble"), 0u) << "six levels of box 3 bring bubbles back";
  EXPECT_EQ(due16.at("rocket"), 3) << "box 15's own rockets are no rockets back";
  EXPECT_EQ(due16.at("lantern"), 4) << "two thirds of the way from box 14";
  EXPECT_EQ(BoxGenerator::dueBy(4, earlier).count("bubble"), 0u) << "one is due by box 4";
  EXPECT_EQ(BoxGenerator::dueBy(4, {}).at("bubble"), 1);
  EXPECT_EQ(due16.at("lightBulb"), BoxGenerator::kLaterNights);
  EXPECT_EQ(due16.count("gap"), 0u);
  earlier[16] = levelsWith(rocket, 2);
  const std::map<std::string, int> due17 = BoxGenerator::dueBy(17, earlier);
  EXPECT_EQ(due17.at("rocket"), 4);
  EXPECT_EQ(due17.at("gap"), 6);
  EXPECT_EQ(due17.count("lightBulb"), 0u) << "the last box has its own nights";
}

// The levels of what a box must bring come in for those that bring none of
// it, as many as it asks, and none of them gives its place up for another.
TEST(BoxGeneratorVariety, TheChoiceTakesAsManyLevelsOfEachKindAsAreDue) {
  const std::string rocket = "<rocket x='100' y='300' angle='0'/>";
  const std::string night = "<lightBulb x='100' y='200'/>";
  std::vector<GeneratedLevel> found;
  for (int length = 1; length <= 8; ++length) {
    const std::string objects = length == 2 || length == 7 ? rocket : length == 3 ? night : "";
    found.push_back(levelWith(objects, length, static_cast<uint32_t>(length)));
  }
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 3, 2, 4.5f, 1)), (std::vector<uint32_t>{1, 4, 5}));
  // Each rocket's level takes the place of the level nearest it on its side
  // of the target; the night's stays when the rockets come.
  EXPECT_EQ(seedsOf(BoxGenerator::choose(found, 3, 2, 4.5f, 1, {}, {{"rocket", 2}})),
            (std::vector<uint32_t>{2, 4, 7}));
  EXPECT_EQ(
      seedsOf(BoxGenerator::choose(found, 3, 2, 4.5f, 1, {}, {{"lightBulb", 1}, {"rocket", 2}})),
      (std::vector<uint32_t>{2, 3, 7}));
  EXPECT_EQ(seedsOf(BoxGenerator::hardest(found, 3, {{"rocket", 2}, {"lightBulb", 1}})),
            (std::vector<uint32_t>{2, 3, 7}));
}

// The box's rules: teaching levels forgiving, the others puzzles that few
// random players win, harder in the last box; two actions at least past the
// first boxes.
// A sifting log names the puzzle seeds refused on the phone or on a device
// after the phone kept them, and a generate's log the seeds each lesson
// refused on the phone; in a generate's log a teaching seed's refusal on a
// device, a seed a generate run insisted on, a kept level, lines of other
// kinds and a line cut off at the log's end name none.
TEST(BoxGeneratorSift, TheRefusedPuzzleSeedsOfALog) {
  const std::string log =
      "seed 1 (teaching): its timing is finer than a hand can be\n"
      "seed 3 (teaching): kept on the phone, length=1\n"
      "seed 3 refused on retina: no hint wins with every star\n"
      "teaching level 1: seed 3\n"
      "seed 4 (teaching): no try ends in a place for the creature\n"
      "seed 5 (teaching) alike to another level\n"
      "seed 40: grab overlaps grab at 131,113\n"
      "seed 41: kept on the phone, length=2 difficulty=4.0\n"
      "seed 42: kept on the phone, length=3 difficulty=5.0\n"
      "seed 42 refused on tablet: no hint wins with every star\n"
      "seed 43: no try ends in a place for the creature\n"
      "seed 44 (insisting): grab overlaps grab at 10,10\n"
      "15_1.xml: hint from the solution stretched 1.2 cut0@58\n"
      "seed x: kept\n";
  const BoxGenerator::Sifted plain = BoxGenerator::refusedSeeds(log);
  EXPECT_EQ(plain.insist, 0);
  EXPECT_EQ(plain.rules, 0);
  EXPECT_EQ(plain.refused, (std::set<uint32_t>{40, 42, 43}));
  // A generate's lessons: each tried from where the one before was found.
  EXPECT_EQ(plain.refusedLessons, (std::map<int, std::set<uint32_t>>{{1, {1}}, {2, {4}}}));
  // A sift says first how it insists (its seeds count when generate insists
  // alike) and by which keep rules it judged.
  const BoxGenerator::Sifted insisting = BoxGenerator::refusedSeeds(
      "sift of box 16 insist=12 rules=2\nseed 7 (insisting): no try ends\nseed 8: no try ends\n");
  EXPECT_EQ(insisting.insist, 12);
  EXPECT_EQ(insisting.rules, 2);
  EXPECT_EQ(insisting.refused, (std::set<uint32_t>{7}));
  // A run killed in the middle of a line: its cut line names no seed.
  EXPECT_EQ(BoxGenerator::refusedSeeds("seed 8: no try ends\nseed 9: ke").refused,
            (std::set<uint32_t>{8}));
  // A lesson's sift names its lesson first; its seeds refused on the phone
  // or on a device after the phone kept them are that lesson's, a seed alike
  // to a lesson the run found or passing every device is not refused.
  const BoxGenerator::Sifted lesson = BoxGenerator::refusedSeeds(
      "sift of box 3 insist=0 rules=4 lesson=2\n"
      "seed 1 (teaching): no try ends in a place for the creature\n"
      "seed 2 (teaching): kept on the phone, length=2\n"
      "seed 3 (teaching): kept on the phone, length=2\n"
      "seed 3 refused on tablet: no hint wins with every star\n"
      "seed 2 passes on every device\n"
      "seed 4 (teaching) alike to another level\n");
  EXPECT_EQ(lesson.rules, 4);
  EXPECT_TRUE(lesson.refused.empty());
  EXPECT_EQ(lesson.refusedLessons, (std::map<int, std::set<uint32_t>>{{2, {1, 3}}}));
}

TEST(BoxGeneratorRules, EachLevelIsJudgedByItsPlaceInTheGame) {
  using Mechanism = KeepRules::Mechanism;
  const struct {
    int box;
    int level;
    float mostRandomShare;
    float leastWindow;
    int leastActions;
    Mechanism mechanism;
    bool dropMayWin;
    int mostDropStars;
  } cases[] = {
      {1, 1, 1.01f, BoxRules::kTeachingWindow, 1, Mechanism::None, true, 3},
      // The swinging rope's lesson is won by the cut of its one rope: the
      // drop cuts it at every moment, the right one too.
      {1, 2, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 1, Mechanism::None,
       true, 3},
      {1, 3, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 1, Mechanism::None,
       true, 2},
      {1, 4, BoxRules::kPuzzleRandomShare, KeepRules::Options{}.leastWindow, 1, Mechanism::None,
       true, 2},
      // The drop leaves the pump alone: a pump's lesson is won by the pump,
      // a sock's lesson by the sock the swinging candy meets (cut free of
      // every rope it falls where no sock waits), a bouncers' lesson by the
      // bouncer its swinging candy meets (cut free it falls past it); the
      // spiders' lesson, next to it, may be won by the drop.
      {3, 2, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 1, Mechanism::Pump,
       false, 2},
      {4, 1, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 2, Mechanism::Sock,
       false, 2},
      {7, 1, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 2, Mechanism::Bouncer,
       false, 2},
      {7, 2, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 2, Mechanism::Spider,
       true, 2},
      // The gravity switch's lesson is won only by the candy falling
      // upwards: no cut alone takes it to the creature.
      {8, 1, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 2, Mechanism::Gravity,
       false, 2},
      // The weight's lesson is won only by the candy the steam lifts once
      // its weight is dropped: no cut alone takes it to the creature.
      {15, 2, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 2, Mechanism::Weight,
       false, 2},
      {3, 4, BoxRules::kPuzzleRandomShare, KeepRules::Options{}.leastWindow, 1, Mechanism::Pump,
       false, 1},
      // Box 14's third lesson teaches the night: no lantern takes part.
      {14, 3, KeepRules::Options{}.mostRandomShare, BoxRules::kTeachingWindow, 2, Mechanism::None,
       true, 2},
      {14, 25, BoxRules::kPuzzleRandomShare, KeepRules::Options{}.leastWindow, 2,
       Mechanism::Lantern, false, 1},
      {17, 1, BoxRules::kHardestRandomShare, KeepRules::Options{}.leastWindow, 2, Mechanism::Any,
       false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + "_" + std::to_string(c.level));
    const KeepRules::Options rules = BoxRules::forLevel(c.box, c.level);
    EXPECT_EQ(rules.mostRandomShare, c.mostRandomShare);
    EXPECT_EQ(rules.leastWindow, c.leastWindow);
    EXPECT_EQ(rules.leastActions, c.leastActions);
    EXPECT_EQ(rules.mechanism, c.mechanism);
    EXPECT_EQ(rules.dropMayWin, c.dropMayWin);
    EXPECT_EQ(rules.mostDropStars, c.mostDropStars);
  }
  // Before the rules that judge the drop on every device, a lesson's drop
  // might take every star.
  EXPECT_EQ(BoxRules::forLevel(3, 2, BoxRules::kDeviceRules - 1).mostDropStars, 3);
  // Those rules let no swinging rope's lesson be made, and the drop win a
  // pump's lesson.
  EXPECT_EQ(BoxRules::forLevel(1, 2, BoxRules::kDeviceRules).mostDropStars, 2);
  EXPECT_TRUE(BoxRules::forLevel(3, 2, BoxRules::kDeviceRules).dropMayWin);
}

}  // namespace
