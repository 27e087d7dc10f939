#pragma once

#include <cstdint>
#include <vector>

#include "tillerkit/base/Object.h"
#include "tillerkit/support/PlatformImage.h"

// Pictures as raw 32-bit pixel buffers and back. A raw buffer holds
// width x height pixels of 4 bytes, top row first, each pixel alpha first and
// then red, green, blue, the colours premultiplied by alpha (A, R, G, B).

// A premultiplied picture of `width` x `height` pixels (truncated to
// integers) from a raw buffer of that size. Null, after the log line
// "Could not create context", when there are no bytes or the size is empty.
Ref<PlatformImage> pq_imageWithBytesSize(const std::uint8_t* bytes, double width, double height);

// A new raw buffer of the picture. Empty, after the log line "Could not
// create context" or "Could not allocate memory", when the picture has no
// pixels or is too large to hold.
std::vector<std::uint8_t> pq_createBytesFromImage(const PlatformImage& image);
