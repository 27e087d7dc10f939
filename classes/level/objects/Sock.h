#pragma once

#include "classes/level/objects/KVBGameObject.h"
#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/visual/Animation.h"

class XMLNode;

// One of a pair of socks of the same group: a candy that goes into one comes
// out of the other (the level's rule). The sock keeps its mouth lines, turned
// with it, and the flash shown when a candy leaves it.
class Sock : public KVBGameObject, public TransporterBindableObject {
public:
  static constexpr int RESOURCE = 176;
  // `state`: ready to take the candy, or resting after a teleport.
  static constexpr int RESTING = 1;
  static constexpr int READY = 2;

  using KVBGameObject::KVBGameObject;

  // A ready sock of `group` (-1 to 2; the look of group 0 differs from the
  // others) at (x, y), hanging from its top centre at 0.7 of its size. Any
  // other group is reported and makes no sock (null). Its angle and path
  // come from parseMover.
  static Ref<Sock> createAt(float x, float y, int group);

  int group = 0;
  double angle = 0;       // rotation in radians
  float idleTimeout = 0;  // kept by the level's teleport rule
  Vector t1;              // the mouth line
  Vector t2;
  Vector b1;  // the same line 1 unit (2 on retina) towards the sock's bottom
  Vector b2;
  Ref<Animation> light;  // the flash shown when a candy leaves

  // The hidden flash (timeline 0: quads 2, 3, 4, 4) above the sock's top.
  void createAnimations();
  // The level element's angle and path, then the sock's own quarter turn
  // (its rotation and its mover's angle grow by 90) and its mouth lines.
  void parseMover(XMLNode* xml) override;
  // The mouth lines: half-width 15 (30 on retina) at the sock's position and
  // the same 1 (2) lower, turned by the rotation; `angle`.
  void updateRotation();
  // The path mover, then the lines when it moves.
  void update(float delta) override;
  // Hides the flash once it has played, then the sock.
  void draw() override;

  float minScale() const override { return maxScale() / 2; }
  float maxScale() const override { return 0.7f; }
  float collisionRadius() const override;
  // A point below the sock's opening, turned and scaled with it.
  Vector bindPoint() const override;
  void setBindPoint(Vector p) override;

private:
  Vector bindOffset() const;
};
