#pragma once

#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/helpers/GameObject.h"
#include "tillerkit/visual/Animation.h"

class BindableGameObject;

// A soap bubble that catches the candy and lifts it. The level decides the
// catching; the bubble keeps its capture state and the picture (`animation`)
// that hangs on the body it holds.
class Bubble : public GameObject, public TransporterBindableObject {
public:
  static constexpr int RESOURCE = 218;         // the bubble, quads 1 to 3 its looks
  static constexpr int FLIGHT_RESOURCE = 216;  // the bubble around a held body

  using GameObject::GameObject;

  // A free bubble at (x, y): one of its three looks at random, its box, its
  // shine (quad 0) as a child and the flight animation ready for a holder.
  // Null (reported) without its pictures.
  template <class T = Bubble>
  static Ref<T> createAt(float x, float y) {
    Ref<T> bubble = Image::createWithResIDQuad<T>(RESOURCE, randomLook());
    if (bubble && !bubble->dress(x, y)) {
      return nullptr;
    }
    return bubble;
  }

  bool popped = false;                          // no longer free
  BindableGameObject* handledObject = nullptr;  // the body it holds; not retained
  Ref<Animation> animation;                     // the picture hung on the held body
  bool withoutShadow = false;                   // its own picture is not drawn (on a belt)

  // Its own picture unless withoutShadow, then its children.
  void draw() override;

  float collisionRadius() const override { return width * 0.33f; }
  Vector bindPoint() const override { return Vector{x, y}; }
  void setBindPoint(Vector p) override;

protected:
  Bubble() = default;
  // The set-up of createAt; false when a picture is missing.
  bool dress(float x, float y);
  // Its own picture (the selected quad, or the whole texture) unless
  // withoutShadow; preDraw() must have placed it.
  void drawOwnPicture();

private:
  static int randomLook();
};
