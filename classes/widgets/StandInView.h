#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

class View;

// The view of a screen whose real content comes later: the whole screen in
// one colour with a pale yellow square, a quarter of the screen's width wide,
// in its centre, so that a screenshot tells the screens apart. Colours given
// exact in the canvas's RGB565 are drawn exactly.
Ref<View> createStandInView(RGBAColor background);
