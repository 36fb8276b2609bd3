#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

// The identity client's current session as the few plain backend calls need it: the signed-in user's user-pool
// access token (the raw JWT, never the id token). Start-up installs the application's one session; tests install a
// fake. Main loop only.
class IdentitySession {
 public:
  virtual ~IdentitySession() = default;

  // Fails with the identity client's own error when there is no usable session.
  [[nodiscard]] virtual platform::Future<std::string> accessToken() = 0;
};

// Replaces the installed session; null removes it.
void installIdentitySession(std::shared_ptr<IdentitySession> session);
// The installed session; throws platform::StateError "No identity session installed" when there is none.
[[nodiscard]] std::shared_ptr<IdentitySession> currentIdentitySession();

}  // namespace tessarel
