#include "DeviceCheck.h"

#include "BoxRules.h"
#include "HintRecorder.h"

namespace {

// The device the set is measured on.
constexpr const char* kMeasuredOn = "retina";

}  // namespace

const std::vector<std::string>& DeviceCheck::devices() {
  static const std::vector<std::string> kDevices = {"phone", "retina", "tall", "tablet",
                                                    "retina-tablet"};
  return kDevices;
}

bool DeviceCheck::check(int box, int rules, const std::vector<GeneratedLevel>& levels,
                        std::vector<std::string>& faults) {
  faults.resize(levels.size());
  // The retina tablet, whose simulation differs most from the phone's,
  // refuses most levels: it comes first and spares the others their checks.
  for (const std::string device : {"retina-tablet", "tablet", "tall", "retina"}) {
    LevelPlayer player(resources_, device);
    if (!player.ready()) {
      log_ << "cannot launch the game headless as " << device << ": " << player.error() << "\n";
      return false;
    }
    player.setBox(box);
    KeepRules keep(player);
    keep.drawn().judgeMovingThings(BoxRules::forLevel(box, 1, rules).movingThings);
    keep.drawn().standRingsOnObjects(rules >= BoxRules::kLessonRules);
    keep.drawn().judgeHooksAsDrawn(rules >= BoxRules::kLessonRules);
    // A level whose hint only a random player's tries find is given up on:
    // the search costs most where it finds nothing.
    const HintRecorder::Effort effort{.randomPlayer = false,
                                      .shortStrokes = rules >= BoxRules::kDeviceRules,
                                      .shownCuts = rules >= BoxRules::kLessonRules};
    HintRecorder recorder(player, device, log_, effort);
    for (size_t i = 0; i < levels.size(); ++i) {
      if (!faults[i].empty()) continue;
      const GeneratedLevel& level = levels[i];
      // The pictures, the dearest to check on a large screen, last.
      std::string fault = keep.idleFault(level.text);
      std::optional<HintRecorder::Recorded> hint;
      if (fault.empty()) {
        const std::optional<LevelLayout> layout = LevelLayout::parse(level.text);
        const int stars = layout ? layout->count("star") : 0;
        hint = recorder.record(level.text, level.solution, box, 1, stars);
        if (!hint) fault = "no hint wins with every star";
      }
      // Words lie clear of the candy's way as the hint takes it there, the
      // play that wins on the device and the one its player is shown (the
      // phone's timing, played on a tablet whose candy swings more slowly,
      // cuts it elsewhere in its swing). Played only for a level with words.
      const bool worded = level.text.find("<tutorialText") != std::string::npos;
      if (fault.empty()) {
        PlayResult way;
        if (worded) {
          player.setCuts(HintRecorder::readableCuts(effort));  // cut as the hint was recorded
          way = player.play(level.text, hint->actions, true);
          player.setCuts(TouchGestures::Cuts::Short);
        }
        fault = keep.drawn().fault(level.text, way);
      }
      // The drop as on the phone: a device's own physics may let it win.
      // By the lesson rules a lesson is judged by what it teaches; boxes
      // made by older rules were judged as their first kind.
      const int kind = rules >= BoxRules::kLessonRules ? level.teachingKind : 0;
      const KeepRules::Options options = BoxRules::forLevel(box, level.teaching, kind, rules);
      if (fault.empty() && rules >= BoxRules::kDeviceRules) {
        fault = keep.dropFault(level.text, options);
      }
      // The retina phone, on which the set is measured, forgives a hand as
      // the phone does, and a lazy player wins no more there.
      if (fault.empty() && device == kMeasuredOn && options.forgivesAHand) {
        const std::optional<LevelLayout> layout = LevelLayout::parse(level.text);
        fault = keep.hand().fault(level.text, level.solution, layout ? layout->count("star") : 0);
        if (fault.empty()) fault = keep.lazyFault(level.text, options);
      }
      if (fault.empty()) continue;
      faults[i] = device + ": " + fault;
      log_ << "seed " << level.seed << " refused on " << faults[i] << "\n";
    }
    log_.flush();
  }
  return true;
}
