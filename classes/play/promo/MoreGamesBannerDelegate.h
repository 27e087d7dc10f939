#pragma once

#include <string>

// The screen that carries the more-games shelf: it follows the links of the
// shelf's entries.
class MoreGamesBannerDelegate {
public:
  virtual ~MoreGamesBannerDelegate() = default;
  virtual void openInternalLink(const std::string& link) = 0;
};
