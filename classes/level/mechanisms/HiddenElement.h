#pragma once

#include "classes/level/objects/KVBGameObject.h"

// A flower whose petals hide the level's blue star, shown when the candy
// comes within `radius`.
//
// This is a stand-in until the hidden flowers are built: it stands where the
// level puts it (and follows its path), shows nothing and hides nothing. The
// working flower replaces it behind the same operations.
class HiddenElement : public KVBGameObject {
public:
  HiddenElement() = default;
  static Ref<HiddenElement> create() { return ::create<HiddenElement>(); }

  // The bobbing about the current position: none yet.
  void createAnimation() {}

  // The blue star taken, shown or hidden: nothing to show yet.
  void collectBlueStar() {}
  void showBlueStar() {}
  void hideBlueStar() {}

  float radius = 0;
};
