#pragma once

#include "tillerkit/visual/GenericButton.h"

class Texture2D;
class XMLNode;

// A button that must be held for `timer` seconds before a release counts as a
// press (the confirmation of a progress reset holds for 3 s). While held it
// shows its down element; when the hold time has run out it blinks once
// (timeline 0) to show that it is armed; a release inside the touch zone then
// tells the delegate buttonID. An early release, or sliding off, sends
// nothing, and a new touch starts the hold again from the beginning.
//
// The two elements, the state, the touch zone and the delegate are those of
// GenericButton; only the touch handling differs. The hold counts down in
// frame time (update).
class TimedButton : public GenericButton {
public:
  // No children and no blink yet (the layout factory adds the children).
  explicit TimedButton(int buttonID);
  // With its up and down elements and the armed blink.
  TimedButton(BaseElement* up, BaseElement* down, int buttonID);

  // Up and down elements are images of the two textures; null (reported)
  // when one is missing.
  static Ref<TimedButton> createWithTextureUpDownID(Texture2D* up, Texture2D* down, int buttonID);
  // The layout constructor: "buttonID" required (0 when missing, reported).
  // A button made this way has no blink.
  static Ref<BaseElement> createFromXML(XMLNode* node);
  // Makes layout files build "TimedButton" nodes. Called once at start-up.
  static void registerLayoutTag();

  float timer = 0;              // seconds to hold
  float time = 0;               // seconds left of the hold; -1 after a release
  bool timelinePlayed = false;  // the armed blink was played in this hold

  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
  // Counts the hold down while the button is held.
  void update(float dt) override;

private:
  void addArmedBlink();
  // Back to the up look; a blink that is still running would leave the
  // button looking pressed, so it stops.
  void releaseHold();
};
