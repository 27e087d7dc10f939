#pragma once

#include <nlohmann/json_fwd.hpp>

#include "tillerkit/net/Loader.h"

// Told the parsed value of a loaded JSON document.
class JSONLoaderDelegate {
public:
  virtual ~JSONLoaderDelegate() = default;
  // `object` is the parsed value (valid during the call only), or null when
  // the load failed or the answer is not JSON; success is NO then.
  virtual void jsonLoaderFinishedWithFromWithSuccess(const nlohmann::json* object,
                                                     const std::string& url, bool success) = 0;
};

// Loads a document (configuration, episode and promotion feeds) and parses it
// as JSON.
// The loader answers its own loaderDelegate calls: set `delegate`, not the
// loader delegate.
class JSONLoader : public Loader, private LoaderDelegate {
public:
  JSONLoader();

  JSONLoaderDelegate* delegate = nullptr;  // not owned

private:
  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                         bool success) override;
};
