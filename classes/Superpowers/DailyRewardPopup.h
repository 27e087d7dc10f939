#pragma once

#include <vector>

#include "classes/popups/BluePopup.h"
#include "classes/progress/DailyReward.h"
#include "classes/progress/DailyRewardContent.h"
#include "tillerkit/visual/ButtonDelegate.h"

class DelayedDispatcher;
class Random;
class SuperpowersPopupDelegate;

// The day's gift: four closed chests under a title. The player taps one; it
// opens with one of today's four gifts drawn at random, which is given at
// once; then the other chests open one after another, in chest order, to show
// the other gifts in list order (shown only), close again, and the popup
// leaves. There is no close button: taking the gift is the way out.
//
// Taking the gift stores the schedule's time ticket, marks the reward as no
// longer due, cancels the daily-gift reminder, logs it and tells the counter
// delegate. With no gifts (an empty schedule) the chests ignore taps. All
// delays run in frame time through the popup's own dispatcher.
class DailyRewardPopup : public BluePopup, public ButtonDelegate {
public:
  static constexpr int FIRST_CHEST = 401;
  static constexpr int CHESTS = 4;

  // Not shown yet. `random` draws the tapped chest's gift (the shared
  // source by default).
  static Ref<DailyRewardPopup> createWithDailyReward(DailyReward* reward, Random* random = nullptr);
  DailyRewardPopup(DailyReward* reward, Random& random);
  ~DailyRewardPopup() override;

  // The chests (401 to 404); other ids are ignored.
  void onButtonPressed(int buttonID) override;
  void timelineFinished(Timeline* timeline) override;
  void update(float dt) override;

  // Not retained: told of the changed counter.
  void setCounterDelegate(SuperpowersPopupDelegate* delegate) { counterDelegate_ = delegate; }

  // Chest n (1 to 4), or null.
  BaseElement* chest(int n);
  // The gift shown in chest n's open lid, or none yet.
  const DailyRewardContent* giftInChest(int n) const;

private:
  void createTexts();
  void createChests();
  Ref<BaseElement> createChestButton(int buttonID);
  void getGift(int n);
  void openChest(int n, const DailyRewardContent& gift, float step);
  void throwConfetti(BaseElement& box);
  void openNextChest();
  void hideNotTappedChests();
  void hideAfterChests();
  void applyGiftToPlayer(const DailyRewardContent& gift);
  void tellCounterDelegate(DailyGiftType type);

  Random& random_;
  Ref<DailyReward> reward_;
  SuperpowersPopupDelegate* counterDelegate_ = nullptr;
  std::vector<DailyRewardContent> giftsList_;              // still to hand out
  std::vector<int> buttons_;                               // chests not yet opened, in order
  std::vector<int> chestsWithOtherGifts_;                  // opened after the tapped one
  std::vector<BaseElement*> giftsIcons_;                   // in those chests, owned by the tree
  std::vector<BaseElement*> chestBgs_;                     // owned by the tree
  std::vector<std::pair<int, DailyRewardContent>> shown_;  // chest and its gift
  Timeline* currentAnimation_ = nullptr;                   // owned by its chest
  Ref<DelayedDispatcher> dispatcher_;
};
