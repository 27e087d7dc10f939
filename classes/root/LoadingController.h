#pragma once

#include "tillerkit/app/ViewController.h"
#include "tillerkit/core/ResourceMgrDelegate.h"

// Where the loading screen leads.
enum LoadingNextController : int {
  NEXT_GAME = 0,
  NEXT_MENU_MAIN = 1,
  NEXT_MENU_LEVEL_SELECT = 2,
  NEXT_MENU_PACK_FINISHED = 3,
  NEXT_GALLERY = 4,
  NEXT_MENU_SEASON_SELECT = 5,
};

// The loading screen between the menu, the level and the cartoon gallery,
// child 2 of the root controller. The root sets nextController, makes it the
// resource manager's delegate, starts a background batch and activates it;
// it deactivates when the last resource has loaded, and the root reads
// nextController to go on.
class LoadingController : public ViewController, public ResourceMgrDelegate {
public:
  // The loading view with the "loading" text (string 30) in the big font.
  explicit LoadingController(ViewController* parent);
  ~LoadingController() override;

  void activate() override;
  // Before the batch starts: the screen draws the box's cover only when it
  // is loaded already (KVBLoadingView::drawsCover).
  void noteCoverBeforeLoading();

  void resourceLoaded(int resourceId) override;
  void allResourcesLoaded() override;

  int nextController = NEXT_GAME;  // a LoadingNextController
};
