#include "tillerkit/net/JSONLoader.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "tillerkit/net/URLUtils.h"

JSONLoader::JSONLoader() { setLoaderDelegate(this); }

void JSONLoader::loaderFinishedWithFromWithSuccess(const std::string* data,
                                                   const std::string& url, bool success) {
  if (delegate == nullptr) return;
  if (!success || data == nullptr) {
    delegate->jsonLoaderFinishedWithFromWithSuccess(nullptr, url, false);
    return;
  }
  // Parsed without exceptions: a broken answer gives a discarded value.
  nlohmann::json object = nlohmann::json::parse(*data, nullptr, false);
  if (object.is_discarded()) {
    Log::debug("not JSON: " + urlForLog(url));
    delegate->jsonLoaderFinishedWithFromWithSuccess(nullptr, url, false);
    return;
  }
  delegate->jsonLoaderFinishedWithFromWithSuccess(&object, url, true);
}
