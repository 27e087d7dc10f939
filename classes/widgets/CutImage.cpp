/*
 * Draws a quad without its border texels on chosen sides, using one-texel amounts that
 * setCutFrom() works out once and drawQuad() applies to source and destination alike.
 */
#include "classes/widgets/CutImage.h"

#include "tillerkit/base/Diagnostics.h"

void CutImage::setCutFrom(int flags) {
  if (flags == CENTER || flags == HCENTER || flags == VCENTER) {
    reportAssertion("a cut needs a side, not a centre");
  }
  // Each call replaces the earlier cut, and sides may be combined.
  cutFrom = flags;
  cutTop = (flags & TOP) != 0 ? 1 : 0;
  cutBottom = (flags & BOTTOM) != 0 ? 1 : 0;
  cutRight = (flags & RIGHT) != 0 ? 1 : 0;
  cutLeft = (flags & LEFT) != 0 ? 1 : 0;
}

void CutImage::drawQuad(int q) {
  if (!checkQuad(q)) return;
  const Rectangle& rect = texture->quadRects[static_cast<size_t>(q)];
  // Source and target move by the same amount, so the remaining texels stay in place: a 64 x 32
  // quad at (10, 20) cut LEFT and TOP is read from (11, 21) as 63 x 31 and drawn one further right
  // and down.
  drawTexturePart(texture.get(), rect.x + static_cast<float>(cutLeft),
                  rect.y + static_cast<float>(cutTop),
                  rect.w - static_cast<float>(cutLeft + cutRight),
                  rect.h - static_cast<float>(cutTop + cutBottom),
                  drawX + static_cast<float>(cutLeft), drawY + static_cast<float>(cutTop));
}
