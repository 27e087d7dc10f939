#pragma once

#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/Scrollbar.h"

// A row of page bullets, one per viewport width of content, the current page
// lit. The texture holds two bullets side by side: the left half for the
// other pages, the right half for the current one; bullets are 5 apart.
class BulletScrollbar : public Scrollbar {
public:
  // A horizontal bar of n bullets. A missing texture is reported; such a bar
  // draws nothing.
  BulletScrollbar(Texture2D* bulletTexture, int totalBullets);

  Ref<Texture2D> bullet;

  // No bullets before the provider has answered.
  void draw() override;
};
