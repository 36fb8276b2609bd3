#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel::platform {

// Receives the one browser redirect of a hosted sign-in on 127.0.0.1 (bound directly, never on another address).
// It answers GET only, and only with the Host "127.0.0.1:<port>", which keeps pages on other origins (DNS
// rebinding) away. A request to the callback path without the expected state is foreign (any local page can reach
// the port): it gets 400 and the listener goes on waiting. The first one with the state settles it; later ones get
// 410. Its reply page says only whether sign-in went on, and echoes nothing of the request. Main loop only; destroying
// it stops the server.
class LoopbackRedirectListener {
 public:
  // Binds at once (port 0 takes a free one); throws HostedSignInError(refused) when the port cannot be had. The
  // code is awaited for `timeout` of Clock time, or until `token` is cancelled.
  LoopbackRedirectListener(std::uint16_t port, std::string expectedState, std::chrono::milliseconds timeout,
                           CancellationToken token);
  ~LoopbackRedirectListener();
  LoopbackRedirectListener(const LoopbackRedirectListener&) = delete;
  LoopbackRedirectListener& operator=(const LoopbackRedirectListener&) = delete;

  // "http://127.0.0.1:<port>/callback".
  [[nodiscard]] const std::string& redirectUri() const;

  // The authorization code, once the reply page has been sent. Fails with HostedSignInError (refused,
  // timedOut) or CancelledError.
  [[nodiscard]] Future<std::string> code() const;

 private:
  struct Core;
  std::unique_ptr<Core> core_;
};

}  // namespace tessarel::platform
