#pragma once

#include <string>
#include <vector>

#include "banners/ServerConfigDelegate.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/net/Loader.h"

class XMLNode;

// The client of the configuration server: a small signed XML document that
// tunes features without a new release. It asks for the document with the
// sequence number of the last valid one and the query pairs of its clients,
// checks the signature, remembers the new sequence number
// ("SERVER_CONFIG_SEQ" in the preferences) and hands the root element to
// every client in list order.
//
// The server's base URL is the configuration entry "config_server_url";
// nothing is asked while it is empty, and only over https (or plain http to
// this machine, for tests). The signature is the SHA-256 of the document
// with six attribute values taken out, its white space removed and the
// integrity text (entry "config_signature_salt") appended. Every failure
// ends in a log line: clients hear nothing and nothing stored changes.
// Main thread only.
class ServerConfigManager : public Object, private LoaderDelegate {
public:
  static constexpr const char* SEQ_KEY = "SERVER_CONFIG_SEQ";
  // Larger replies are refused: the document is a few hundred bytes.
  static constexpr size_t kMaxReplyBytes = 256 * 1024;

  ServerConfigManager();
  ~ServerConfigManager() override;

  // The shared manager, made on first use (making it sends nothing).
  static ServerConfigManager& instance();

  const std::vector<Ref<ServerConfigDelegate>>& delegates() const { return delegates_; }
  void setDelegates(std::vector<Ref<ServerConfigDelegate>> delegates);
  // Appends the client unless it is in the list already.
  void addDelegate(ServerConfigDelegate* delegate);
  void removeDelegate(ServerConfigDelegate* delegate);

  // Sends the request unless one is in flight.
  void fetchXML();
  bool isLoading() const { return loader_ != nullptr; }
  // The URL the next request goes to ("" without a server).
  std::string requestURL() const;

  // Whether the reply carries the signature of its own text.
  static bool isDataValid(const std::string& data);
  // Finds `search` (" seq=") in the text and answers the value between the
  // next two double quotes, which it replaces (that span only) with the
  // placeholder; "" and the text unchanged when there is none.
  static std::string extractQuotedAttributeValue(std::string& text, const std::string& search,
                                                 const std::string& placeholder);
  // Every client in list order, held for the call.
  void notifyDelegates(XMLNode* root);

private:
  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                         bool success) override;
  void deliver(const std::string& data);

  Ref<Loader> loader_;  // the request in flight
  std::vector<Ref<ServerConfigDelegate>> delegates_;
};
