#pragma once

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/base/Selector.h"

// Calls operations after a delay counted in frame time. The owner advances it
// from its own update with the frame's delta, so delayed calls pause with
// their owner and always run inside the frame, on the main thread.
class DelayedDispatcher : public Object {
public:
  DelayedDispatcher();

  // Queues a call of the selector on the object (with param when the
  // selector takes one) after `delay` seconds of frame time. Neither object
  // nor param is retained: freeing either cancels the call. A delay of 0
  // fires at the next update.
  void callObjectSelectorParamAfterDelay(Object* object, Selector selector, Object* param,
                                         float delay);
  // Drops every queued call.
  void cancelAllDispatches();
  // Drops the first queued call with exactly this object, selector and param.
  void cancelDispatchWithObjectSelectorParam(Object* object, Selector selector, Object* param);

  // Counts every call queued before this update down by delta and fires, in
  // queue order, those whose time is up. Calls queued or cancelled by a call
  // fired here are respected: new ones first count down at the next update,
  // cancelled ones never fire.
  void update(float delta);

  // The queued Dispatch records in queue order, without holes.
  const Ref<DynamicArray> dispatchers;
};
