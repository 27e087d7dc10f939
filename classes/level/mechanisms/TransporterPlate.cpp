#include "classes/level/mechanisms/TransporterPlate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kResource = 174;
constexpr int kSectionQuad = 4;
constexpr int kArrowQuad = 5;

}  // namespace

Ref<TransporterPlate> TransporterPlate::createWithWidthHeightArrow(float width, float height,
                                                                   int arrow) {
  Ref<TransporterPlate> plate = create<TransporterPlate>();
  plate->width = width;
  plate->height = height;
  plate->arrow = arrow;
  plate->plateSection = Image::createWithResIDQuad(kResource, kSectionQuad);
  if (!plate->plateSection) return plate;
  Image* section = plate->plateSection.get();
  section->parent = plate.get();
  section->setAnchorParentAnchor(HCENTER | TOP, HCENTER | TOP);
  section->scaleInRotationCenter = false;
  if (section->width > 0) section->scaleX = width / section->width;
  if (arrow != 0) {
    plate->plateArrow = Image::createWithResIDQuad(kResource, kArrowQuad);
    if (plate->plateArrow) {
      plate->plateArrow->setAnchorParentAnchor(CENTER, CENTER);
      if (arrow < 0) plate->plateArrow->rotation = 180;
      section->addChild(plate->plateArrow);
    }
  }
  return plate;
}

void TransporterPlate::setOffset(float newOffset) {
  offset = 0;
  move(newOffset);
}

// Whole section heights at once rather than one by one: a belt from a broken
// level may move its surface by any distance in one step.
void TransporterPlate::move(float distance) {
  offset += distance;
  const float h = plateSection ? plateSection->height : 0;
  if (!(h > 0) || !std::isfinite(offset)) {
    offset = 0;
    return;
  }
  if (offset > height) {
    // Whole heights off until it is within the plate: height - h < offset <= height.
    const float rest = std::fmod(offset - height, h);
    offset = rest == 0 ? height : height - h + rest;
  }
  if (offset < 0) offset = std::max(std::fmod(offset, h) + h, 0.0f);
}

void TransporterPlate::draw() {
  preDraw();
  const float h = plateSection ? plateSection->height : 0;
  if (h > 0) {
    float first = offset - h * std::trunc(offset / h);
    if (!(first > 0)) first = 0;
    if (first > 0) drawSection(0, std::min(first, height));
    float top = first;
    while (top + h <= height) {
      drawSection(top, h);
      top += h;
    }
    if (top < height) drawSection(top, height - top);
  }
  postDraw();
}

void TransporterPlate::drawSection(float top, float length) {
  Image* section = plateSection.get();
  const float h = section->height;
  section->scaleY = length / h;
  // Scaled about its middle: the middle goes to the middle of the span.
  section->y = top + length / 2 - h / 2;
  section->draw();
  section->scaleY = 1;
}
