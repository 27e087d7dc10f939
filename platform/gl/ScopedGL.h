#pragma once

#include "platform/gl/GLBackend.h"

// Routes GL calls to a back end for the lifetime of this object, then gives
// the previous back end back (tests install a GLRecorder this way).
class ScopedGL {
 public:
  explicit ScopedGL(GLBackend& backend);
  ~ScopedGL();

  ScopedGL(const ScopedGL&) = delete;
  ScopedGL& operator=(const ScopedGL&) = delete;

 private:
  GLBackend* previous_;
};
