/*
 * Makes widget pictures that need no null check: where an image cannot be made, a plain element
 * takes its place, which can still be positioned and given children.
 */
#include "classes/widgets/QuadPictures.h"

#include "tillerkit/visual/Image.h"

Ref<BaseElement> quadPicture(int res, int quad) {
  Ref<Image> image = Image::createWithResIDQuad(res, quad);
  if (image) return image;
  return create<BaseElement>();
}

Ref<BaseElement> quadPictureWithIcon(int res, int backing, int icon) {
  Ref<BaseElement> image = quadPicture(res, backing);
  Ref<BaseElement> iconImage = quadPicture(res, icon);
  iconImage->parentAnchor = TOP | LEFT;
  setElementPositionWithRelativeQuadOffset(iconImage.get(), res, backing, icon);
  image->addChild(iconImage.get());
  return image;
}
