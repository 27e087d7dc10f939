/*
 * Loads, saves and indexes the recorded play of one level. load() takes touches, candy and lamp
 * positions each from the first readable path, and process() turns the flat touch list into taps
 * and swipes in events_ and into touchesWrap_, the raw touches by time. touchesInRange and
 * eventsAtTime search those two, so touches_ shows up there only after process(), which works once
 * per object. Candy and lamp positions stay apart, keyed by frame. Saving writes the touches and
 * positions but not the gestures, which are worked out again from the touches.
 */
#include "classes/hints/LevelHint.h"

#include <cstdio>
#include <filesystem>
#include <limits>

#include "classes/hints/HintArchive.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

// Both limits are multiplied by the device scale in the constructor: at scale 2 a swipe needs a
// length of 60, and a repeated tap must land less than 80 away.
constexpr int kSwipeLength = 30;
constexpr int kTapDistance = 40;
constexpr const char* kCandySuffix = "_candy";
constexpr const char* kLampSuffix = "_lamp";
// The tall phone screen's and the tablet's hints lie in these subfolders of the resources.
constexpr const char* kTallScreenFolder = "5/";
constexpr const char* kTabletFolder = "tablet/";
constexpr mode_t kFileMode = 0644;

}  // namespace

LevelHint::LevelHint(int levelIndex, int packIndex)
    : level(levelIndex),
      pack(packIndex),
      MIN_SWIPE_LENGTH(kSwipeLength * deviceScale()),
      MIN_TAP_DISTANCE(kTapDistance * deviceScale()) {}

// --- Files ---------------------------------------------------------------------------------------

std::string LevelHint::fileName(int packIndex, int levelIndex, const std::string& suffix) {
  char name[96];
  // Pack 0, level 4 at scale 2 gives "hint_p00_l04_2.000000", then the suffix and ".dat". Since
  // the scale is part of the name, a hint saved at one scale is not found at another.
  std::snprintf(name, sizeof name, "hint_p%0*i_l%0*i_%f", 2, packIndex, 2, levelIndex,
                static_cast<double>(deviceScale()));
  return name + suffix + ".dat";
}

std::string LevelHint::shippedFolder() {
  // Checked first, so a tall screen wins over the tablet test. A retina tablet uses the main
  // resource folder.
  if (IS_TALL_SCREEN) return kTallScreenFolder;
  return IS_IPAD && !IS_RETINA ? kTabletFolder : "";
}

std::string LevelHint::shippedPath(const std::string& suffix) const {
  return ResourceMgr::resourceFolder() + "/" + shippedFolder() + fileName(pack, level, suffix);
}

std::string LevelHint::recordedPath(const std::string& suffix) const {
  return Paths::dataFile(fileName(pack, level, suffix));
}

std::string LevelHint::hintFileName() const { return shippedPath(""); }
std::string LevelHint::candyFileName() const { return shippedPath(kCandySuffix); }
std::string LevelHint::lampFileName() const { return shippedPath(kLampSuffix); }
std::string LevelHint::recordedHintFileName() const { return recordedPath(""); }
std::string LevelHint::recordedCandyFileName() const { return recordedPath(kCandySuffix); }
std::string LevelHint::recordedLampFileName() const { return recordedPath(kLampSuffix); }

template <class T, class Read>
std::optional<T> LevelHint::readFirst(const std::vector<std::string>& paths, Read read,
                                      std::string& problem) {
  // Stays as the answer when the list is empty or holds only empty paths.
  problem = "no file";
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    std::string error;
    const std::optional<std::string> bytes = AtomicFile::read(path, &error);
    if (!bytes) {
      // An empty error means the file is simply not there, which is normal for a fallback list and
      // is not reported.
      problem = error.empty() ? "there is no file " + path : error;
      if (!error.empty()) reportAssertion("Hint file " + path + " cannot be read: " + error);
      continue;
    }
    std::optional<T> value = read(*bytes, &error);
    if (value) {
      // A later path that works wipes out the complaint about an earlier one.
      problem.clear();
      return value;
    }
    problem = error;
    reportAssertion("Hint file " + path + " is unreadable: " + error);
  }
  return std::nullopt;
}

// Success depends on the touches alone; candy and lamp files are optional, and a missing one
// leaves its records and flag as they were.
bool LevelHint::load(const std::vector<std::string>& touchPaths,
                     const std::vector<std::string>& candyPaths,
                     const std::vector<std::string>& lampPaths) {
  using Touches = std::vector<Ref<TouchRecord>>;
  using Records = std::map<int, CandyRecord>;
  auto touches = readFirst<Touches>(touchPaths, HintArchive::unarchiveTouches, touchFileProblem_);
  if (touches) {
    touches_ = std::move(*touches);
    process();
  }
  std::string problem;
  if (auto candy = readFirst<Records>(candyPaths, HintArchive::unarchiveCandyRecords, problem)) {
    candyRecords_ = std::move(*candy);
    process();
    candyRecorded_ = true;
  }
  if (auto lamp = readFirst<Records>(lampPaths, HintArchive::unarchiveCandyRecords, problem)) {
    lampRecords_ = std::move(*lamp);
    process();
    lampRecorded_ = true;
  }
  // Still true after the move above, which emptied the vector but not the optional around it.
  return touches.has_value();
}

// A recorded file that cannot be read falls back to the shipped one.
void LevelHint::loadHint() {
  load({recordedPath(""), shippedPath("")}, {recordedPath(kCandySuffix), shippedPath(kCandySuffix)},
       {recordedPath(kLampSuffix), shippedPath(kLampSuffix)});
}

bool LevelHint::loadFrom(const std::string& touchPath, const std::string& candyPath,
                         const std::string& lampPath) {
  return load({touchPath}, {candyPath}, {lampPath});
}

namespace {

// "x.dat" -> "x_candy.dat" when that file is there, else "".
std::string besideFile(const std::string& touchPath, const std::string& suffix) {
  std::filesystem::path path(touchPath);
  // Only the last extension is split off, so the dot inside a scale such as "2.000000" stays in
  // the name.
  path.replace_filename(path.stem().string() + suffix + path.extension().string());
  std::error_code error;
  return std::filesystem::exists(path, error) ? path.string() : "";
}

}  // namespace

bool LevelHint::loadFromTouchFile(const std::string& touchPath) {
  return loadFrom(touchPath, besideFile(touchPath, kCandySuffix),
                  besideFile(touchPath, kLampSuffix));
}

namespace {

// A failed write leaves the previous file as it was.
bool writeFile(const std::string& path, const std::string& bytes) {
  // No bytes counts as a failure, so an existing file is never replaced by an empty one.
  std::string error = bytes.empty() ? "nothing to write" : "";
  if (error.empty() && AtomicFile::write(path, bytes, kFileMode, &error)) return true;
  Log::error("Hint file " + path + " not written: " + error);
  reportAssertion("Assert");
  return false;
}

void removeFile(const std::string& path) {
  std::error_code error;
  // A file that is already gone sets no error here, so removing twice is quiet.
  std::filesystem::remove(path, error);
  if (error) Log::error("Error removing file at path: " + path + " " + error.message());
}

}  // namespace

bool LevelHint::saveTo(const std::string& touchPath, const std::string& candyPath,
                       const std::string& lampPath) const {
  bool saved = true;
  // &= always calls its right side, so one failed file does not stop the others, yet the result is
  // false if any failed.
  if (!touchPath.empty()) saved &= writeFile(touchPath, HintArchive::archiveTouches(touches_));
  if (!candyPath.empty()) {
    saved &= writeFile(candyPath, HintArchive::archiveCandyRecords(candyRecords_));
  }
  if (!lampPath.empty()) {
    saved &= writeFile(lampPath, HintArchive::archiveCandyRecords(lampRecords_));
  }
  return saved;
}

// A recording without candy or lamp positions also removes those of an
// earlier recording: they would pin the candy to the old play.
bool LevelHint::saveHint() {
  if (!candyRecorded_) removeFile(recordedCandyFileName());
  if (!lampRecorded_) removeFile(recordedLampFileName());
  return saveTo(recordedHintFileName(), candyRecorded_ ? recordedCandyFileName() : "",
                lampRecorded_ ? recordedLampFileName() : "");
}

// --- Records -------------------------------------------------------------------------------------

void LevelHint::addTouch(TouchRecord* touch) {
  if (touch != nullptr) touches_.emplace_back(touch);
}

void LevelHint::addEventAtTime(ReplayEventRecord* event, float time) {
  // Events of the same time are kept together in the order they were added.
  events_[time].emplace_back(event);
}

const CandyRecord* LevelHint::candyRecord(int frame) const {
  auto found = candyRecords_.find(frame);
  return found == candyRecords_.end() ? nullptr : &found->second;
}

const CandyRecord* LevelHint::lampRecord(int frame) const {
  auto found = lampRecords_.find(frame);
  return found == lampRecords_.end() ? nullptr : &found->second;
}

void LevelHint::addCandyRecordForFrame(const CandyRecord& record, int frame) {
  // A second record for a frame replaces the first. candyRecorded_ is not touched here, and
  // saveHint goes by that flag, not by the map.
  candyRecords_[frame] = record;
}

void LevelHint::addLampRecordForFrame(const CandyRecord& record, int frame) {
  lampRecords_[frame] = record;
}

std::vector<TouchRecord*> LevelHint::touchesInRange(float start, float end) const {
  std::vector<TouchRecord*> found;
  // An empty or reversed range (or NaN) holds nothing; walking it would run
  // past the end of the index.
  if (!(start < end)) return found;
  // The range leaves out start and includes end: touches at 0.1, 0.2 and 0.3 asked for from 0.1 to
  // 0.3 give the last two. Back-to-back ranges thus give each touch once.
  const auto last = touchesWrap_.upper_bound(end);
  for (auto entry = touchesWrap_.upper_bound(start); entry != last; ++entry) {
    for (const Ref<TouchRecord>& touch : entry->second) found.push_back(touch.get());
  }
  return found;
}

std::vector<ReplayEventRecord*> LevelHint::eventsAtTime(float time) const {
  std::vector<ReplayEventRecord*> found;
  // Looks for exactly this float; an event at a time that differs in the last bit is not found.
  auto entry = events_.find(time);
  if (entry == events_.end()) return found;
  for (const Ref<ReplayEventRecord>& event : entry->second) found.push_back(event.get());
  return found;
}

// --- Gestures ------------------------------------------------------------------------------------

void LevelHint::addLastSegment(ReplayEventRecord* gesture,
                               const std::vector<Ref<TouchRecord>>& points) {
  if (points.size() < 2) return;
  // Adds up the path, not the distance from start to end: a finger going 20 out and 20 back has a
  // length of 40.
  gesture->length += vectDistance(points[points.size() - 2]->position(), points.back()->position());
}

// A short gesture right after a tap, near where that tap's finger lifted, is
// the same tap (a double tap shows as one).
bool LevelHint::mergesIntoTap(const ReplayEventRecord* open, const ReplayEventRecord* last,
                              const std::vector<Ref<TouchRecord>>& points, int fingerIndex,
                              float minDistance) {
  // The first gesture has no predecessor, and a swipe never absorbs a tap.
  if (last == nullptr || last->type != REPLAY_EVENT_TAP) return false;
  if (!(open->time() < last->time() + TAP_MERGE_TIME)) return false;
  // Compares the same finger only; if the earlier tap has no points for it, the gesture stands on
  // its own.
  const auto& lastPoints = fingerIndex != 0 ? last->pointsFinger2 : last->pointsFinger1;
  if (lastPoints.empty() || points.empty()) return false;
  return vectDistance(lastPoints.back()->position(), points.front()->position()) < minDistance;
}

void LevelHint::finishGesture(Ref<ReplayEventRecord>& open, Ref<ReplayEventRecord>& last,
                              const std::vector<Ref<TouchRecord>>& points, int fingerIndex) {
  // Tested before merging, so a gesture of exactly the minimum length is already a swipe and is
  // kept apart even right after a tap.
  if (open->length >= static_cast<float>(MIN_SWIPE_LENGTH)) {
    open->type = REPLAY_EVENT_SWIPE;
  } else if (mergesIntoTap(open.get(), last.get(), points, fingerIndex,
                           static_cast<float>(MIN_TAP_DISTANCE))) {
    const std::vector<Ref<TouchRecord>> merged = points;  // addTouch may grow `points`
    for (const Ref<TouchRecord>& point : merged) last->addTouch(point.get());
    // The merged gesture gets no event of its own, and last stays the earlier tap, so a third
    // quick tap can join it too. Dropping open may free the list behind points, so nothing may
    // read it afterwards.
    open = nullptr;
    return;
  } else {
    open->type = REPLAY_EVENT_TAP;
  }
  addEventAtTime(open.get(), points.front()->time);
  last = open;
  open = nullptr;
}

// Walks the touches in recorded order with at most one gesture open. A press opens it, moves
// lengthen it, and the first finger to lift closes it.
void LevelHint::process() {
  if (processed) return;
  processed = true;
  Ref<ReplayEventRecord> open;
  Ref<ReplayEventRecord> last;
  for (const Ref<TouchRecord>& touch : touches_) {
    if (touch->type == TOUCH_RECORD_BEGAN) {
      if (open) {
        // A press during an open gesture joins it, while index keeps naming the finger that began
        // it.
        open->multitouch = true;
      } else {
        open = create<ReplayEventRecord>();
        open->index = touch->index;
      }
      open->addTouch(touch.get());
      continue;
    }
    const bool lifted = touch->type == TOUCH_RECORD_ENDED || touch->type == TOUCH_RECORD_CANCELLED;
    // Without an open gesture, moves and lifts are dropped. This includes what the second finger
    // still does after the first lift has closed a two-finger gesture.
    if (!open || (!lifted && touch->type != TOUCH_RECORD_MOVED)) continue;
    const std::vector<Ref<TouchRecord>>& points = open->addTouch(touch.get());
    addLastSegment(open.get(), points);
    if (lifted) finishGesture(open, last, points, touch->index);
  }
  // Every touch is indexed, also those that the gestures skipped, and touches of equal time keep
  // their recorded order.
  for (const Ref<TouchRecord>& touch : touches_) touchesWrap_[touch->time].push_back(touch);
}
