#pragma once

#include <functional>

#include "tillerkit/support/Texture2D.h"

// While it lives, the bound texture is sampled nearest where the draw puts
// its texels one for one on whole pixels: every pixel then takes the texel
// whose centre it lies on, as linear sampling gives it, for a fraction of
// the work in a software renderer. The texture's own sampling comes back
// when it goes.
class NearestSampling {
public:
  // `onPixels` tells whether the draw puts the texels of `texture` (the
  // bound texture) on whole pixels; it is asked only when the texture does
  // not sample nearest already.
  NearestSampling(const Texture2D& texture, const std::function<bool()>& onPixels);
  ~NearestSampling();
  NearestSampling(const NearestSampling&) = delete;
  NearestSampling& operator=(const NearestSampling&) = delete;

private:
  GLint minFilter_ = GL_NEAREST;
  GLint magFilter_ = GL_NEAREST;
  bool switched_ = false;
};
