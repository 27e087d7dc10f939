#pragma once

#include "tillerkit/visual/BaseElement.h"

// Pictures of atlas quads for the widgets. A texture missing from the
// resources is reported by the image and leaves an empty element, so that the
// widget is still made.

// The quad as an image.
Ref<BaseElement> quadPicture(int res, int quad);
// The backing quad with the icon quad on it where the artist drew it.
Ref<BaseElement> quadPictureWithIcon(int res, int backing, int icon);
