#pragma once

#include <string>

#include "tillerkit/base/Object.h"
#include "tillerkit/support/PlatformImage.h"

// Downloaded picture bytes (PNG or JPEG, at most kMaxThumbnailSide on a side)
// stretched to width x height pixels; none, after a report, when they do not
// decode. Safe on any thread.
constexpr int kMaxThumbnailSide = 2048;
Ref<PlatformImage> thumbnailPicture(const std::string& bytes, int width, int height);
