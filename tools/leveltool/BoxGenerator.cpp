#include "BoxGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "BoxObjects.h"
#include "BoxRules.h"
#include "DeviceCheck.h"
#include "FileText.h"
#include "LevelLikeness.h"

namespace {

// Levels kept on the phone that every other device checks at once in `sift`
// (a lesson's: as many as `generate` looks for, as they are few).
constexpr int kSiftBatch = 16;
// The first line of a sift's log: "sift of box B insist=N".
constexpr const char* kSiftHeader = "sift of box ";
// A seed insisted on: "seed S (insisting): ...".
constexpr const char* kInsisting = " (insisting)";
// A lesson found: "teaching level L: seed S".
constexpr const char* kLessonFound = "teaching level ";
// A lesson's sift says which on its first line: "sift of box B ... lesson=L".
constexpr const char* kSiftLesson = " lesson=";

// The last box ships the hardest of three times as many levels as it has,
// and at least this many night levels, lit by their bulbs, among them.
constexpr float kHardestChoice = 3;
constexpr int kLastBoxNights = 3;

// The kinds of object a level holds besides the candy, its hooks, the stars
// and the creature (by element name, without a size digit, and by what a
// hook or a spike bar is), and the kinds of action its solution takes
// ("mouse", "ghost", ...: an object that takes a hand counts apart from one
// that only stands there).
std::set<std::string> objectKinds(const GeneratedLevel& level) {
  static const std::set<std::string> kEveryLevel = {"candy",    "grab",   "star",      "target",
                                                    "tutorial", "hidden", "action cut"};
  std::set<std::string> kinds;
  if (const std::optional<LevelLayout> layout = LevelLayout::parse(level.text)) {
    for (const LevelLayout::Piece& piece : layout->pieces) BoxObjects::addKinds(piece, kinds);
  }
  for (const LevelAction& action : level.solution) {
    const std::string word = action.text();
    kinds.insert("action " + BoxObjects::withoutNumber(word.substr(0, word.find_first_of(":@"))));
  }
  std::erase_if(kinds, [](const std::string& kind) {
    return kEveryLevel.count(kind) > 0 || kind.rfind("tutorial", 0) == 0 ||
           kind.rfind("hidden", 0) == 0;
  });
  return kinds;
}

// The game's mechanics, as the kinds of object (objectKinds) that bring
// them: box 1's grabbing hooks and spikes, and each later box's objects.
constexpr const char* kMechanics[] = {
    "grabbing hook", "spike",   "bubble",         "pump",    "sock",          "candyL",
    "slider",        "wheel",   "turning spikes", "bouncer", "spider",        "gravitySwitch",
    "transporter",   "electro", "helicopter",     "bee",     "rotatedCircle", "ghost",
    "steamTube",     "lantern", "rocket",         "load",    "gap",           "lightBulb"};

std::set<std::string> mechanicsOf(const GeneratedLevel& level) {
  std::set<std::string> mechanics = objectKinds(level);
  std::erase_if(mechanics, [](const std::string& kind) {
    return std::count(std::begin(kMechanics), std::end(kMechanics), kind) == 0;
  });
  return mechanics;
}

// The kinds of object a box must bring back, and how many of its levels each.
using Due = std::map<std::string, int>;

// Whether another level of `levels` than the one at `skipped` holds `kind`.
template <class Kind>
bool shownElsewhere(const std::vector<std::set<Kind>>& kinds, size_t skipped, const Kind& kind) {
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i != skipped && kinds[i].count(kind) > 0) return true;
  }
  return false;
}

// How many levels other than the one at `skipped` hold `kind`.
int heldElsewhere(const std::vector<std::set<std::string>>& kinds, size_t skipped,
                  const std::string& kind) {
  int held = 0;
  for (size_t i = 0; i < kinds.size(); ++i) held += i != skipped && kinds[i].count(kind) > 0;
  return held;
}

// Whether the chosen level at `place` may give its place up as far as the
// kinds the box must bring go: the other chosen levels hold each kind it
// holds as often as `due` asks.
bool mayGo(const std::vector<std::set<std::string>>& kinds, size_t place, const Due& due) {
  return std::ranges::all_of(kinds[place], [&](const std::string& kind) {
    const auto asked = due.find(kind);
    return asked == due.end() || heldElsewhere(kinds, place, kind) >= asked->second;
  });
}

// Puts level `other` (of kinds `its`) in the place of the easiest chosen
// level whose every kind another chosen level shows (as often as `due`
// asks) and that does not hold `kept`; false when none may go.
bool takeASparePlace(std::vector<size_t>& chosen, std::vector<std::set<std::string>>& kinds,
                     size_t other, std::set<std::string> its, const std::string& kept = {},
                     const Due& due = {}) {
  for (size_t i = 0; i < chosen.size(); ++i) {
    const bool spare = kinds[i].count(kept) == 0 && mayGo(kinds, i, due) &&
                       std::all_of(kinds[i].begin(), kinds[i].end(), [&](const std::string& k) {
                         return shownElsewhere(kinds, i, k);
                       });
    if (!spare) continue;
    chosen[i] = other;
    kinds[i] = std::move(its);
    return true;
  }
  return false;
}

// Brings into the `chosen` of the levels (their places), from the hardest
// of the others down, each level that holds a kind (by `kindsOf`) no chosen
// level shows, in the place of the easiest chosen level whose every kind
// another chosen level shows.
void bringKinds(const std::vector<GeneratedLevel>& levels, std::vector<size_t>& chosen,
                std::set<std::string> (*kindsOf)(const GeneratedLevel&)) {
  std::vector<std::set<std::string>> kinds;
  for (const size_t i : chosen) kinds.push_back(kindsOf(levels[i]));
  // The hardest of the others first, so that the hardest with a kind comes in.
  for (size_t other = levels.size(); other-- > 0;) {
    if (std::ranges::count(chosen, other) > 0) continue;
    std::set<std::string> its = kindsOf(levels[other]);
    const bool bringsAKind = std::any_of(its.begin(), its.end(), [&](const std::string& kind) {
      return !shownElsewhere(kinds, kinds.size(), kind);
    });
    if (bringsAKind) takeASparePlace(chosen, kinds, other, std::move(its));
  }
}

// Brings into the `chosen` of the levels, from the hardest of the others
// down, levels that hold `kind` until `count` chosen ones do, each in the
// place of the easiest chosen level without it whose every kind another
// chosen level shows.
void bringUpTo(const std::vector<GeneratedLevel>& levels, std::vector<size_t>& chosen,
               const std::string& kind, int count, const Due& due) {
  std::vector<std::set<std::string>> kinds;
  for (const size_t i : chosen) kinds.push_back(objectKinds(levels[i]));
  int have = static_cast<int>(
      std::ranges::count_if(kinds, [&kind](const auto& its) { return its.count(kind) > 0; }));
  for (size_t other = levels.size(); other-- > 0 && have < count;) {
    std::set<std::string> its = objectKinds(levels[other]);
    if (std::ranges::count(chosen, other) > 0 || its.count(kind) == 0) continue;
    if (takeASparePlace(chosen, kinds, other, std::move(its), kind, due)) ++have;
  }
}

bool easier(const GeneratedLevel& a, const GeneratedLevel& b) {
  return a.metrics.difficulty() < b.metrics.difficulty();
}

// The box's hardest levels are puzzles the drop does not win: each level
// the drop wins among the `chosen`'s hardest gives its place to the level
// of the others it does not win nearest its difficulty (only box 1's rules
// let the drop win, and it brings no earlier box back).
constexpr size_t kHardestLevels = 5;
void keepTheDropOffTheHardest(const std::vector<GeneratedLevel>& levels,
                              std::vector<GeneratedLevel>& chosen) {
  const auto taken = [&chosen](const GeneratedLevel& level) {
    return std::ranges::any_of(chosen,
                               [&level](const GeneratedLevel& c) { return c.seed == level.seed; });
  };
  for (;;) {
    std::stable_sort(chosen.begin(), chosen.end(), easier);
    const size_t from = chosen.size() > kHardestLevels ? chosen.size() - kHardestLevels : 0;
    const auto won = std::find_if(chosen.begin() + static_cast<std::ptrdiff_t>(from), chosen.end(),
                                  [](const GeneratedLevel& level) { return level.dropWins; });
    if (won == chosen.end()) return;
    const float its = won->metrics.difficulty();
    const GeneratedLevel* nearest = nullptr;
    for (const GeneratedLevel& level : levels) {
      if (level.dropWins || taken(level)) continue;
      if (nearest == nullptr || std::abs(level.metrics.difficulty() - its) <
                                    std::abs(nearest->metrics.difficulty() - its)) {
        nearest = &level;
      }
    }
    if (nearest == nullptr) return;
    *won = *nearest;
  }
}

// The levels of a box of `levels` above its median: a recipe's target is the
// box's median, its teaching levels (the easiest) included.
int aboveTheMedian(int levels) { return (levels + 1) / 2; }

// `count` of the levels spread evenly over their difficulties, easiest first.
std::vector<GeneratedLevel> spread(std::vector<GeneratedLevel> levels, int count) {
  std::stable_sort(levels.begin(), levels.end(), easier);
  const int have = static_cast<int>(levels.size());
  if (have <= count) return levels;
  std::vector<GeneratedLevel> picked;
  for (int i = 0; i < count; ++i) {
    const int index = count == 1 ? 0 : i * (have - 1) / (count - 1);
    picked.push_back(levels[static_cast<size_t>(index)]);
  }
  return picked;
}

// Until kMixedLevels of the `chosen` levels (their `boxes`) bring an earlier
// box than `box` back, the level found that brings one and is nearest in
// difficulty to a chosen level that brings none takes that level's place,
// on the same side of the `target` where it can, and first a level that
// brings a box no chosen level shows (one the box before could not show):
// the spread of difficulties moves as little as it can, and the box's median
// stays above the target.
void bringEarlierBoxes(const std::vector<GeneratedLevel>& levels, int box, float target,
                       std::vector<GeneratedLevel>& chosen, std::vector<std::set<int>>& boxes) {
  // Past every gap of difficulties: a place across the target comes last,
  // a level that brings no box unshown before it.
  constexpr float kAcrossTheTarget = 1000;
  constexpr float kNothingNew = 100;
  const auto bringsBack = [box](const std::set<int>& its) {
    return std::ranges::any_of(its, [box](int b) { return b < box; });
  };
  const auto bringsNew = [box, &boxes](const std::set<int>& its) {
    return std::ranges::any_of(its, [&](int b) {
      return b < box && std::ranges::none_of(boxes, [b](const auto& c) { return c.count(b) > 0; });
    });
  };
  std::vector<const GeneratedLevel*> incoming;
  for (const GeneratedLevel& level : levels) {
    const bool taken = std::ranges::any_of(
        chosen, [&level](const GeneratedLevel& c) { return c.seed == level.seed; });
    if (!taken && bringsBack(BoxGenerator::boxesOf(level.text))) incoming.push_back(&level);
  }
  for (int mixed = static_cast<int>(std::ranges::count_if(boxes, bringsBack));
       mixed < BoxRules::kMixedLevels && !incoming.empty(); ++mixed) {
    std::optional<std::pair<size_t, size_t>> best;  // (incoming, place)
    float bestGap = 0;
    for (size_t in = 0; in < incoming.size(); ++in) {
      const float fresh = bringsNew(BoxGenerator::boxesOf(incoming[in]->text)) ? 0 : kNothingNew;
      for (size_t i = 0; i < chosen.size(); ++i) {
        if (bringsBack(boxes[i])) continue;
        const float there = chosen[i].metrics.difficulty();
        const float its = incoming[in]->metrics.difficulty();
        const float gap = std::abs(there - its) + fresh +
                          ((there > target) != (its > target) ? kAcrossTheTarget : 0);
        if (!best || gap < bestGap) {
          best = {in, i};
          bestGap = gap;
        }
      }
    }
    if (!best) return;
    chosen[best->second] = *incoming[best->first];
    boxes[best->second] = BoxGenerator::boxesOf(chosen[best->second].text);
    incoming.erase(incoming.begin() + static_cast<std::ptrdiff_t>(best->first));
  }
}

// The kinds a level counts for among those a box must bring: its objects
// (BoxObjects), its light bulb for a night level.
std::set<std::string> broughtKinds(const GeneratedLevel& level) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(level.text);
  return layout ? BoxObjects::kindsOf(*layout) : std::set<std::string>{};
}

// Until `count` of the `chosen` levels (their `boxes`) hold `kind`, the level
// found that holds it and is nearest in difficulty to a chosen level that
// may go takes that one's place, on the same side of the `target` where it
// can: one that leaves every kind the box must bring (`due`) and every box
// it must show (`shown`) as often among the others.
void bringDue(const std::vector<GeneratedLevel>& levels, float target, const std::set<int>& shown,
              const std::string& kind, int count, const Due& due,
              std::vector<GeneratedLevel>& chosen, std::vector<std::set<int>>& boxes) {
  constexpr float kAcrossTheTarget = 1000;
  std::vector<std::set<std::string>> kinds;
  for (const GeneratedLevel& level : chosen) kinds.push_back(broughtKinds(level));
  for (int have = static_cast<int>(
           std::ranges::count_if(kinds, [&kind](const auto& its) { return its.count(kind) > 0; }));
       have < count; ++have) {
    std::optional<std::pair<const GeneratedLevel*, size_t>> best;
    float bestGap = 0;
    for (const GeneratedLevel& level : levels) {
      const bool taken = std::ranges::any_of(
          chosen, [&level](const GeneratedLevel& c) { return c.seed == level.seed; });
      if (taken || broughtKinds(level).count(kind) == 0) continue;
      for (size_t i = 0; i < chosen.size(); ++i) {
        const bool spare = kinds[i].count(kind) == 0 && mayGo(kinds, i, due) &&
                           std::ranges::all_of(boxes[i], [&](int b) {
                             return shown.count(b) == 0 || shownElsewhere(boxes, i, b);
                           });
        if (!spare) continue;
        const float there = chosen[i].metrics.difficulty();
        const float its = level.metrics.difficulty();
        const float gap =
            std::abs(there - its) + ((there > target) != (its > target) ? kAcrossTheTarget : 0);
        if (!best || gap < bestGap) {
          best = {&level, i};
          bestGap = gap;
        }
      }
    }
    if (!best) return;
    chosen[best->second] = *best->first;
    kinds[best->second] = broughtKinds(chosen[best->second]);
    boxes[best->second] = BoxGenerator::boxesOf(chosen[best->second].text);
  }
}

}  // namespace

std::set<int> BoxGenerator::boxesOf(const std::string& levelText) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(levelText);
  return layout ? LayoutProposer::boxesOf(*layout) : std::set<int>{};
}

std::set<int> BoxGenerator::mustShow(int box, const std::set<int>& lackedBefore) {
  std::set<int> shown = lackedBefore;
  for (int earlier = 2; earlier < std::min(box, LayoutProposer::kLastBox); ++earlier) {
    if ((box + earlier) % 2 == 1 || box == LayoutProposer::kLastBox) shown.insert(earlier);
  }
  return shown;
}

std::map<std::string, int> BoxGenerator::dueBy(
    int box, const std::map<int, std::vector<std::string>>& earlier) {
  std::map<int, std::vector<std::set<std::string>>> kinds;
  for (const auto& [other, texts] : earlier) {
    for (const std::string& text : texts) {
      const std::optional<LevelLayout> layout = LevelLayout::parse(text);
      if (layout) kinds[other].push_back(BoxObjects::kindsOf(*layout));
    }
  }
  std::map<std::string, int> due;
  const int last = LayoutProposer::kLastBox;
  for (const std::string& kind : BoxObjects::introducedKinds()) {
    const int from = BoxObjects::boxOf(kind);
    if (from >= box || box > last) continue;
    int back = 0;
    for (const auto& [other, levels] : kinds) {
      if (other <= from || other >= box) continue;
      back += static_cast<int>(
          std::ranges::count_if(levels, [&kind](const auto& its) { return its.count(kind) > 0; }));
    }
    // Its share of the levels back by this box, rounded up.
    const int boxesAfter = last - from;
    const int byNow = (BoxObjects::kComesBack * (box - from) + boxesAfter - 1) / boxesAfter;
    if (byNow > back) due[kind] = byNow - back;
  }
  if (box > LayoutProposer::kNightBox && box < LayoutProposer::kLastBox) {
    due["lightBulb"] = kLaterNights;
  }
  return due;
}

std::set<int> BoxGenerator::wantedBoxes(const Options& options) {
  std::set<int> wanted = mustShow(options.box, options.lackedBefore);
  for (const auto& [kind, levels] : options.due) {
    wanted.insert(kind == "lightBulb" ? LayoutProposer::kNightBox : BoxObjects::boxOf(kind));
  }
  return wanted;
}

std::set<int> BoxGenerator::lackedBy(int box, const std::vector<std::string>& levelsBefore) {
  std::set<int> lacked;
  if (levelsBefore.empty()) return lacked;
  for (int earlier = 2; earlier < box - 1; ++earlier) lacked.insert(earlier);
  for (const std::string& text : levelsBefore) {
    for (const int shown : boxesOf(text)) lacked.erase(shown);
  }
  return lacked;
}

std::vector<GeneratedLevel> BoxGenerator::choose(std::vector<GeneratedLevel> levels, int count,
                                                 int box, float target, int above,
                                                 const std::set<int>& lackedBefore,
                                                 const std::map<std::string, int>& due) {
  const std::set<int> shown = mustShow(box, lackedBefore);
  std::stable_sort(levels.begin(), levels.end(), easier);
  // Those easier than the target and those harder, each part spread evenly
  // (the other part makes up for one that falls short).
  const auto split = std::find_if(levels.begin(), levels.end(), [target](const auto& level) {
    return level.metrics.difficulty() > target;
  });
  const std::vector<GeneratedLevel> easierOnes(levels.begin(), split);
  const std::vector<GeneratedLevel> harderOnes(split, levels.end());
  const int fromBelow =
      std::min(static_cast<int>(easierOnes.size()),
               std::max(count - above, count - static_cast<int>(harderOnes.size())));
  std::vector<GeneratedLevel> chosen = spread(easierOnes, fromBelow);
  const std::vector<GeneratedLevel> harder = spread(harderOnes, count - fromBelow);
  chosen.insert(chosen.end(), harder.begin(), harder.end());
  std::vector<std::set<int>> boxes;
  for (const GeneratedLevel& level : chosen) boxes.push_back(boxesOf(level.text));
  const auto taken = [&chosen](const GeneratedLevel& level) {
    return std::any_of(chosen.begin(), chosen.end(),
                       [&level](const GeneratedLevel& c) { return c.seed == level.seed; });
  };
  for (const int earlier : shown) {
    if (shownElsewhere(boxes, boxes.size(), earlier)) continue;
    // The level of that box nearest the middle difficulty comes in, in the
    // place of the level nearest its difficulty whose boxes the others show.
    const float middle = chosen.empty() ? 0 : chosen[chosen.size() / 2].metrics.difficulty();
    const GeneratedLevel* incoming = nullptr;
    for (const GeneratedLevel& level : levels) {
      if (taken(level) || boxesOf(level.text).count(earlier) == 0) continue;
      if (incoming == nullptr || std::abs(level.metrics.difficulty() - middle) <
                                     std::abs(incoming->metrics.difficulty() - middle)) {
        incoming = &level;
      }
    }
    if (incoming == nullptr) continue;
    std::optional<size_t> place;
    for (size_t i = 0; i < chosen.size(); ++i) {
      const bool spare = std::all_of(boxes[i].begin(), boxes[i].end(), [&](int b) {
        return shown.count(b) == 0 || shownElsewhere(boxes, i, b);
      });
      const float gap = std::abs(chosen[i].metrics.difficulty() - incoming->metrics.difficulty());
      if (spare && (!place || gap < std::abs(chosen[*place].metrics.difficulty() -
                                             incoming->metrics.difficulty()))) {
        place = i;
      }
    }
    if (!place) continue;
    chosen[*place] = *incoming;
    boxes[*place] = boxesOf(incoming->text);
  }
  if (box >= BoxRules::kMixedFrom) bringEarlierBoxes(levels, box, target, chosen, boxes);
  for (const auto& [kind, levelsOfIt] : due) {
    bringDue(levels, target, shown, kind, levelsOfIt, due, chosen, boxes);
  }
  keepTheDropOffTheHardest(levels, chosen);
  return chosen;
}

std::vector<GeneratedLevel> BoxGenerator::hardest(std::vector<GeneratedLevel> levels, int count,
                                                  const std::map<std::string, int>& due) {
  std::stable_sort(levels.begin(), levels.end(), easier);
  const size_t keep = std::min(levels.size(), static_cast<size_t>(std::max(count, 0)));
  std::vector<size_t> chosen;  // places in `levels`
  for (size_t i = levels.size() - keep; i < levels.size(); ++i) chosen.push_back(i);
  // The game's mechanics first: a level that brings one pushes out a level
  // whose every mechanic another shows (its other kinds may go); then every
  // other kind, pushing out only levels whose every kind the others show.
  bringKinds(levels, chosen, mechanicsOf);
  bringKinds(levels, chosen, objectKinds);
  bringUpTo(levels, chosen, "lightBulb", kLastBoxNights, due);
  for (const auto& [kind, levelsOfIt] : due) bringUpTo(levels, chosen, kind, levelsOfIt, due);
  std::vector<GeneratedLevel> picked;
  for (const size_t i : chosen) picked.push_back(std::move(levels[i]));
  std::stable_sort(picked.begin(), picked.end(), easier);
  return picked;
}

std::set<std::string> BoxGenerator::missingMechanics(const std::vector<GeneratedLevel>& levels) {
  std::set<std::string> missing(std::begin(kMechanics), std::end(kMechanics));
  for (const GeneratedLevel& level : levels) {
    for (const std::string& mechanic : mechanicsOf(level)) missing.erase(mechanic);
  }
  return missing;
}

std::vector<GeneratedLevel> BoxGenerator::collect(const Options& options, int lesson, int wanted,
                                                  uint32_t& seed, const std::set<int>& missing) {
  const bool teaching = lesson > 0;
  const int teachingKind = teaching ? BoxRules::teachingKind(options.box, lesson) : 0;
  std::vector<GeneratedLevel> found;
  LevelPlayer player(resources_);
  if (!player.ready()) {
    log_ << "cannot launch the game headless: " << player.error() << "\n";
    return found;
  }
  player.setBox(options.box);
  LevelGenerator generator(player, texts_);
  generator.setRules(BoxRules::madeBy(options.rules));
  const uint32_t last = options.firstSeed + static_cast<uint32_t>(options.mostSeeds);
  const auto bringsMissing = [&](uint32_t candidate) {
    return std::ranges::any_of(LayoutProposer::mixInsFor(options.box, false, candidate),
                               [&missing](int box) { return missing.count(box) > 0; });
  };
  for (; seed < last && static_cast<int>(found.size()) < wanted; ++seed) {
    const bool insisting = !missing.empty();
    if (insisting && !bringsMissing(seed)) continue;
    if ((teaching ? refusedLessons_[lesson] : refused_[insisting ? options.insist : 0])
            .count(seed) > 0) {
      continue;
    }
    std::optional<GeneratedLevel> level =
        insisting ? generator.insist(options.box, seed, options.insist)
                  : generator.generate(options.box, teaching, seed, teachingKind);
    // A seed insisted on is marked: its refusal says nothing of the seed
    // tried plainly (a log of `generate` may be read to skip plain seeds).
    const char* const mode = teaching ? " (teaching)" : insisting ? kInsisting : "";
    // Each seed's line is written out at once: a run stopped half way
    // leaves the log of every seed it tried.
    if (!level) {
      log_ << "seed " << seed << mode << ": " << generator.lastRefusal() << std::endl;
      continue;
    }
    // A level alike to one found or shipped in an earlier box is the same
    // puzzle again.
    const std::optional<LevelLayout> layout = LevelLayout::parse(level->text);
    if (layout && std::ranges::any_of(alike_, [&layout](const LevelLayout& other) {
          return LevelLikeness::alike(*layout, other);
        })) {
      // Not a refusal of the seed itself (a sift's log must not skip it).
      log_ << "seed " << seed << mode << " alike to another level" << std::endl;
      continue;
    }
    if (layout) alike_.push_back(*layout);
    level->insisted = insisting;
    log_ << "seed " << seed << mode << ": kept on the phone, " << level->metrics.text()
         << std::endl;
    found.push_back(std::move(*level));
  }
  log_.flush();
  return found;
}

void BoxGenerator::sift(const Options& options, std::set<int> boxes, int lesson) {
  log_ << kSiftHeader << options.box << " insist=" << options.insist
       << " rules=" << BoxRules::madeBy(options.rules);
  if (lesson > 0) log_ << kSiftLesson << lesson;
  log_ << "\n";
  const uint32_t last = options.firstSeed + static_cast<uint32_t>(options.mostSeeds);
  if (boxes.empty()) boxes = wantedBoxes(options);
  const std::set<int> missing = options.insist > 0 && lesson == 0 ? boxes : std::set<int>{};
  uint32_t seed = options.firstSeed;
  // Every other device checks a few levels at once: each launches once a batch.
  const int batch = lesson > 0 ? options.teachingChoice : kSiftBatch;
  while (seed < last) {
    for (const GeneratedLevel& level :
         passing(options, collect(options, lesson, batch, seed, missing))) {
      log_ << "seed " << level.seed << " passes on every device" << std::endl;
    }
  }
}

BoxGenerator::Sifted BoxGenerator::refusedSeeds(const std::string& log) {
  Sifted sifted;
  std::set<uint32_t>& refused = sifted.refused;
  std::set<uint32_t> kept;  // puzzle seeds kept on the phone
  std::set<uint32_t> refusedOnDevice;
  std::set<uint32_t> keptLessons;  // a lesson's sift's seeds kept on the phone
  bool lessonSift = false;
  std::istringstream lines(log);
  std::string line;
  // The seeds tried the log's way: plainly, or insisting as its first line says.
  std::string seedLine = "seed %lu: %n";
  // The lesson a teaching seed was tried for: the first until the log names it found.
  int lesson = 1;
  while (std::getline(lines, line)) {
    // A run killed while writing leaves its last line cut: "seed 7: ke" said
    // neither kept nor refused.
    if (lines.eof()) break;
    unsigned long seed = 0;
    int end = 0;
    if (line.rfind(kLessonFound, 0) == 0) {
      ++lesson;
    } else if (std::sscanf(line.c_str(), "seed %lu (teaching): %n", &seed, &end) == 1 && end > 0) {
      if (line.compare(static_cast<size_t>(end), 4, "kept") != 0) {
        sifted.refusedLessons[lesson].insert(static_cast<uint32_t>(seed));
      } else if (lessonSift) {
        keptLessons.insert(static_cast<uint32_t>(seed));
      }
    } else if (line.rfind(kSiftHeader, 0) == 0) {
      const size_t insist = line.find(" insist=");
      if (insist != std::string::npos) sifted.insist = std::atoi(line.c_str() + insist + 8);
      const size_t rules = line.find(" rules=");
      if (rules != std::string::npos) sifted.rules = std::atoi(line.c_str() + rules + 7);
      const size_t sifting = line.find(kSiftLesson);
      if (sifting != std::string::npos) {
        lessonSift = true;
        lesson = std::atoi(line.c_str() + sifting + std::char_traits<char>::length(kSiftLesson));
      }
      if (sifted.insist > 0) seedLine = std::string("seed %lu") + kInsisting + ": %n";
    } else if (std::sscanf(line.c_str(), seedLine.c_str(), &seed, &end) == 1 && end > 0) {
      const bool keptHere = line.compare(static_cast<size_t>(end), 4, "kept") == 0;
      (keptHere ? kept : refused).insert(static_cast<uint32_t>(seed));
    } else if (std::sscanf(line.c_str(), "seed %lu refused on %n", &seed, &end) == 1 && end > 0) {
      refusedOnDevice.insert(static_cast<uint32_t>(seed));
    }
  }
  // A teaching seed's level refused on a device is no puzzle seed's; a
  // lesson's sift tries no puzzle seed.
  for (const uint32_t seed : refusedOnDevice) {
    if (kept.count(seed) > 0) refused.insert(seed);
    if (keptLessons.count(seed) > 0) sifted.refusedLessons[lesson].insert(seed);
  }
  return sifted;
}

std::vector<GeneratedLevel> BoxGenerator::passing(const Options& options,
                                                  std::vector<GeneratedLevel> levels) {
  std::vector<std::string> faults;
  if (!DeviceCheck(resources_, log_)
           .check(options.box, BoxRules::madeBy(options.rules), levels, faults)) {
    return {};
  }
  std::vector<GeneratedLevel> passed;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (faults[i].empty()) {
      passed.push_back(std::move(levels[i]));
      continue;
    }
    // A level refused here is no level of the box: levels alike to it may come.
    const std::optional<LevelLayout> refused = LevelLayout::parse(levels[i].text);
    if (!refused) continue;
    const std::string text = refused->text();
    std::erase_if(alike_, [&text](const LevelLayout& other) { return other.text() == text; });
  }
  return passed;
}

void BoxGenerator::markDropWins(const Options& options, std::vector<GeneratedLevel>& levels) {
  const int rules = BoxRules::madeBy(options.rules);
  if (!BoxRules::forLevel(options.box, false, 0, rules).dropMayWin) return;
  // On every device: a device's own physics may let the drop win.
  for (const std::string& device : DeviceCheck::devices()) {
    LevelPlayer player(resources_, device);
    if (!player.ready()) continue;
    player.setBox(options.box);
    KeepRules keep(player);
    for (GeneratedLevel& level : levels) {
      level.dropWins = level.dropWins || keep.drops(level.text).wins > 0;
    }
  }
}

std::vector<GeneratedLevel> BoxGenerator::generate(const Options& options) {
  const uint32_t last = options.firstSeed + static_cast<uint32_t>(options.mostSeeds);
  uint32_t seed = options.firstSeed;
  std::vector<GeneratedLevel> levels;
  const int teaching = std::min(BoxRules::teachingLevels(options.box), options.levels);
  for (int level = 1; level <= teaching; ++level) {
    std::vector<GeneratedLevel> found;
    while (found.empty() && seed < last) {
      found = passing(options, collect(options, level, options.teachingChoice, seed));
    }
    if (found.empty()) return levels;
    // A teaching level is the easiest found of its kind.
    levels.push_back(*std::min_element(found.begin(), found.end(), easier));
    log_ << kLessonFound << level << ": seed " << levels.back().seed << "\n";
  }
  const bool last_box = options.box == LayoutProposer::kLastBox;
  const int others = options.levels - static_cast<int>(levels.size());
  const float choice = last_box ? kHardestChoice : options.choice;
  const int pool = static_cast<int>(std::ceil(static_cast<float>(others) * choice));
  const std::set<int> shown = mustShow(options.box, options.lackedBefore);
  if (!options.due.empty()) {
    log_ << "the box brings back, in as many levels:";
    for (const auto& [kind, count] : options.due) log_ << " " << kind << " " << count;
    log_ << "\n";
  }
  std::vector<GeneratedLevel> found;
  // The kinds the box must bring that fewer levels found hold than it asks.
  const auto dueKindsShort = [&]() {
    std::set<std::string> short_;
    for (const auto& [kind, count] : options.due) {
      const auto holds = [&kind](const GeneratedLevel& level) {
        return broughtKinds(level).count(kind) > 0;
      };
      if (std::ranges::count_if(found, holds) < count) short_.insert(kind);
    }
    return short_;
  };
  // The last box waits for a level of every mechanic of the game.
  // The earlier boxes the box must show that no level found shows yet, and
  // those whose objects fewer levels found bring than it must bring.
  const auto missingBoxes = [&]() {
    std::set<int> missing = shown;
    for (const GeneratedLevel& level : found) {
      for (const int box : boxesOf(level.text)) missing.erase(box);
    }
    for (const std::string& kind : dueKindsShort()) {
      missing.insert(kind == "lightBulb" ? LayoutProposer::kNightBox : BoxObjects::boxOf(kind));
    }
    return missing;
  };
  const auto showsAll = [&]() {
    return last_box ? missingMechanics(found).empty() && dueKindsShort().empty()
                    : missingBoxes().empty();
  };
  while (seed < last && (static_cast<int>(found.size()) < pool || !showsAll())) {
    const int wanted = std::max(1, pool - static_cast<int>(found.size()));
    const bool insisting =
        options.insist > 0 && !last_box && static_cast<int>(found.size()) >= pool;
    std::vector<GeneratedLevel> more = passing(
        options, collect(options, 0, wanted, seed, insisting ? missingBoxes() : std::set<int>{}));
    found.insert(found.end(), more.begin(), more.end());
    if (!last_box || more.empty()) continue;
    log_ << found.size() << " levels found, none yet with:";
    for (const std::string& mechanic : missingMechanics(found)) log_ << " " << mechanic;
    log_ << "\n";
  }
  markDropWins(options, found);
  const std::vector<GeneratedLevel> chosen =
      last_box
          ? hardest(std::move(found), others, options.due)
          : choose(std::move(found), others, options.box,
                   options.target > 0 ? options.target : BoxRules::targetDifficulty(options.box),
                   options.target > 0 ? aboveTheMedian(options.levels) : others - others / 2,
                   options.lackedBefore, options.due);
  levels.insert(levels.end(), chosen.begin(), chosen.end());
  return levels;
}

bool BoxGenerator::write(const Options& options, const std::vector<GeneratedLevel>& levels,
                         const std::string& folder) {
  const int box = options.box;
  const std::filesystem::path levelsFolder(folder);
  const std::filesystem::path records = levelsFolder / "solutions";
  std::error_code error;
  std::filesystem::create_directories(records, error);
  std::vector<SolutionFile::Entry> entries;
  bool written = true;
  for (size_t i = 0; i < levels.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    const std::string name = std::to_string(box) + "_" + std::to_string(level) + ".xml";
    written = writeFile(levelsFolder / name, levels[i].text) && written;
    entries.push_back({level, levels[i].solution,
                       levels[i].metrics.text() + " seed=" + std::to_string(levels[i].seed) +
                           (levels[i].insisted ? " insisted" : "")});
  }
  written = writeFile(records / SolutionFile::solutionsName(box),
                      SolutionFile::solutionsText(box, entries)) &&
            written;
  written =
      writeFile(records / SolutionFile::recipeName(box),
                SolutionFile::recipeText(
                    box, {options.firstSeed, options.mostSeeds, options.levels, options.insist,
                          options.target, options.choice, BoxRules::madeBy(options.rules)})) &&
      written;
  return writeFile(records / SolutionFile::metricsName(box),
                   SolutionFile::metricsText(box, entries)) &&
         written;
}

std::optional<BoxGenerator::Options> BoxGenerator::recipe(int box, const std::string& folder) {
  const std::optional<SolutionFile::Recipe> read = SolutionFile::readRecipe(
      readFile(std::filesystem::path(folder) / "solutions" / SolutionFile::recipeName(box)));
  if (!read) return std::nullopt;
  Options options;
  options.box = box;
  options.firstSeed = read->seed;
  options.mostSeeds = read->seeds;
  options.levels = read->levels;
  options.insist = read->insist;
  options.target = read->target;
  options.choice = read->choice;
  options.rules = read->rules;
  return options;
}
