#pragma once

// Told once when the promotion loader has handled the answer to the request
// it was waiting for.
class ServerAnswer {
public:
  virtual ~ServerAnswer() = default;
  // Whether the request reached the server and was answered with status 200.
  virtual void loaderFinishedWith(bool success) = 0;
};
