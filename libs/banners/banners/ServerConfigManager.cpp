/*
 * Asks the configuration server for its document, checks the signature and passes the parsed root
 * to the clients. fetchXML builds the URL and starts the loader; the loader's answer comes back to
 * loaderFinishedWithFromWithSuccess, which checks the raw text with isDataValid before deliver
 * parses it. The sequence number closes the circle: deliver stores it and requestURL sends it with
 * the next request. A non-null loader_ is the mark of a request in flight.
 */
#include "banners/ServerConfigManager.h"

#include <algorithm>

#include "platform/Config.h"
#include "platform/Log.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/Device.h"
#include "tillerkit/net/URLUtils.h"

namespace {

// The path already opens the query with "?", so whatever requestURL appends starts with "&".
constexpr const char* kPath = "/configuration-feeder/config?protocol_version=1";
// Shared with the server.
constexpr const char* kDefaultSalt = ":kvb-config-feed-signature:01";

// The values the signature leaves out, with their placeholders, in the
// order they are taken out: the signature itself first.
struct Unsigned {
  const char* search;
  const char* placeholder;
};
// Kept apart from the list below because isDataValid needs this value, while it drops the others.
constexpr Unsigned kSignature = {" signature=", "$sig"};
// The leading blank makes a search match whole attribute names only: " passed=" is not found
// inside " periods_passed=", where an underscore comes before "passed".
constexpr Unsigned kUnsigned[] = {
    {" seq=", "$seq"},
    {" passed=", "$gift_period_passed"},
    {" periods_passed=", "$gift_periods_passed"},
    {" period_size=", "$gift_period_length"},
    {" time_ticket=", "$gift_time_ticket"},
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isASCII(const std::string& text) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
  // the cast.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

ServerConfigManager::ServerConfigManager() = default;

ServerConfigManager::~ServerConfigManager() {
  // The loader calls back through a plain pointer to this object, so it is detached in case it
  // outlives the manager.
  if (loader_) loader_->setLoaderDelegate(nullptr);
}

ServerConfigManager& ServerConfigManager::instance() {
  // Kept for the whole run: a request still in flight at exit must not be
  // cancelled against an HTTP worker that is gone already.
  static Ref<ServerConfigManager>* shared =
      new Ref<ServerConfigManager>(create<ServerConfigManager>());
  return **shared;
}

void ServerConfigManager::setDelegates(std::vector<Ref<ServerConfigDelegate>> delegates) {
  delegates_ = std::move(delegates);
}

void ServerConfigManager::addDelegate(ServerConfigDelegate* delegate) {
  if (delegate == nullptr) return;
  for (const Ref<ServerConfigDelegate>& d : delegates_) {
    if (d.get() == delegate) return;
  }
  delegates_.emplace_back(delegate);
}

void ServerConfigManager::removeDelegate(ServerConfigDelegate* delegate) {
  std::erase_if(delegates_,
                [delegate](const Ref<ServerConfigDelegate>& d) { return d.get() == delegate; });
}

// --- The request -------------------------------------------------------------------------

std::string ServerConfigManager::requestURL() const {
  const std::string server = Config::string("config_server_url", "");
  if (server.empty()) return "";
  std::string url = server + kPath;
  const PlistValue seq = Preferences::sharedGetStringForKey(SEQ_KEY);
  // Before a first valid document there is no stored string, and the request goes out without a
  // "seq" pair.
  if (seq.type() == PlistValue::Type::String) url += "&seq=" + percentEncode(seq.asString());
  for (const Ref<ServerConfigDelegate>& delegate : delegates_) {
    // Pairs go in unchanged, so the client must have escaped its values: a raw "&" in a value
    // would start another pair.
    for (const std::string& pair : delegate->getRequestParams()) url += "&" + pair;
  }
  url += "&app=kvb&platform=" + percentEncode(Device::platform()) +
         "&store=AppleAppStore&version=" + percentEncode(Device::getAppVersion());
  return url;
}

void ServerConfigManager::fetchXML() {
  if (loader_) return;
  const std::string url = requestURL();
  if (url.empty()) return;
  // Checked before loader_ is set, so a refused URL does not leave the manager looking busy and
  // block later fetches.
  if (!isSecureWebURL(url)) {
    Log::warning("Config server: not an https URL, nothing loaded");
    return;
  }
  Log::info("Config server: loading " + urlForLog(url));
  loader_ = create<Loader>();
  // The delegate and the size limit are in place before load, so they hold for the whole transfer.
  loader_->setLoaderDelegate(this);
  loader_->setMaxReplyBytes(kMaxReplyBytes);
  loader_->load(url);
}

// --- The reply -----------------------------------------------------------------------------

void ServerConfigManager::loaderFinishedWithFromWithSuccess(const std::string* data,
                                                            const std::string& /*url*/,
                                                            bool success) {
  // The loader keeps itself alive for the rest of this call.
  loader_.reset();
  if (data == nullptr || !success) {
    Log::info("Failed to load server configs.");
    return;
  }
  if (!isDataValid(*data)) {
    Log::warning("Server config: data validation failed.");
    return;
  }
  deliver(*data);
}

void ServerConfigManager::deliver(const std::string& data) {
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(data);
  XMLNode* root = document->root();
  if (document->hasErrors() || root == nullptr) {
    Log::warning("Failed to parse XML from config server");
    return;
  }
  // The number is stored before the clients are told, so a fetch started by one of them already
  // sends the new one. A document without "seq" leaves the stored number as it is.
  if (root->hasAttr("seq")) {
    Preferences::sharedSetServerStringForKey(root->stringAttr("seq"), SEQ_KEY);
    Preferences::sharedSavePreferences();
  }
  // The root belongs to the document, which this function holds until the last client has
  // returned.
  notifyDelegates(root);
}

void ServerConfigManager::notifyDelegates(XMLNode* root) {
  // A client may change the list during its call.
  const std::vector<Ref<ServerConfigDelegate>> clients = delegates_;
  for (const Ref<ServerConfigDelegate>& client : clients) client->onXmlLoadedFromServer(root);
}

// --- The signature -------------------------------------------------------------------------

std::string ServerConfigManager::extractQuotedAttributeValue(std::string& text,
                                                             const std::string& search,
                                                             const std::string& placeholder) {
  // Only the first match is replaced. In <c seq="12"> the search " seq=" matches at 2, the quotes
  // are at 7 and 10, the value is "12" and the text becomes <c seq="$seq">.
  const size_t at = text.find(search);
  if (at == std::string::npos) return "";
  const size_t open = text.find('"', at);
  if (open == std::string::npos) return "";
  const size_t close = text.find('"', open + 1);
  if (close == std::string::npos) return "";
  std::string value = text.substr(open + 1, close - open - 1);
  text.replace(open + 1, close - open - 1, placeholder);
  return value;
}

bool ServerConfigManager::isDataValid(const std::string& data) {
  // Works on a copy, as the caller still has to parse the document as it came.
  std::string text = data;
  const std::string signature =
      extractQuotedAttributeValue(text, kSignature.search, kSignature.placeholder);
  for (const Unsigned& u : kUnsigned) extractQuotedAttributeValue(text, u.search, u.placeholder);
  // Must follow the extractions: their search strings begin with a blank and would find nothing
  // once the blanks are gone. The placeholders contain none and stay whole.
  std::erase_if(text, isBlank);
  // The digest is taken over ASCII text; anything else cannot match the
  // server's.
  if (signature.empty() || !isASCII(text)) return false;
  // Appended after the blanks are removed and the ASCII check is done, so the configured text
  // enters the digest exactly as it stands.
  text += Config::string("config_signature_salt", kDefaultSalt);
  // A plain string comparison, so the case of the hex digits matters as well.
  return sha256HexDigest(text) == signature;
}
