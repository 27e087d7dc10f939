#pragma once

#include <string>
#include <string_view>

#include "tillerkit/base/Object.h"
#include "tillerkit/base/WeakRef.h"
#include "tillerkit/visual/Action.h"

class BaseElement;

// An action of a layout whose target is named: the element factory stores the
// element of that name into the action's target once the whole tree exists.
class PostLinkData : public Object {
public:
  // `address` is the action's target field; the action is kept alive with it.
  PostLinkData(Action* action, std::string_view name);

  WeakRef<BaseElement>* address = nullptr;
  std::string name;

private:
  Ref<Action> action_;
};
