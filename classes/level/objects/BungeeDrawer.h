#pragma once

#include "classes/level/objects/Bungee.h"
#include "tillerkit/base/WeakRef.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"

// A pull cord hanging from its parent (a curtain that slides over the
// screen): a rope whose head follows the parent and whose tail is a handle
// the player grabs. Pulling the handle drags the parent down with the
// rope's stretch, between its closed offset and its lowest place; letting
// go, or a sharp tug near the head's height, tells the delegate with the
// element's button id. A dimming element behind the parent darkens as the
// parent comes down. The cord steps at a fixed rate of its own each frame,
// not with the frame's time.
class BungeeDrawer : public BaseElement {
public:
  void update(float dt) override;
  void draw() override;
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;

  Bungee* getBungee() const { return bungee.get(); }
  void setBungee(Bungee* rope) { bungee = rope; }

  // The parent's y when rolled up, from the screen height and the device.
  static float closedParentY();
  // The parent's lowest y.
  static float lowestParentY();

  Ref<Bungee> bungee;
  WeakRef<ButtonDelegate> delegate;  // not retained
  int bid = 0;
  Ref<BaseElement> fadeElement;  // the dimming overlay
  bool down = false;             // the handle is held
  Vector dragStart{0, 0};        // the last finger position
  Vector tailStart{0, 0};        // the handle at the last finger move
  Vector tailPos{0, 0};          // where the held handle is put

private:
  void followParent();
  void stepCord();
  void dimBehindParent();
  void pullParent();
  void press();
};
