#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tillerkit/visual/BaseElement.h"

// A test element that writes what is done to it into a shared log
// ("update a", "draw a", "touch a", "show a", "action a ACTION_X 1 0"), and
// can run a hook from inside its update or answer touches as told.
class ElementProbe : public BaseElement {
public:
  ElementProbe(std::vector<std::string>* log, std::string label) : log_(log) {
    name = std::move(label);
  }

  std::function<void(ElementProbe&)> onUpdate;
  std::function<void(ElementProbe&)> onDraw;
  bool handlesTouches = false;

  void update(float dt) override {
    note("update");
    if (onUpdate) onUpdate(*this);
    BaseElement::update(dt);
  }
  void draw() override {
    note("draw");
    preDraw();
    if (onDraw) onDraw(*this);
    postDraw();
  }
  bool onTouchDownXY(float touchX, float touchY) override {
    note("touch");
    return BaseElement::onTouchDownXY(touchX, touchY) || handlesTouches;
  }
  void show() override {
    note("show");
    BaseElement::show();
  }
  bool handleAction(const ActionData& action) override {
    if (BaseElement::handleAction(action)) return true;
    note("action " + action.actionName + " " + std::to_string(action.actionParam) + " " +
         std::to_string(action.actionSubParam));
    return true;
  }

private:
  void note(const std::string& what) {
    if (log_ != nullptr) log_->push_back(what + " " + name);
  }
  std::vector<std::string>* log_;
};
