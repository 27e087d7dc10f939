#pragma once

#include "classes/level/objects/Bubble.h"

// The bubble form of a ghost: a bubble dressed in five mist clouds, whose
// picture and clouds fade with its colour. Once it holds the candy (or
// fades out) it is popped and draws its bubble only; the candy then carries
// the clouds on its flight animation.
class GhostBubble : public Bubble {
public:
  using Bubble::Bubble;

  // A ghost bubble at (x, y); null without its pictures.
  static Ref<GhostBubble> createForGhostAt(float x, float y);

  // The five clouds round the bubble; its colour then reaches its children.
  void addSupportingCloudsTimelines();
  // Its bubble unless withoutShadow; its picture and clouds unless popped.
  void draw() override;

  Ref<Image> backCloud;
  Ref<Image> backCloud2;
  Ref<Image> backCloud3;
};
