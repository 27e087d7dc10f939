#pragma once

#include <optional>
#include <string>

// What a curtain slot tells the view that shows it, and asks of it. The
// optional questions answer none when the view has nothing to say.
class CurtainBannerSystemDelegate {
public:
  virtual ~CurtainBannerSystemDelegate() = default;
  // After every fill from the feed.
  virtual void bannerSystemUpdated() = 0;
  // The event's name as the view's screen logs it ("MMENU_..."), or none.
  virtual std::optional<std::string> addPrefixToEvent(const std::string& /*name*/) {
    return std::nullopt;
  }
  // A game link ("lk:...") of a banner.
  virtual void openInternalLink(const std::string& /*link*/) {}
  // "box-level" of the level being played, or none.
  virtual std::optional<std::string> getCurrentPackAndLevel() { return std::nullopt; }
};
