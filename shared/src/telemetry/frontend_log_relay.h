#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/state/notifier_provider.h"
#include "platform/state/ref.h"
#include "shared/src/logging/app_logging_service.h"

namespace tessarel {

namespace platform {
class HttpTransport;
}  // namespace platform

// Connects the telemetry service to the backend while a signed-in HTTP client exists: each build watches
// httpClientControllerProvider and, when it holds a client, attaches a sender to AppLoggingService::instance(),
// else detaches it so records wait in the buffer. The sender posts each batch through a plain HTTP client of this
// build (not the authenticated client, so telemetry is not itself timed, retried or logged) with a token fetched
// quietly. The build's dispose detaches the sender and closes its client. Main loop only; nothing here throws.
class FrontendLogRelay : public platform::Notifier<std::monostate> {
 public:
  static constexpr std::chrono::seconds kRequestTimeout{15};
  static constexpr const char* kPath = "/go-api/logs/frontend";
  // A backend without the endpoint answers 404 with this text in the body.
  static constexpr const char* kGatewayMarker = "V1 API - Unified API Gateway";

  [[nodiscard]] std::monostate build() override;

 private:
  void attachSender(std::shared_ptr<platform::HttpTransport> transport, std::shared_ptr<bool> buildIsCurrent);
};

// Not disposed automatically; start-up listens to it for the container's whole life.
extern const platform::NotifierProvider<FrontendLogRelay> frontendLogRelayProvider;

}  // namespace tessarel
