#pragma once

#include <memory>

#include "platform/PushTransport.h"

// The push client's form POSTs over HTTP: over https only (plain http only to
// this machine, a test server), since they carry the device's token;
// certificates checked, a 30 s timeout, replies capped at 64 KB. Answers come
// back on the main thread; those arriving after the transport is gone are
// dropped. A URL refused is answered as a failed post, nothing sent.
class PushFormTransport : public PushTransport {
public:
  void postForm(const std::string& url,
                const std::vector<std::pair<std::string, std::string>>& fields,
                Completion done) override;

private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
