#pragma once

#include <string>
#include <type_traits>

#include "platform/Log.h"

// One GL extension function, looked up at run time because the GL library
// does not export it. Calling it while it is missing does nothing, answers a
// zero value and logs once, so a driver without the extension degrades to a
// blank picture instead of a crash.
template <typename Fn>
class GLExtension {
 public:
  explicit GLExtension(const char* name) : name_(name) {}

  const char* name() const { return name_; }
  bool available() const { return fn_ != nullptr; }

  // Takes the address found for name(); nullptr marks it missing.
  void setAddress(void* address) {
    fn_ = reinterpret_cast<Fn>(address);
    reported_ = false;
  }

  template <typename... Args>
  auto operator()(Args... args) {
    using Result = decltype(fn_(args...));
    if (fn_ != nullptr) {
      return fn_(args...);
    }
    reportMissing();
    if constexpr (!std::is_void_v<Result>) {
      return Result{};
    }
  }

 private:
  void reportMissing() {
    if (!reported_) {
      reported_ = true;
      Log::warning(std::string("GL extension function ") + name_ +
                   " is not available; its calls are ignored");
    }
  }

  const char* name_;
  Fn fn_ = nullptr;
  bool reported_ = false;
};
