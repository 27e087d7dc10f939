#include "tillerkit/core/DelayedDispatcher.h"

#include <vector>

#include "tillerkit/base/Dispatch.h"

DelayedDispatcher::DelayedDispatcher() : dispatchers(create<DynamicArray>()) {}

void DelayedDispatcher::callObjectSelectorParamAfterDelay(Object* object, Selector selector,
                                                          Object* param, float delay) {
  dispatchers->addObject(create<Dispatch>(object, selector, param, delay));
}

void DelayedDispatcher::cancelAllDispatches() { dispatchers->removeAllObjects(); }

void DelayedDispatcher::cancelDispatchWithObjectSelectorParam(Object* object, Selector selector,
                                                              Object* param) {
  for (int i = 0; i < dispatchers->count(); ++i) {
    auto* d = dispatchers->objectAs<Dispatch>(i);
    if (d && d->object == object && d->selector == selector && d->param == param) {
      dispatchers->removeObjectAtIndex(i);
      return;
    }
  }
}

void DelayedDispatcher::update(float delta) {
  if (dispatchers->count() == 0) {
    return;
  }
  // The records queued before this update, held so that a fired call cannot
  // free one under us. A record is counted down only while it is still in the
  // queue, and a fired record is removed as itself: a call that cancels other
  // records shifts the queue, so positions taken before the call are stale.
  std::vector<Ref<Dispatch>> pending;
  pending.reserve(static_cast<size_t>(dispatchers->count()));
  for (Object* o : *dispatchers) {
    if (auto* d = dynamic_cast<Dispatch*>(o)) pending.emplace_back(d);
  }
  Ref<Object> keepSelf = holdDuringCall(this);
  for (const Ref<Dispatch>& d : pending) {
    if (dispatchers->getObjectIndex(d.get()) < 0) {
      continue;  // cancelled by an earlier call of this update
    }
    if (d->isVoid()) {
      dispatchers->removeObject(d.get());  // its object or argument was freed
      continue;
    }
    d->delay -= delta;
    if (d->delay <= 0) {
      d->dispatch();
      dispatchers->removeObject(d.get());
    }
  }
}
