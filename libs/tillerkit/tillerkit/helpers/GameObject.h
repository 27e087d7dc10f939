#pragma once

#include <string>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/helpers/Mover.h"
#include "tillerkit/visual/Animation.h"

class XMLNode;

// The base of every level object: an animated atlas image with a collision
// box (`bb`), the same box turned with the object (`rbb`, in force once
// rotateWithBB has been used) and an optional Mover that drives its position
// and rotation along a path from the level file. Boxes are relative to the
// drawn top-left corner (drawX, drawY). The object is anchored at its centre.
//
// Made in two steps, since level objects override parseMover:
//
//   Ref<Star> star = GameObject::createWithTextureIDXOffYOffXML<Star>(RES_STAR, 0, 0, node);
class GameObject : public Animation {
public:
  // bb = (0, 0, width, height), anchor CENTER.
  explicit GameObject(Texture2D* texture);
  ~GameObject() override;

  // An object of class T made with the texture of that resource id, then
  // initWithTextureIDXOffYOffXML; null (reported) without such a texture.
  template <class T = GameObject>
  static Ref<T> createWithTextureIDXOffYOffXML(int textureID, int xOff, int yOff, XMLNode* xml) {
    Ref<T> object = Image::createWithResID<T>(textureID);
    if (object) {
      object->initWithTextureIDXOffYOffXML(textureID, xOff, yOff, xml);
    }
    return object;
  }

  int state = 0;  // free for the subclasses' own states
  int type = 0;   // the resource id of the texture
  Ref<Mover> mover;
  Rectangle bb;  // collision box, relative to drawX, drawY
  Quad2D rbb;    // bb's corners turned with the object
  bool rotatedBB = false;
  bool isDrawBB = false;  // outline the box (debugging)
  bool topLeftCalculated = false;

  // The level-file step (the object already draws that texture): x, y = the
  // offsets plus the node's "x", "y"; type = textureID; bb from "bb"
  // ("x,y,w,h") or the element's box; then parseMover.
  virtual void initWithTextureIDXOffYOffXML(int textureID, int xOff, int yOff, XMLNode* xml);
  // bb = the first quad's offset (rounded) and pixel size.
  void setBBFromFirstQuad();
  // rotation from "angle"; with "path", a started Mover along it (speeds from
  // "moveSpeed" and "rotateSpeed", truncated to whole numbers).
  virtual void parseMover(XMLNode* xml);
  // Reported when a mover is already set (the new one replaces it).
  virtual void setMover(Mover* newMover);
  // Animation update; the first update computes the drawn position once;
  // then the mover moves and turns the object.
  void update(float delta) override;
  // rotation = degrees, and rbb = bb turned about the element's rotation
  // pivot; from then on the mover turns the box too.
  virtual void rotateWithBB(float degrees);
  // The box outline in red (texturing off meanwhile).
  virtual void drawBB();
  void draw() override;

protected:
  // An object without a picture of its own (it draws images it holds): an
  // empty box, anchor CENTER.
  GameObject();
  // The follower parseMover puts on a path text: a Mover with room for the
  // path's points and those speeds cut to whole numbers.
  virtual Ref<Mover> createPathMover(const std::string& path, float moveSpeed, float rotateSpeed);
};

// Overlap tests of level objects, each object's box being bb moved by
// (drawX, drawY). They read fields only and allocate nothing; a null object
// is reported and overlaps nothing.

// Boxes that only touch count as overlapping.
bool objectsIntersect(const GameObject* a, const GameObject* b);
// Unturned: left <= x < right and top <= y < bottom. With rotatedBB: the point
// against the turned box.
bool pointInGameObject(const GameObject* object, float x, float y);
// Whether the box meets the rectangle from (x1, y1) to (x2, y2), edges included.
bool objectIntersectsRect(const GameObject* object, float x1, float y1, float x2, float y2);
