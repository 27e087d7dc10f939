#pragma once

#include "tillerkit/base/WeakTarget.h"

class Timeline;
struct KeyFrame;

// Told what a timeline does. Both calls are optional: the defaults do nothing.
//
// The timeline calls them from inside its update, so they may change the
// element tree and play or stop timelines, the calling one included. A
// timeline holds its delegate weakly: a freed delegate is not called.
class TimelineDelegate : public WeakTarget {
public:
  virtual ~TimelineDelegate() = default;

  // The timeline reached its end by its loop rule (never sent for an outside
  // stop).
  virtual void timelineFinished(Timeline* timeline) { (void)timeline; }
  // A track reached its key frame `index` (never sent for the key frame a
  // track starts from).
  virtual void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame,
                                                int index) {
    (void)timeline;
    (void)keyFrame;
    (void)index;
  }
};
