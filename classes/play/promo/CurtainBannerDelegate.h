#pragma once

#include <optional>
#include <string>

class CurtainBanner;

// The screen that carries a curtain banner (the main menu, the pause menu).
class CurtainBannerDelegate {
public:
  virtual ~CurtainBannerDelegate() = default;
  // A game link ("lk:...") of a banner.
  virtual void openInternalLink(const std::string& link) = 0;
  virtual void curtainOpened(CurtainBanner* /*banner*/) {}
  virtual void curtainClosed(CurtainBanner* /*banner*/) {}
  // "box-level" of the level being played, or none.
  virtual std::optional<std::string> getCurrentPackAndLevel() { return std::nullopt; }
};
