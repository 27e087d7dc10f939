#pragma once

#include <functional>
#include <utility>

#include "tillerkit/base/Object.h"

// What a resource loader answers when the rest of its work must run on the
// main thread: building an element tree sets texts, which change the shared
// run-time fonts (glyph store, textures, the other texts linked to them) that
// the main thread draws with. The loader does what it can where it runs
// (reading, parsing) and hands over the remaining step; the resource manager
// runs it on the main thread and keeps its result as the resource.
class DeferredResource : public Object {
public:
  explicit DeferredResource(std::function<Ref<Object>()> finish) : finish_(std::move(finish)) {}

  // The resource itself, or null when the step fails.
  Ref<Object> finish() const { return finish_ ? finish_() : nullptr; }

private:
  std::function<Ref<Object>()> finish_;
};
