#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/support/AlphaPlane.h"
#include "tillerkit/support/PlatformImage.h"

// A new picture with the colours of `image` and, as alpha, the grey level (the
// red byte) of `alphaImage`: the colours are taken back from having been
// composed over `backgroundColor` (a JPEG of a transparent picture was saved
// over it), then multiplied by the new alpha. Both pictures must have the
// same size. Null, after a report, when the alpha picture or the colour is
// missing or the sizes differ.
Ref<PlatformImage> pq_combineWithAlphaImageBackgroundColor(const PlatformImage& image,
                                                          const PlatformImage* alphaImage,
                                                          const RGBAColor* backgroundColor);
// The same combination with the alpha picture's plane, written over the
// pixels of `image` when nothing else holds it (else into a new picture, as
// above): a large picture is not held twice. Null, after a report, as above
// or when `image` is null.
Ref<PlatformImage> pq_combineIntoImage(Ref<PlatformImage> image, const AlphaPlane& alpha,
                                       const RGBAColor* backgroundColor);
