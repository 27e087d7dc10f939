#pragma once

#include <memory>

// Something a WeakRef can point at: when it goes away, every weak reference
// to it reads as null from then on. Objects, timeline delegates and button
// delegates are weak targets, so that a delayed call, a timeline action or a
// delegate call never reaches one that was freed.
//
// The lifetime token is made at the first weak reference; weak references
// are made and read on the main thread.
class WeakTarget {
public:
  WeakTarget() = default;
  // A copy is another target, with a lifetime of its own.
  WeakTarget(const WeakTarget&) {}
  WeakTarget& operator=(const WeakTarget&) { return *this; }
  ~WeakTarget() = default;

  // Expires when this target is destroyed.
  std::weak_ptr<const void> lifetime() const {
    if (!lifetime_) {
      lifetime_ = std::make_shared<char>();
    }
    return lifetime_;
  }

private:
  mutable std::shared_ptr<const void> lifetime_;
};
