#pragma once

#include <memory>

#include "platform/PushTransport.h"

// The push client's form POSTs over HTTP: certificates checked, a 30 s
// timeout, replies capped at 64 KB. Answers come back on the main thread;
// those arriving after the transport is gone are dropped.
class PushFormTransport : public PushTransport {
public:
  void postForm(const std::string& url,
                const std::vector<std::pair<std::string, std::string>>& fields,
                Completion done) override;

private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
