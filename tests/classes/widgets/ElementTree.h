#pragma once

// Helpers for tests that work an element tree as the frame loop and the
// player would: lay it out, find its buttons, tap them.

#include <functional>
#include <string>
#include <vector>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/font/Text.h"

// The first element below `root` (depth first, lower ids first) for which
// `test` holds; null when none.
inline BaseElement* findElement(BaseElement* root, const std::function<bool(BaseElement*)>& test) {
  if (root == nullptr) return nullptr;
  for (int i = 0; i < root->childsCount(); ++i) {
    BaseElement* child = root->getChild(i);
    if (child == nullptr) continue;
    if (test(child)) return child;
    if (BaseElement* found = findElement(child, test)) return found;
  }
  return nullptr;
}

// The button of that id below `root`, or null.
inline GenericButton* findButton(BaseElement* root, int buttonID) {
  return dynamic_cast<GenericButton*>(findElement(root, [buttonID](BaseElement* e) {
    auto* button = dynamic_cast<GenericButton*>(e);
    return button != nullptr && button->buttonID == buttonID;
  }));
}

// Draws the tree once against the GL recorder, which places every element
// (drawX, drawY) as a frame would.
inline void layOut(BaseElement& root) {
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  root.draw();
}

// A finger down and up at one point; whether the root handled the up.
inline bool tap(BaseElement& root, float x, float y) {
  root.onTouchDownXY(x, y);
  return root.onTouchUpXY(x, y);
}

// A tap in the middle of the element's drawn box, or of a button's forced
// touch zone when it has one (lay the tree out first).
inline bool tapOn(BaseElement& root, const BaseElement& target) {
  auto* button = dynamic_cast<const GenericButton*>(&target);
  if (button != nullptr && button->forcedTouchZone.w != -1) {
    const Rectangle& zone = button->forcedTouchZone;
    return tap(root, target.drawX + zone.x + zone.w / 2, target.drawY + zone.y + zone.h / 2);
  }
  return tap(root, target.drawX + target.width / 2, target.drawY + target.height / 2);
}

// Every text shown below `root`, in tree order.
inline std::vector<std::string> shownTexts(BaseElement* root) {
  std::vector<std::string> found;
  findElement(root, [&](BaseElement* e) {
    if (auto* text = dynamic_cast<Text*>(e)) found.push_back(text->getString().value_or(""));
    return false;
  });
  return found;
}
