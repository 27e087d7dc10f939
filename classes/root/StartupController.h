#pragma once

#include "tillerkit/app/ViewController.h"
#include "tillerkit/core/ResourceMgrDelegate.h"

// The first screen, child 0 of the root controller: the start-up picture
// with its loading bar while the resources of the start-up and the menu load
// in the background. When they are all loaded it deactivates, and the root
// moves on to the menu.
class StartupController : public ViewController, public ResourceMgrDelegate {
public:
  explicit StartupController(ViewController* parent);
  ~StartupController() override;

  // Shows the start-up view and queues what it loads.
  void activate() override;
  // Starts loading what activate() queued: called once the start-up picture
  // is on screen, so that the loading does not take the processor from the
  // first frame.
  void startLoading();

  void resourceLoaded(int resourceId) override;
  void allResourcesLoaded() override;

private:
  void queueResources();
};
