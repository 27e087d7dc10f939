#pragma once

#include <vector>

#include "tillerkit/base/FrameworkTypes.h"

class ReplayEventRecord;
class TouchRecord;

// Where the candy (or its halves) stood in one step of a recorded hint.
struct CandyRecord {
  bool twoCandies = false;  // the halves' positions, not the candy's
  Vector candyPosition;
  Vector candyLPosition;
  Vector candyRPosition;
};

// The part of a recorded hint that the level's step reads and writes: the
// candy's and the first light bulb's positions by step number, and the
// recorded touches and gestures it replays.
class LevelHintRecords {
public:
  virtual ~LevelHintRecords() = default;

  // Whether the hint holds candy (lamp) positions.
  virtual bool candyRecorded() const = 0;
  virtual bool lampRecorded() const = 0;
  // The record of that step, or null when there is none.
  virtual const CandyRecord* candyRecord(int frame) const = 0;
  virtual const CandyRecord* lampRecord(int frame) const = 0;
  virtual void addCandyRecordForFrame(const CandyRecord& record, int frame) = 0;
  virtual void addLampRecordForFrame(const CandyRecord& record, int frame) = 0;

  // The recorded touches with start < time <= end, by time and, at one time,
  // in recorded order (borrowed: the hint keeps them).
  virtual std::vector<TouchRecord*> touchesInRange(float start, float end) const {
    (void)start;
    (void)end;
    return {};
  }
  // The gestures that start at exactly that time (borrowed).
  virtual std::vector<ReplayEventRecord*> eventsAtTime(float time) const {
    (void)time;
    return {};
  }
};
