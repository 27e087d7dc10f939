#pragma once

#include <cstdint>
#include <vector>

class BaseElement;

// What an element's own drawing depends on, written as values compared from
// one frame to the next: a drawing kept as a picture is made again only
// when they change.

// The element's fields, its picture and quad, a cut's sides, a button's
// state and a text's glyph quads, appended.
void writeElementState(BaseElement& element, std::vector<std::uint32_t>& values);
// The matrix and the colour drawing goes with now, appended.
void writeDrawingContext(std::vector<std::uint32_t>& values);
