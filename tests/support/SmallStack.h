#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

// Runs `work` on a thread whose stack is only `bytes` large and waits for it.
// A test of code that must not recurse once per level of its input (deep
// documents, long chains) fails there with a crash instead of passing on the
// main thread's generous stack.
inline void runWithSmallStack(const std::function<void()>& work, std::size_t bytes = 256 * 1024) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}
