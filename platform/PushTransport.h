#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// How the push client reaches its server: a form POST
// ("application/x-www-form-urlencoded"). The program installs one that speaks
// HTTP; tests install their own.
class PushTransport {
 public:
  // `completed`: a whole reply arrived; `status`: its HTTP status.
  using Completion = std::function<void(bool completed, long status, const std::string& body)>;

  virtual ~PushTransport() = default;
  // Posts the fields to the URL; `done` runs once, on the main thread.
  virtual void postForm(const std::string& url,
                        const std::vector<std::pair<std::string, std::string>>& fields,
                        Completion done) = 0;
};
