#pragma once

#include "classes/hints/HintPopupDelegate.h"
#include "classes/hints/LevelHint.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/visual/BaseElement.h"

// What the level controller asks of the recorded hints: load the level's
// solution, record a new one from the player's touches, and whether to offer
// a hint after restarts (the counts shared by the whole run, HintOffer).
class LevelHintSeam {
public:
  // What to do after a restart.
  enum Offer { OFFER_NOTHING = 0, OFFER_POPUP = 2, OFFER_SHINE = 3 };

  // The level's solution, kept for replay.
  void loadHint(int pack, int level);
  // Holds a solution loaded elsewhere (borrowed for as long as it is held).
  void useHint(const Ref<LevelHint>& hint) { hint_ = hint; }
  // A new recording of the level (candy and lamp positions when asked).
  void startRecording(int pack, int level, bool candy, bool lamp);
  // One touch of the recording: position, finger index, type (0 began,
  // 1 moved, 2 ended, 3 cancelled) and the level's time.
  void addTouch(Vector position, int index, int type, float time);
  // The recording ends: processed and saved.
  void finishRecording();
  // Whether a processed solution of that level is held.
  bool hasProcessedHintFor(int pack, int level) const;
  // The held solution's step records, or null.
  LevelHintRecords* records() const { return hint_.get(); }
  // A restart of the level happened: what to offer.
  Offer notifyRestarted(int pack, int level);
  // The offer popup above the view's children, telling the controller
  // (borrowed) what the player chose; null when none was shown.
  BaseElement* showOfferPopup(BaseElement* view, Offer offer, HintPopupDelegate* controller);

private:
  Ref<LevelHint> hint_;  // the level's loaded hint, or the recording
};
