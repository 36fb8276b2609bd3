#pragma once

#include <string>

#include "shared/src/api/identity_session.h"

namespace tessarel {

// The identity session of the plain backend calls, served by the effective environment's identity client at each
// call, so it follows every backend switch. Start-up installs it once.
class CloudIdentitySession final : public IdentitySession {
 public:
  // Fails with SignedOutError when nobody is signed in there, CloudNotConfiguredError without configured clients.
  [[nodiscard]] platform::Future<std::string> accessToken() override;
};

}  // namespace tessarel
