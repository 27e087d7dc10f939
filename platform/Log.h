#pragma once

#include <string>

// Plain log lines on standard error: "gulpo: <level>: <text>".
// Debug lines appear only when GULPO_LOG=debug. Secrets never go through here.
namespace Log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, const std::string& text);
void debug(const std::string& text);
void info(const std::string& text);
void warning(const std::string& text);
void error(const std::string& text);

bool debugEnabled();

}  // namespace Log
