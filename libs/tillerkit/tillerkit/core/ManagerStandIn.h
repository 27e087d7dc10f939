#pragma once

#include "tillerkit/core/Object.h"

// What the application makes for a shared manager whose own class the program
// does not have yet (sound, movies): it follows the application's suspension
// and nothing else.
class ManagerStandIn : public Object {
public:
  virtual void suspend() { suspended_ = true; }
  virtual void resume() { suspended_ = false; }
  bool isSuspended() const { return suspended_; }

private:
  bool suspended_ = false;
};
