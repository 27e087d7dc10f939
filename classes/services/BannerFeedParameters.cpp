/*
 * Gives access to the installed banner parameters, or to a static fallback that returns default
 * values and is not verified.
 */
#include "classes/services/BannerFeedParameters.h"

namespace {

BannerFeedParameters*& installed() {
  static BannerFeedParameters* parameters = nullptr;
  return parameters;
}

}  // namespace

PlistValue BannerFeedParameters::additionalParameter(const std::string&) { return PlistValue(); }

bool BannerFeedParameters::isVerified() const { return false; }

BannerFeedParameters& BannerFeedParameters::current() {
  static BannerFeedParameters none;
  return installed() ? *installed() : none;
}

void BannerFeedParameters::install(BannerFeedParameters* parameters) { installed() = parameters; }

// current() returns an object either way, so this tells a real source from the fallback.
bool BannerFeedParameters::isInstalled() { return installed() != nullptr; }
