#pragma once

#include "platform/state/provider_observer.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kProviderFailedLog = "Provider failed: ";

// Logs every failed provider build or load as an error "Provider failed: <name>" (a provider without a name goes
// by its run-time type), except AuthRequiredException, which is an expected state while nobody is signed in. The
// start-up puts one into the root container.
class ProviderErrorLoggingObserver : public platform::ProviderObserver {
 public:
  void providerDidFail(const platform::ProviderBase& provider, std::exception_ptr error,
                       const std::string& stackText) override;
};

}  // namespace tessarel
