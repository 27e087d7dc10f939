#pragma once

#include <functional>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/WeakRef.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"

class Texture2D;
class XMLNode;

// A two-state button: child 0 is shown while up, child 1 while pressed; both
// hang from the button's top-left corner and the button takes the pressed
// element's size. A press is a touch down in the touch zone followed by a
// touch up near it; it is reported to the delegate by buttonID, or else to
// onPressHandler.
//
// The touch zone is the button's drawn box grown by touchLeftInc ... on each
// side, or the forced zone when one is set; moves and ups get 15 more units
// of slack on every side. Zones are half-open (left and top edges inside).
class GenericButton : public BaseElement {
public:
  // Up, no growth, no forced zone, no children yet.
  explicit GenericButton(int buttonID);
  // With its up and down elements.
  GenericButton(BaseElement* up, BaseElement* down, int buttonID);

  // A button whose up and down elements are images of the two textures; null
  // (reported) when one is missing.
  static Ref<GenericButton> createWithTextureUpDownID(Texture2D* up, Texture2D* down, int buttonID);
  // The layout constructor: "buttonID" required (0 when missing); the up and
  // down elements come from the node's children.
  static Ref<BaseElement> createFromXML(XMLNode* node);

  int buttonID = 0;
  int state = 0;                       // 0 up, 1 down
  WeakRef<ButtonDelegate> delegate;    // not retained; null once freed
  float touchLeftInc = 0;
  float touchRightInc = 0;
  float touchTopInc = 0;
  float touchBottomInc = 0;
  // Relative to the button's top-left corner; width -1 means none.
  Rectangle forcedTouchZone{-1, -1, -1, -1};
  std::function<void(GenericButton*)> onPressHandler;  // used when there is no delegate

  // Child 1 (the down element) also gives the button its size. More than two
  // children are reported (and added).
  void addChildWithID(BaseElement* child, int childID) override;
  // 0 shows the up element, 1 the down element; other values are reported and
  // kept (and show neither for values above 1).
  virtual void setState(int newState);
  // Whether the point lies in the touch zone (slack 0 for a touch down, else 15).
  virtual bool isInTouchZoneXYForTouchDown(float touchX, float touchY, bool touchDown);
  // Width -1 switches the forced zone off again.
  void forceTouchRect(const Rectangle& zone) { forcedTouchZone = zone; }
  void setTouchIncreaseLeftRightTopBottom(float left, float right, float top, float bottom);
  void setDelegate(ButtonDelegate* newDelegate) { delegate = newDelegate; }
  void setOnPressHandler(std::function<void(GenericButton*)> handler) {
    onPressHandler = std::move(handler);
  }

  // Children get each touch first; their answers are ignored.
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;

private:
  void reportPress();
};
