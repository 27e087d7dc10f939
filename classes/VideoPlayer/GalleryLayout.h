#pragma once

#include "tillerkit/base/FrameworkTypes.h"

// Where the cartoon screens put their column of tiles: the band across the
// screen between the top mark of the gallery's picture and its ledge.
namespace GalleryLayout {

// Width and height of the band.
Vector bandSize();
// Its top-left corner.
Vector bandPosition();
// From the top middle of the screen to the centre of a quad (the tabs, the
// collection's title).
Vector fromScreenTopTo(int quad);

}  // namespace GalleryLayout
