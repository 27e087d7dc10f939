#pragma once

#include "classes/play/LevelResultPanel.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

class BoxOpenCloseDelegate;
class ButtonDelegate;
class Image;
class Random;

// Why the last transition of the box started.
enum BoxAnimState : int {
  BOX_ANIM_NONE = -1,
  BOX_ANIM_FIRST_START = 0,
  BOX_ANIM_START = 1,
  BOX_ANIM_WON = 2,
  BOX_ANIM_LOST = 3,
  BOX_ANIM_QUIT = 4,
};

// The box every level is played in. When a level starts, the two halves of
// the box's cover fold away from the middle of the screen to its sides (with
// the ribbon's two strips on the first level after the screen opens); when a
// level is won or left they fold back and close over it, and on a win the
// result panel comes up over the closed cover. Each transition lasts 0.5 s
// (the shade's slide); a new one replaces a running one at once.
//
// At the end of an opening the cover goes and a result panel still shown is
// switched off; at the end of a won closing the delegate is told (unless it
// has already handled the win) and a three-star win gets its confetti; at the
// end of a quit the current controller deactivates. Those follow-ups run from
// the platform's timer queue, outside the frame's element update. Main
// thread only.
class BoxOpenClose : public BaseElement, public TimelineDelegate {
public:
  static constexpr int COVER_RESOURCE = 318;  // plus the box index
  static constexpr int SHADE_RESOURCE = 229;
  static constexpr int SHADE_QUAD = 13;
  static constexpr int STRIP_RESOURCE = 8;
  static constexpr float SECONDS = 0.5f;

  // The panel's buttons report to `buttons` (not retained).
  explicit BoxOpenClose(ButtonDelegate* buttons);
  ~BoxOpenClose() override;

  // The first level after the screen opened: the cover opens with its strips.
  void levelFirstStart();
  // A further level or a restart: the cover opens.
  void levelStart();
  // The cover closes and the result panel counts the level's result (the
  // short form after a booster). Answers whether a promotion banner came
  // with the panel: never.
  bool levelWon(bool superpowers);
  void levelLost();
  // The cover closes without the panel; then the current controller goes.
  void levelQuit();

  void update(float dt) override;
  void timelineFinished(Timeline* timeline) override;

  void setDelegate(BoxOpenCloseDelegate* delegate) { delegate_ = delegate; }
  LevelResultPanel* result() const { return result_.get(); }
  BaseElement* openCloseAnims() const { return openCloseAnims_.get(); }
  int boxAnim() const { return boxAnim_; }

  // The confetti's source of chance (the shared one unless a test gives one).
  void setRandom(Random* random) { random_ = random; }

private:
  void showOpenCloseAnim(bool open);
  void createOpenCloseAnims();
  void removeOpenCloseAnims();
  void postBoxClosed();
  // The container's pieces, added in drawing order.
  void addShade(bool open);
  void addCoverHalves(bool open, int cover, float w);
  void addEdges(bool open, int cover, float w);
  void addRibbon(bool open, float w);

  Ref<BaseElement> openCloseAnims_;
  Ref<LevelResultPanel> result_;
  int boxAnim_ = BOX_ANIM_NONE;
  BoxOpenCloseDelegate* delegate_ = nullptr;  // not retained
  Random* random_ = nullptr;
};
