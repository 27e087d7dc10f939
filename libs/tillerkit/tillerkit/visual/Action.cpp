/*
 * Carries a named command to an element; the target is held weakly, so an action may outlive it,
 * and run() then answers false without sending anything.
 */
#include "tillerkit/visual/Action.h"

#include "tillerkit/visual/BaseElement.h"

Action::Action(BaseElement* target, std::string_view name, int param, int subParam)
    : actionTarget(target), data{std::string(name), param, subParam} {}

bool Action::run() const {
  // The action may remove its own target from the tree.
  Ref<BaseElement> target(actionTarget.get());
  if (!target) {
    return false;
  }
  return target->handleAction(data);
}

Ref<Action> createAction(BaseElement* target, std::string_view name, int param, int subParam) {
  return create<Action>(target, name, param, subParam);
}
