#include "BoxGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "FileText.h"

namespace {

// A word without its trailing digits ("bouncer2" -> "bouncer").
std::string withoutNumber(std::string word) {
  while (!word.empty() && std::isdigit(static_cast<unsigned char>(word.back()))) word.pop_back();
  return word;
}

// The kinds of object a level holds besides the candy, its hooks, the stars
// and the creature (by element name, without a size digit), and the kinds of
// action its solution takes ("mouse", "ghost", ...: an object that takes a
// hand counts apart from one that only stands there).
std::set<std::string> objectKinds(const GeneratedLevel& level) {
  static const std::set<std::string> kEveryLevel = {"candy",    "grab",   "star",      "target",
                                                    "tutorial", "hidden", "action cut"};
  std::set<std::string> kinds;
  if (const std::optional<LevelLayout> layout = LevelLayout::parse(level.text)) {
    for (const LevelLayout::Piece& piece : layout->pieces) kinds.insert(withoutNumber(piece.name));
  }
  for (const LevelAction& action : level.solution) {
    const std::string word = action.text();
    kinds.insert("action " + withoutNumber(word.substr(0, word.find_first_of(":@"))));
  }
  for (const std::string& common : kEveryLevel) kinds.erase(common);
  return kinds;
}

// Whether another level of `levels` than the one at `skipped` holds `kind`.
bool shownElsewhere(const std::vector<std::set<std::string>>& kinds, size_t skipped,
                    const std::string& kind) {
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i != skipped && kinds[i].count(kind) > 0) return true;
  }
  return false;
}

bool easier(const GeneratedLevel& a, const GeneratedLevel& b) {
  return a.metrics.difficulty() < b.metrics.difficulty();
}

}  // namespace

std::vector<GeneratedLevel> BoxGenerator::generate(const Options& options) {
  KeepRules::Options rules;
  rules.mechanism = LayoutProposer::mechanismOf(options.box);
  if (options.hardest) rules.mostRandomShare = kHardestRandomShare;
  LevelGenerator generator(player_, rules);
  uint32_t seed = options.firstSeed;
  const int teachingCount = LayoutProposer::teachingKinds(options.box) == 0
                                ? 0
                                : std::min(options.teaching, options.levels);
  std::vector<GeneratedLevel> levels =
      spread(collectTeaching(generator, options, teachingCount, seed), teachingCount);
  const int others = options.levels - static_cast<int>(levels.size());
  const int pool = static_cast<int>(std::ceil(static_cast<float>(others) * options.choice));
  std::vector<GeneratedLevel> found = collect(generator, options, false, pool, seed);
  const std::vector<GeneratedLevel> chosen =
      options.hardest ? hardest(std::move(found), others) : spread(std::move(found), others);
  levels.insert(levels.end(), chosen.begin(), chosen.end());
  return levels;
}

KeepRules::Options BoxGenerator::rulesFor(int box, int level, bool hardest) {
  KeepRules::Options rules;
  rules.mechanism = LayoutProposer::mechanismOf(box);
  if (hardest) rules.mostRandomShare = kHardestRandomShare;
  const bool teaching = LayoutProposer::teachingKinds(box) > 0 && level <= Options{}.teaching;
  if (!teaching) {
    rules.mostRandomShare = std::min(rules.mostRandomShare, LevelGenerator::kPuzzleRandomShare);
  }
  return rules;
}

std::vector<GeneratedLevel> BoxGenerator::collect(LevelGenerator& generator, const Options& options,
                                                  bool teaching, int wanted, uint32_t& seed,
                                                  int teachingKind) {
  std::vector<GeneratedLevel> found;
  const uint32_t last = options.firstSeed + static_cast<uint32_t>(options.mostSeeds);
  for (; seed < last && static_cast<int>(found.size()) < wanted; ++seed) {
    std::optional<GeneratedLevel> level =
        generator.generate(options.box, teaching, seed, teachingKind);
    if (!level) {
      log_ << "seed " << seed << ": " << generator.lastRefusal() << "\n";
      continue;
    }
    log_ << "seed " << seed << (teaching ? " (teaching)" : "") << ": kept, "
         << level->metrics.text() << "\n";
    found.push_back(std::move(*level));
  }
  log_.flush();
  return found;
}

std::vector<GeneratedLevel> BoxGenerator::collectTeaching(LevelGenerator& generator,
                                                          const Options& options, int wanted,
                                                          uint32_t& seed) {
  const int kinds = LayoutProposer::teachingKinds(options.box);
  std::vector<GeneratedLevel> found;
  for (int kind = 0; kind < kinds; ++kind) {
    const int share = wanted / kinds + (kind < wanted % kinds ? 1 : 0);
    const int pool = static_cast<int>(std::ceil(static_cast<float>(share) * options.choice));
    std::vector<GeneratedLevel> some = collect(generator, options, true, pool, seed, kind);
    // A teaching level is the easiest found of its kind.
    std::stable_sort(some.begin(), some.end(),
                     [](const GeneratedLevel& a, const GeneratedLevel& b) {
                       return a.metrics.difficulty() < b.metrics.difficulty();
                     });
    some.resize(std::min(some.size(), static_cast<size_t>(share)));
    found.insert(found.end(), some.begin(), some.end());
  }
  return found;
}

std::vector<GeneratedLevel> BoxGenerator::spread(std::vector<GeneratedLevel> levels, int count) {
  std::stable_sort(levels.begin(), levels.end(),
                   [](const GeneratedLevel& a, const GeneratedLevel& b) {
                     return a.metrics.difficulty() < b.metrics.difficulty();
                   });
  const int have = static_cast<int>(levels.size());
  if (have <= count) return levels;
  std::vector<GeneratedLevel> picked;
  for (int i = 0; i < count; ++i) {
    const int index = count == 1 ? 0 : i * (have - 1) / (count - 1);
    picked.push_back(levels[static_cast<size_t>(index)]);
  }
  return picked;
}

std::vector<GeneratedLevel> BoxGenerator::hardest(std::vector<GeneratedLevel> levels, int count) {
  std::stable_sort(levels.begin(), levels.end(), easier);
  const size_t keep = std::min(levels.size(), static_cast<size_t>(std::max(count, 0)));
  std::vector<GeneratedLevel> easiest(levels.begin(),
                                      levels.end() - static_cast<std::ptrdiff_t>(keep));
  levels.erase(levels.begin(), levels.end() - static_cast<std::ptrdiff_t>(keep));
  std::vector<std::set<std::string>> kinds;
  for (const GeneratedLevel& level : levels) kinds.push_back(objectKinds(level));
  // The hardest of the others first, so that the hardest with a kind comes in.
  for (auto other = easiest.rbegin(); other != easiest.rend(); ++other) {
    const std::set<std::string> its = objectKinds(*other);
    const bool bringsAKind = std::any_of(its.begin(), its.end(), [&](const std::string& kind) {
      return !shownElsewhere(kinds, kinds.size(), kind);
    });
    if (!bringsAKind) continue;
    // The easiest chosen level whose every kind another chosen level shows.
    for (size_t i = 0; i < levels.size(); ++i) {
      const bool spare = std::all_of(kinds[i].begin(), kinds[i].end(), [&](const std::string& k) {
        return shownElsewhere(kinds, i, k);
      });
      if (!spare) continue;
      levels[i] = *other;
      kinds[i] = its;
      break;
    }
  }
  std::stable_sort(levels.begin(), levels.end(), easier);
  return levels;
}

bool BoxGenerator::write(int box, const std::vector<GeneratedLevel>& levels,
                         const std::string& folder) {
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
                       levels[i].metrics.text() + " seed=" + std::to_string(levels[i].seed)});
  }
  written = writeFile(records / SolutionFile::solutionsName(box),
                      SolutionFile::solutionsText(box, entries)) &&
            written;
  return writeFile(records / SolutionFile::metricsName(box),
                   SolutionFile::metricsText(box, entries)) &&
         written;
}
