#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "classes/level/LevelHintRecords.h"
#include "classes/level/ReplayEventRecord.h"
#include "classes/level/TouchRecord.h"
#include "tillerkit/base/Object.h"

// One level's recorded hint: the touches of a winning play, optionally the
// candy's (and on a night level the first light bulb's) position in every
// step of it, and the gestures built from the touches, which the hint
// fingers show. It is read from and written to per-level files: the shipped
// ones in the resource folder (on the tall screen in its subfolder "5") and
// the recorded ones in the data folder, which take precedence.
//
// The level controller makes a new one at every level start (and loads it)
// or recording start (and fills it); main thread only.
class LevelHint : public Object, public LevelHintRecords {
public:
  // Touches that are this many seconds apart or more never merge into one tap.
  static constexpr float TAP_MERGE_TIME = 0.7f;

  LevelHint(int level, int pack);

  bool processed = false;  // the gestures are built; a level with a hint has it set
  int level = 0;
  int pack = 0;
  int MIN_SWIPE_LENGTH = 0;  // 30 times the device scale
  int MIN_TAP_DISTANCE = 0;  // 40 times the device scale

  // The files of this level at the device's scale: the shipped ones, then
  // the recorded ones.
  std::string hintFileName() const;
  std::string candyFileName() const;
  std::string lampFileName() const;
  std::string recordedHintFileName() const;
  std::string recordedCandyFileName() const;
  std::string recordedLampFileName() const;
  // "hint_p00_l04_2.000000.dat" and its "_candy" and "_lamp" forms.
  static std::string fileName(int pack, int level, const std::string& suffix = "");
  // The subfolder of the resources that holds this device's shipped hints
  // ("" for the resources themselves): the tall phone's "5/", and the
  // tablet's "tablet/" (the tablet shares its scale, and so its file names,
  // with the retina phone but not its simulation, so it needs hints of its own).
  static std::string shippedFolder();

  // Reads each kind (touches, candy, lamp) from the recorded file, or from
  // the shipped one when there is no readable recorded file; a file that
  // cannot be read is reported and counts as missing.
  void loadHint();
  // Reads the touch, candy and lamp files at these paths ("" skips a kind)
  // instead of the level's own files. Whether the touch file was read.
  bool loadFrom(const std::string& touchPath, const std::string& candyPath,
                const std::string& lampPath);
  // Reads a touch file ("x.dat") and the candy and lamp files beside it
  // ("x_candy.dat", "x_lamp.dat") when they are there. Whether the touch
  // file was read.
  bool loadFromTouchFile(const std::string& touchPath);
  // Why the last load read no touch file ("" when it read one).
  const std::string& touchFileProblem() const { return touchFileProblem_; }
  // Writes the recorded files (candy and lamp only when recorded); each file
  // is replaced whole or, when writing fails, kept and the failure reported.
  // Whether every file was written.
  bool saveHint();
  // The same into the given paths ("" skips a kind): usable without a level.
  bool saveTo(const std::string& touchPath, const std::string& candyPath,
              const std::string& lampPath) const;

  void addTouch(TouchRecord* touch);
  // Builds the gestures and the time index, once.
  void process();
  void addEventAtTime(ReplayEventRecord* event, float time);

  const std::vector<Ref<TouchRecord>>& touches() const { return touches_; }
  void setTouches(std::vector<Ref<TouchRecord>> touches) { touches_ = std::move(touches); }
  const std::map<float, std::vector<Ref<ReplayEventRecord>>>& events() const { return events_; }
  const std::map<int, CandyRecord>& candyRecords() const { return candyRecords_; }
  const std::map<int, CandyRecord>& lampRecords() const { return lampRecords_; }
  void setCandyRecorded(bool recorded) { candyRecorded_ = recorded; }
  void setLampRecorded(bool recorded) { lampRecorded_ = recorded; }

  // LevelHintRecords
  bool candyRecorded() const override { return candyRecorded_; }
  bool lampRecorded() const override { return lampRecorded_; }
  const CandyRecord* candyRecord(int frame) const override;
  const CandyRecord* lampRecord(int frame) const override;
  void addCandyRecordForFrame(const CandyRecord& record, int frame) override;
  void addLampRecordForFrame(const CandyRecord& record, int frame) override;
  std::vector<TouchRecord*> touchesInRange(float start, float end) const override;
  std::vector<ReplayEventRecord*> eventsAtTime(float time) const override;

private:
  std::string shippedPath(const std::string& suffix) const;
  std::string recordedPath(const std::string& suffix) const;
  // What the first readable file of the paths holds; nothing when none is
  // there or readable, with why the last one was not in `problem`. `read`
  // checks the bytes.
  template <class T, class Read>
  static std::optional<T> readFirst(const std::vector<std::string>& paths, Read read,
                                    std::string& problem);
  // Each kind from the first readable file of its paths.
  bool load(const std::vector<std::string>& touchPaths, const std::vector<std::string>& candyPaths,
            const std::vector<std::string>& lampPaths);
  // Adds the last segment of a finger's list to the gesture's length.
  static void addLastSegment(ReplayEventRecord* gesture,
                             const std::vector<Ref<TouchRecord>>& points);
  // Ends the open gesture with the touch that lifted its finger into `points`.
  void finishGesture(Ref<ReplayEventRecord>& open, Ref<ReplayEventRecord>& last,
                     const std::vector<Ref<TouchRecord>>& points, int fingerIndex);
  static bool mergesIntoTap(const ReplayEventRecord* open, const ReplayEventRecord* last,
                            const std::vector<Ref<TouchRecord>>& points, int fingerIndex,
                            float minDistance);

  bool candyRecorded_ = false;
  bool lampRecorded_ = false;
  std::vector<Ref<TouchRecord>> touches_;
  std::string touchFileProblem_;
  std::map<float, std::vector<Ref<TouchRecord>>> touchesWrap_;  // by exact time
  std::map<float, std::vector<Ref<ReplayEventRecord>>> events_;
  std::map<int, CandyRecord> candyRecords_;
  std::map<int, CandyRecord> lampRecords_;
};
