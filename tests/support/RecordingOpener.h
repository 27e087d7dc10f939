#pragma once

#include <string>
#include <vector>

#include "platform/URLOpener.h"

// Records the programs and URLs it is asked to open instead of starting a
// program: tests install it to see where a link leads.
class RecordingOpener : public URLOpener {
public:
  bool open(const std::string& program, const std::string& url) override {
    programs.push_back(program);
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> programs;
  std::vector<std::string> opened;
};
