#pragma once

#include <algorithm>
#include <cstdint>

#include "tillerkit/support/Texture2D.h"

// What the texture files share about talking to GL.

// Textures larger than this on a side are refused: no GL this program runs
// on takes them, and their byte counts would overflow the sizes used here.
constexpr int kMaxTextureSide = 16384;

inline bool validTextureSide(int side) { return side >= 0 && side <= kMaxTextureSide; }

// A drawn size in pixels, truncated; 0 for sizes that are not positive
// numbers (an empty texture, a zero scale), and held below 2^32.
inline std::uint64_t truncatedSize(float size) {
  if (!(size > 0)) {
    return 0;
  }
  return static_cast<std::uint64_t>(std::min(size, 4294967295.0f));
}

// True on the process's first thread, the one that owns the GL context.
bool onTextureThread();

// Sets the filter and wrap parameters on the texture bound now.
void setBoundTexParameters(const TexParams& params);

// True when GL takes PVRTC compressed pixels.
bool hasPVRTCSupport();
