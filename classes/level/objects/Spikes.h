#pragma once

#include "classes/level/objects/KVBGameObject.h"
#include "classes/level/objects/SpikesDelegate.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/TimelineDelegate.h"

// A spike bar that breaks the candy on contact. Plain bars come in four
// lengths (kinds 1 to 4); the electric bar (kind 5) is harmful only while
// its timer has it on; a rotatable bar (group 1 or 2) turns by 90 degrees,
// with every bar of its group, when its button is pressed. The bar keeps
// its top and bottom edges for the level's hit tests, and shows a pulsing
// glow while a superpower is on.
class Spikes : public KVBGameObject, public ButtonDelegate, public TimelineDelegate {
public:
  static constexpr int ELECTRIC_KIND = 5;
  static constexpr int BUTTON_RESOURCE = 170;
  static constexpr int ELECTRIC_SOUND = 70;
  static constexpr int TURN_TIMELINE = 2;
  static constexpr int GLOW_BOXES = 3;

  using KVBGameObject::KVBGameObject;

  // A bar of kind 1 to 5 at (x, y) turned by `angle` degrees, with no group
  // (-1) or in group 1 or 2 (a turn button; kinds 1 to 4 only). Anything
  // else is reported and makes no bar (null).
  static Ref<Spikes> createWithPosXYWidthAngleToggled(float x, float y, int widthClass,
                                                      double angle, int toggled);

  int toggled = -1;                    // the group, -1 without a button
  SpikesDelegate* delegate = nullptr;  // not retained: the level
  double angle = 0;                    // rotation in radians
  Vector t1;                           // the top edge
  Vector t2;
  Vector b1;  // the bottom edge
  Vector b2;
  bool electro = false;
  float initialDelay = 0;
  float onTime = 0;
  float offTime = 0;
  bool electroOn = false;
  float electroTimer = 0;             // seconds left in the current on or off phase
  bool keepUpdatingRotation = false;  // the edges follow a running turn
  bool spikesNormal = false;          // turned 90 degrees from its creation angle
  float origRotation = 0;
  Ref<GenericButton> rotateButton;
  int touchIndex = -1;  // the finger on the button (kept by touch input)
  bool skip = false;    // kept by the level
  int hitTimes = 0;
  float hitTimer = 0;
  float boundsHeight = 0;  // the bar's size at creation: the glow's box
  float boundsWidth = 0;

  int widthClass() const { return widthClass_; }

  // Makes the bar electric: off for offTime + initialDelay seconds first,
  // then on for onTime and off for offTime in turn. Only the electric kind
  // can be; another is reported and stays as it is (false).
  bool startElectric(float initialDelay, float onTime, float offTime);

  // The edges: L long (the live zone between the electrodes of an electric
  // bar, else the drawn quad's width), 5 above and below the centre, turned
  // by the rotation; `angle`.
  void updateRotation();
  // Path, edges, and the electric timer.
  void update(float delta) override;
  void turnElectroOn();
  void turnElectroOff();
  // -1, 1, 2 or 3 (anything else is reported, and stored all the same).
  void setToggled(int group);
  int getToggled() const { return toggled; }
  // Turns to the other of its two rotations in 0.3 s per 90 degrees.
  void rotateSpikes();

  // Whether an edge crosses or lies in the square of side `size` about c.
  bool isHittingRectWithCenterSize(Vector c, float size) const;
  // The square at pos, or the path from prevPos to pos crossing an edge.
  bool isHittingRectWithPosPrevPosSize(Vector pos, Vector prevPos, float size) const;

  // The glow: n boxes pulsing in turn, in a disabled child named "bounds".
  Ref<BaseElement> createBoundsAnim(int count);
  void playBoundsAnim(int count);
  void stopBoundsAnim();

  void drawBB() override;
  void onButtonPressed(int buttonID) override;
  void timelineFinished(Timeline* timeline) override;

private:
  static int resourceFor(int widthClass, int toggled);
  void initWithPosXYAngleToggled(float x, float y, double angle, int toggled);
  void addTurnButton(int group);
  void addElectricAnimations();
  bool superpowerActive() const;

  int widthClass_ = 0;
};
