#pragma once

#include <string_view>

#include "tillerkit/base/Object.h"
#include "tillerkit/base/WeakRef.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/TimelineDelegate.h"
#include "tillerkit/visual/TimelineTrack.h"

class BaseElement;

enum TimelineState : int {
  TIMELINE_STOPPED = 0,
  TIMELINE_PLAYING = 1,
  TIMELINE_PAUSED = 2,
};

enum TimelineLoopType : int {
  TIMELINE_NO_LOOP = 0,    // play once
  TIMELINE_REPLAY = 1,     // start over at the end
  TIMELINE_PING_PONG = 2,  // run forwards, then backwards
};

// Animates one element by key frames on up to six tracks (position, size,
// scale, rotation, colour and actions). A key frame's time is the sum of its
// track's time offsets up to it; the timeline's length is the latest last key
// frame of its tracks. The element advances its current timeline once per
// frame (updateTimeline).
class Timeline : public Object {
public:
  // Room for `maxKeyFrames` key frames on each track (at least 1).
  explicit Timeline(int maxKeyFrames);
  ~Timeline() override;
  static Ref<Timeline> createWithMaxKeyFramesOnTrack(int maxKeyFrames);

  BaseElement* element = nullptr;  // the target; not retained
  int state = TIMELINE_STOPPED;
  WeakRef<TimelineDelegate> delegate;  // not retained; null once freed
  float time = 0;
  float length = 0;  // latest end of all tracks (set by playTimeline)
  bool timelineDirReverse = false;
  int maxKeyFrames = 0;
  int timelineLoopType = TIMELINE_NO_LOOP;
  // Loops left for replay and ping-pong; 0 or less is unlimited.
  int loopsLimit = -1;
  Ref<TimelineTrack> tracks[TRACKS_COUNT];

  void setTimelineLoopType(int loopType);
  // Appends the key frame to the track of its type.
  void addKeyFrame(const KeyFrame& keyFrame);
  void setKeyFrameAt(const KeyFrame& keyFrame, int index);
  TimelineTrack* getTrack(int trackType) const;
  // Plays from the start, or resumes a paused timeline. Key frames at time 0
  // are applied at once.
  void playTimeline();
  void pauseTimeline();
  void stopTimeline();
  void deactivateTracks();
  // Moves the time to key frame `index` of a track: a stopped timeline only
  // becomes paused, a paused one does not move.
  void jumpToTrackKeyFrame(int trackType, int index);
  void setDelegate(TimelineDelegate* newDelegate) { delegate = newDelegate; }

  // Tells the delegate (held for the call when it is an owned object).
  void notifyReachedKeyFrame(KeyFrame* keyFrame, int index);
  void notifyFinished();
};

// Advances a playing timeline by dt seconds: its tracks, then its loop rule.
void updateTimeline(Timeline* timeline, float dt);

// An action key frame holding one action: the way code puts a single action
// on a timeline.
KeyFrame makeSingleAction(float timeOffset, BaseElement* target, std::string_view actionName,
                          int param, int subParam);
