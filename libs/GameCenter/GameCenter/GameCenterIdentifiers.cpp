/*
 * Holds the fixed tables of achievements and leaderboards and answers lookups in them. Box entries
 * are found by pack number, blades by a total of stars, and the other counters are handed out as
 * whole tables for the caller to compare. The tables store only suffixes, which identifier() joins
 * to the application's bundle name. descriptions() goes through the achievement tables to build
 * the list that the GameCenter constructor registers with the service.
 */
#include "GameCenter/GameCenterIdentifiers.h"

#include <iterator>

#include "tillerkit/helpers/Device.h"

namespace {

using Achievement = GameCenterIdentifiers::Achievement;
using CounterAchievement = GameCenterIdentifiers::CounterAchievement;

// Sizes the three box tables and bounds isBox(), so a new box needs an entry in each table as well
// as a higher count.
constexpr int BOXES = GameCenterIdentifiers::BOXES_COUNT;

// The position is the pack number: pack 2 is the Tin Box here, in the perfect table and in the
// leaderboards. Reordering one table alone would give a box another box's achievement.
constexpr Achievement kBoxCompleted[BOXES] = {
    {".acPaperBox", "Paper Box"},
    {".acVelvetBox", "Velvet Box"},
    {".acTinBox", "Tin Box"},
    {".acWizardBox", "Wizard Box"},
    {".acHeartBox", "Heart Box"},
    {".acPuzzleBox", "Puzzle Box"},
    {".acPresentBox", "Present Box"},
    {".acCometBox", "Comet Box"},
    {".acWorkshopBox", "Workshop Box"},
    {".acHiveBox", "Hive Box"},
    {".acDiscoBox", "Disco Box"},
    {".acHauntedBox", "Haunted Box"},
    {".acBoilerBox", "Boiler Box"},
    {".acLampBox", "Lamp Box"},
    {".acPantryBox", "Pantry Box"},
    {".acCushionBox", "Cushion Box"},
    {".acClockworkBox", "Clockwork Box"},
};

constexpr Achievement kBoxPerfect[BOXES] = {
    {".acPaperPerfect", "Paper Perfect"},
    {".acVelvetPerfect", "Velvet Perfect"},
    {".acTinPerfect", "Tin Perfect"},
    {".acWizardPerfect", "Wizard Perfect"},
    {".acHeartPerfect", "Heart Perfect"},
    {".acPuzzlePerfect", "Puzzle Perfect"},
    {".acPresentPerfect", "Present Perfect"},
    {".acCometPerfect", "Comet Perfect"},
    {".acWorkshopPerfect", "Workshop Perfect"},
    {".acHivePerfect", "Hive Perfect"},
    {".acDiscoPerfect", "Disco Perfect"},
    {".acHauntedPerfect", "Haunted Perfect"},
    {".acBoilerPerfect", "Boiler Perfect"},
    {".acLampPerfect", "Lamp Perfect"},
    {".acPantryPerfect", "Pantry Perfect"},
    {".acCushionPerfect", "Cushion Perfect"},
    {".acClockworkPerfect", "Clockwork Perfect"},
};

// More names than BOXES would not compile, but fewer would, leaving null pointers at the end.
constexpr const char* kBoxLeaderboards[BOXES] = {
    ".paperbox",   ".velvetbox", ".tinbox",      ".wizardbox",  ".heartbox",     ".puzzlebox",
    ".presentbox", ".cometbox",  ".workshopbox", ".hivebox",    ".discobox",     ".hauntedbox",
    ".boilerbox",  ".lampbox",   ".pantrybox",   ".cushionbox", ".clockworkbox",
};

// The total of stars that earns each blade.
constexpr CounterAchievement kBlades[] = {
    {50, {".acBronzeBlade", "Bronze Blade"}},
    {150, {".acSilverBlade", "Silver Blade"}},
    {300, {".acGoldenBlade", "Golden Blade"}},
};

// In the counter tables each entry pairs a count with its achievement, and the counts rise from
// entry to entry.
constexpr CounterAchievement kRopesCut[] = {
    {100, {".acZoviCutter", "Zovi Cutter"}},
    {800, {".acZoviCutterManiac", "Zovi Cutter Maniac"}},
    {2000, {".acUltimatecZoviCutter", "Ultimate Zovi Cutter"}},
};
constexpr CounterAchievement kBubblesPopped[] = {
    {50, {".acPopStar", "Pop Star"}},
    {300, {".acPopLegend", "Pop Legend"}},
};
constexpr CounterAchievement kSpidersBusted[] = {
    {40, {".acWebWrecker", "Web Wrecker"}},
    {200, {".acWebMaster", "Web Master"}},
};
constexpr CounterAchievement kCandiesLost[] = {
    {50, {".acButterfingers", "Butterfingers"}},
    {200, {".acSugarSpiller", "Sugar Spiller"}},
};
constexpr CounterAchievement kCandiesUnited[] = {{100, {".acSweetReunion", "Sweet Reunion"}}};
constexpr CounterAchievement kSocksUsed[] = {{200, {".acSockJuggler", "Sock Juggler"}}};

constexpr Achievement kSwiftSlicer = {".acSwiftSlicer", "Swift Slicer"};
constexpr Achievement kSliceMaster = {".acSliceMaster", "Slice Master"};
constexpr Achievement kLipSmacker = {".acLipSmacker", "Lip Smacker"};

// Both ends are checked: -1 and BOXES itself are refused, and the three lookups by pack then
// return null.
bool isBox(int pack) { return pack >= 0 && pack < BOXES; }

}  // namespace

// The suffix brings its own leading dot, so nothing is put between the two parts. It must not be
// null: check the result of boxLeaderboardSuffix() before passing it here.
std::string GameCenterIdentifiers::identifier(const char* suffix) {
  return Device::bundle() + suffix;
}

const Achievement* GameCenterIdentifiers::boxCompleted(int pack) {
  return isBox(pack) ? &kBoxCompleted[pack] : nullptr;
}

const Achievement* GameCenterIdentifiers::boxPerfect(int pack) {
  return isBox(pack) ? &kBoxPerfect[pack] : nullptr;
}

const char* GameCenterIdentifiers::boxLeaderboardSuffix(int pack) {
  return isBox(pack) ? kBoxLeaderboards[pack] : nullptr;
}

// The highest blade whose total is reached.
const Achievement* GameCenterIdentifiers::bladeForTotalStars(int totalStars) {
  // Keeps the last match, which is the highest only because kBlades is in rising order. A total of
  // 49 gives null, 149 the bronze blade, 150 the silver one and 300 or more the golden one.
  const Achievement* earned = nullptr;
  for (const CounterAchievement& blade : kBlades) {
    if (totalStars >= blade.count) earned = &blade.achievement;
  }
  return earned;
}

// The spans view constant tables that last as long as the program, so callers may keep them.
std::span<const CounterAchievement> GameCenterIdentifiers::blades() { return kBlades; }

std::span<const CounterAchievement> GameCenterIdentifiers::ropesCut() { return kRopesCut; }
std::span<const CounterAchievement> GameCenterIdentifiers::bubblesPopped() {
  return kBubblesPopped;
}
std::span<const CounterAchievement> GameCenterIdentifiers::spidersBusted() {
  return kSpidersBusted;
}
std::span<const CounterAchievement> GameCenterIdentifiers::candiesLost() { return kCandiesLost; }
std::span<const CounterAchievement> GameCenterIdentifiers::candiesUnited() {
  return kCandiesUnited;
}
std::span<const CounterAchievement> GameCenterIdentifiers::socksUsed() { return kSocksUsed; }

// These three always exist, so they come back as references, unlike the lookups that can return
// null.
const Achievement& GameCenterIdentifiers::swiftSlicer() { return kSwiftSlicer; }
const Achievement& GameCenterIdentifiers::sliceMaster() { return kSliceMaster; }
const Achievement& GameCenterIdentifiers::lipSmacker() { return kLipSmacker; }

// Lists completed boxes, perfect boxes, blades, counters and then the three single achievements.
// Leaderboards are not included.
std::vector<AchievementsService::Description> GameCenterIdentifiers::descriptions() {
  std::vector<AchievementsService::Description> list;
  auto add = [&list](const Achievement& a) { list.push_back({identifier(a.suffix), a.title}); };
  for (const Achievement& a : kBoxCompleted) add(a);
  for (const Achievement& a : kBoxPerfect) add(a);
  // Runs backwards, so the golden blade comes first and the bronze one last.
  for (auto blade = std::rbegin(kBlades); blade != std::rend(kBlades); ++blade) {
    add(blade->achievement);
  }
  // A new counter table must be added to this list too, or its achievements will be missing from
  // the registered descriptions.
  for (auto counters : {ropesCut(), bubblesPopped(), spidersBusted(), candiesLost(),
                        candiesUnited(), socksUsed()}) {
    for (const CounterAchievement& c : counters) add(c.achievement);
  }
  for (const Achievement* a : {&kSwiftSlicer, &kSliceMaster, &kLipSmacker}) add(*a);
  return list;
}
