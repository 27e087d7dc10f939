#pragma once

#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/core/DelayedDispatcher.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/TimelineDelegate.h"

// A steam pipe with a valve, set at any angle: it always blows a column of
// steam from its nozzle (its position), and a tap on the valve cycles the
// steam through three strengths. The scene's steam rule pushes what is in
// the column; the tube only keeps its strength and draws its puffs in two
// layers, behind and in front of the candy.
class SteamTube : public BaseElement, public TransporterBindableObject, public TimelineDelegate {
public:
  static constexpr int RESOURCE = 183;
  // Steam strengths.
  static constexpr int WEAK = 0;
  static constexpr int MEDIUM = 1;
  static constexpr int STRONG = 2;

  // A tube at `position` (the nozzle) turned by `angle` degrees, weak steam.
  static Ref<SteamTube> createWithPositionAngle(Vector position, float angle);

  float touchTimer = 0;  // seconds until a pending valve tap turns it; the scene counts
  int touch = 0;         // the finger of that tap
  int steamState = WEAK;
  float phase = 0;  // seconds since the steam was rebuilt: its wobble
  Ref<DelayedDispatcher> delayedDispatcher;
  Ref<Image> tube;
  Ref<Image> valve;
  Ref<BaseElement> steamBack;
  Ref<BaseElement> steamFront;

  void setPosition(Vector p) override;
  void setScale(float s) override;
  // The column's height for the strength (times the y scale), and with its wobble.
  float getCurrentHeight() const;
  float getCurrentHeightModulated() const;
  // Turns the valve to the next strength.
  void operateTube();
  // The middle of the valve's touch zone, in scene units.
  Vector valvePoint() const;
  // Whether the scene point lies on the valve.
  bool isTouchInside(Vector p) const;
  bool onTouchDownXY(float touchX, float touchY) override;
  void update(float delta) override;
  void drawBack();
  void drawFront();
  // Rebuilds the puffs for the current strength; the old ones finish their rise.
  void adjustSteam();
  void startPuffFloatingAndAnimation(Object* holder);
  void timelineFinished(Timeline* timeline) override;

  float minScale() const override { return 0.7f; }
  float collisionRadius() const override;
  Vector bindPoint() const override;
  void setBindPoint(Vector p) override;

private:
  Vector bindOffset() const;
  void addPuff(int i, int count);
};
