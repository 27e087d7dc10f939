#pragma once

#include <string>

#include "platform/PlistValue.h"

// The "additional_parameters" of the last banner feed. The banner-feed
// manager installs itself here; until a feed has arrived every parameter is
// absent.
class BannerFeedParameters {
public:
  virtual ~BannerFeedParameters() = default;

  // The parameter's value, or a None value when absent.
  virtual PlistValue additionalParameter(const std::string& name);
  // Whether the feed came over https with a verified certificate: only such
  // a feed may change what the game asks of the player.
  virtual bool isVerified() const;

  static BannerFeedParameters& current();
  // Not owned; null goes back to "no feed".
  static void install(BannerFeedParameters* parameters);
  // Whether one is installed (the game's slots leave another one in place).
  static bool isInstalled();
};
