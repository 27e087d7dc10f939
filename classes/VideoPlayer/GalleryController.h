#pragma once

#include "tillerkit/app/ViewController.h"

// The cartoon gallery, child 4 of the root controller. This is a stand-in:
// it shows one plain view, records that the player saw the gallery, and
// deactivates when the player leaves it (leave).
class GalleryController : public ViewController {
public:
  explicit GalleryController(ViewController* parent);

  void activate() override;
  void leave();
};
