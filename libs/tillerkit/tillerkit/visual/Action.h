#pragma once

#include <string_view>

#include "tillerkit/base/Object.h"
#include "tillerkit/base/WeakRef.h"
#include "tillerkit/visual/ActionData.h"

class BaseElement;

// A named action sent to an element when an action key frame is run.
class Action : public Object {
public:
  Action() = default;
  Action(BaseElement* target, std::string_view name, int param, int subParam);

  // Not retained (null once the target is freed). The layout factory binds
  // named targets after the tree is built by writing this field; an action
  // without target does nothing.
  WeakRef<BaseElement> actionTarget;
  ActionData data;

  // Sends the action to its target (a reference to the target is held for the
  // call); false when there is no target or it did not know the action.
  bool run() const;
};

// A new action for `target` (not retained).
Ref<Action> createAction(BaseElement* target, std::string_view name, int param, int subParam);
