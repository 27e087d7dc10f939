/*
 * Swaps the bound texture's filters for nearest and puts the saved ones back on destruction. Both
 * steps act on whichever texture is bound, so the same one must be bound when the object goes.
 */
#include "tillerkit/visual/NearestSampling.h"

#include "platform/gl/GLBackend.h"

NearestSampling::NearestSampling(const Texture2D& texture, const std::function<bool()>& onPixels) {
  const TexParams& own = texture.texParams();
  if (own.minFilter == GL_NEAREST && own.magFilter == GL_NEAREST) return;
  if (!onPixels()) return;
  minFilter_ = own.minFilter;
  magFilter_ = own.magFilter;
  switched_ = true;
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

NearestSampling::~NearestSampling() {
  if (!switched_) return;
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter_);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter_);
}
