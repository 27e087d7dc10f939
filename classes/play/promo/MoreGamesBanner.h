#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/TimelineDelegate.h"

class BaseBanner;
class MoreGamesBannerDelegate;
class MoreGamesBannerSystem;
class ScrollableContainer;
class VBox;

// The shelf of the maker's other games on the first page of a season's box
// list: a titled column of glass bottles, one per banner of the more-games
// slot (lightest first), each holding the game's icon with bubbles rising
// inside it and its caption; a tap follows the banner's link. The column
// scrolls upright; sideways drags move the box list behind it. Main thread
// only.
class MoreGamesBanner : public BaseElement, public ButtonDelegate, public TimelineDelegate {
public:
  // The more-games art.
  static constexpr int ART = 131;
  // Bubble rises each bubble may take next.
  static constexpr int FORWARD_TIMELINES = 5;

  // Not owned: the slot lives for the run.
  explicit MoreGamesBanner(MoreGamesBannerSystem* system);

  // The box list's scroll, which sideways drags move.
  void setBackScrollable(ScrollableContainer* scrollable);
  // The entries of the slot's banners between two spacers.
  void fillVBoxWithBanners(VBox& box);
  // One bottle with the banner's icon, caption and bubbles, or null when
  // the banner's picture cannot be loaded.
  Ref<BaseElement> getVisualItemForBanner(BaseBanner& banner, int bottleQuad);

  // An entry's button (its id is the banner's id): logs and follows the link.
  void onButtonPressed(int buttonID) override;
  // A bubble's rise ended: it rises again along one of its paths.
  void timelineFinished(Timeline* timeline) override;

  MoreGamesBannerDelegate* delegate = nullptr;  // not owned

private:
  void constructBanner();
  void addShades(BaseElement& scroller);
  Ref<BaseElement> createEntry(BaseBanner& banner, int bottleQuad);
  void addBubbles(BaseElement& icon);
  Ref<BaseElement> createBubble(const BaseElement& icon);

  MoreGamesBannerSystem* bannerSystem_;  // not owned
};
