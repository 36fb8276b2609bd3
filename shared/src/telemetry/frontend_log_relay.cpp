#include "shared/src/telemetry/frontend_log_relay.h"

#include <utility>

#include "platform/http/http_transport.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"

namespace tessarel {
namespace {

using platform::Future;

// Detaches only while the build that attached is still the current one, so a late answer never removes the sender
// of a newer build.
void detachIfCurrent(const std::shared_ptr<bool>& buildIsCurrent) {
  if (*buildIsCurrent) AppLoggingService::instance().detachRelaySender();
}

RelayLogSendResult resultFor(const platform::HttpRawResponse& response, const std::shared_ptr<bool>& buildIsCurrent) {
  if (platform::isSuccessStatus(response.statusCode)) return RelayLogSendResult::success;
  if (response.statusCode == 404 && response.body.find(FrontendLogRelay::kGatewayMarker) != std::string::npos) {
    detachIfCurrent(buildIsCurrent);
    return RelayLogSendResult::unsupported;
  }
  if (response.statusCode == 413) return RelayLogSendResult::permanentRejection;
  return RelayLogSendResult::retryableFailure;
}

Future<RelayLogSendResult> sendBatch(std::shared_ptr<platform::HttpTransport> transport, platform::Ref ref,
                                     std::shared_ptr<bool> buildIsCurrent, Json batch) {
  try {
    const AuthControllerSeam& seam = authControllerSeam();
    std::string token;
    try {
      Future<std::string> fetching = seam.readAuthController(ref).getAccessToken(false, true);
      token = co_await fetching;
    } catch (...) {
      if (seam.isSignedOutError(std::current_exception())) detachIfCurrent(buildIsCurrent);
      co_return RelayLogSendResult::retryableFailure;
    }
    platform::HttpRequest request{"POST",
                                  Config::goRestUrl() + FrontendLogRelay::kPath,
                                  {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}},
                                  batch.dump(-1, ' ', false, Json::error_handler_t::replace)};
    Future<platform::HttpRawResponse> sending = transport->send(std::move(request), FrontendLogRelay::kRequestTimeout,
                                                                platform::HttpTimeLimitScope::wholeResponse);
    const platform::HttpRawResponse response = co_await sending;
    co_return resultFor(response, buildIsCurrent);
  } catch (...) {
    co_return RelayLogSendResult::retryableFailure;
  }
}

}  // namespace

std::monostate FrontendLogRelay::build() {
  const auto& client = ref().watch(httpClientControllerProvider);
  auto transport = std::make_shared<platform::HttpTransport>();
  auto buildIsCurrent = std::make_shared<bool>(true);
  if (!client.isLoading() && !client.hasError() && client.value() && *client.value()) {
    attachSender(transport, buildIsCurrent);
  } else {
    AppLoggingService::instance().detachRelaySender();
  }
  ref().onDispose([transport, buildIsCurrent] {
    *buildIsCurrent = false;
    AppLoggingService::instance().detachRelaySender();
    transport->close();
  });
  return {};
}

void FrontendLogRelay::attachSender(std::shared_ptr<platform::HttpTransport> transport,
                                    std::shared_ptr<bool> buildIsCurrent) {
  platform::Ref ref = this->ref();
  AppLoggingService::instance().attachRelaySender(
      [transport = std::move(transport), ref, buildIsCurrent = std::move(buildIsCurrent)](Json batch) {
        return sendBatch(transport, ref, buildIsCurrent, std::move(batch));
      });
}

const platform::NotifierProvider<FrontendLogRelay> frontendLogRelayProvider =
    platform::NotifierProvider<FrontendLogRelay>("frontendLogRelayProvider");

}  // namespace tessarel
