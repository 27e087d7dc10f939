#pragma once

#include "kiln/MaterialPoint.h"

// Sets the physics' gravity for the whole world for one test and puts the
// previous value back. A level built by an earlier test in the same process
// leaves its own behind (with its wind, or turned upside down), and every
// rope or candy made outside a level falls by it.
class ScopedGravity {
public:
  explicit ScopedGravity(Vector gravity = Vector{}) : saved_(globalGravity) {
    globalGravity = gravity;
  }
  ~ScopedGravity() { globalGravity = saved_; }
  ScopedGravity(const ScopedGravity&) = delete;
  ScopedGravity& operator=(const ScopedGravity&) = delete;

private:
  Vector saved_;
};
