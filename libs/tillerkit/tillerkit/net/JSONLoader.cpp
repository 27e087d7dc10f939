/*
 * Turns the byte result of a load into a JSON result: the object is its own loader delegate, has
 * the base class parse each answer, and hands the parsed value on.
 */
#include "tillerkit/net/JSONLoader.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "tillerkit/net/URLUtils.h"

JSONLoader::JSONLoader() {
  setLoaderDelegate(this);
  setParsesJson(true);
}

void JSONLoader::loaderFinishedWithFromWithSuccess(const std::string* data,
                                                   const std::string& url, bool success) {
  if (delegate == nullptr) return;
  if (!success || data == nullptr) {
    delegate->jsonLoaderFinishedWithFromWithSuccess(nullptr, url, false);
    return;
  }
  // The delegate may start the next load, which replaces receivedJson.
  const std::shared_ptr<const nlohmann::json> object = receivedJson;
  // Reported as a failure although the bytes arrived, so success never comes with a null object.
  if (!object) {
    Log::debug("not JSON: " + urlForLog(url));
    delegate->jsonLoaderFinishedWithFromWithSuccess(nullptr, url, false);
    return;
  }
  delegate->jsonLoaderFinishedWithFromWithSuccess(object.get(), url, true);
}
