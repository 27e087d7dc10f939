#pragma once

#include <string>

#include "tillerkit/base/Object.h"
#include "tillerkit/support/PlatformImage.h"

class Image;

// The owner of a picture load (a gallery tile).
class ImageLoaderDelegate {
public:
  virtual ~ImageLoaderDelegate() = default;
  // On the download thread: the downloaded bytes as the picture to show, or
  // none when they are not one. Touches no element.
  virtual Ref<PlatformImage> processData(const std::string& bytes) = 0;
  // On the main thread: the picture, ready to draw, or none.
  virtual void loaderFinishedWith(Image* image) = 0;
};
