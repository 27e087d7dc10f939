/*
 * Writes each message as one line to standard error, with a lock so that lines from several
 * threads do not mix.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Log {

namespace {

const char* levelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

// Created on first use, so logging also works while other static objects are being built.
std::mutex& lineMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

bool debugEnabled() {
  // The environment is read once, at the first call; later changes to GULPO_LOG have no effect.
  static const bool enabled = [] {
    const char* v = std::getenv("GULPO_LOG");
    return v != nullptr && std::strcmp(v, "debug") == 0;
  }();
  return enabled;
}

void write(Level level, const std::string& text) {
  if (level == Level::Debug && !debugEnabled()) {
    return;
  }
  std::lock_guard<std::mutex> lock(lineMutex());
  std::fprintf(stderr, "gulpo: %s: %s\n", levelName(level), text.c_str());
}

void debug(const std::string& text) { write(Level::Debug, text); }
void info(const std::string& text) { write(Level::Info, text); }
void warning(const std::string& text) { write(Level::Warning, text); }
void error(const std::string& text) { write(Level::Error, text); }

}  // namespace Log
