#include "app/services/providers/assessment_change_stream.h"

#include <exception>

#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

AssessmentChangeStream::~AssessmentChangeStream() { close(); }

platform::Future<bool> AssessmentChangeStream::open(platform::Ref ref, std::string assessmentId, Handler handler) {
  if (core_->service || core_->opening) return platform::Future<bool>::ready(false);
  return connect(core_, std::move(ref), std::move(assessmentId), std::move(handler));
}

void AssessmentChangeStream::close() {
  ++core_->generation;
  core_->opening = false;
  core_->events.cancel();
  if (const auto service = std::move(core_->service)) service->disconnect();
}

platform::Future<bool> AssessmentChangeStream::connect(std::shared_ptr<Core> core, platform::Ref ref,
                                                       std::string assessmentId, Handler handler) {
  const std::uint64_t generation = core->generation;
  core->opening = true;
  std::shared_ptr<GoAgentSseService> service;
  std::exception_ptr failure;
  try {
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (core->generation != generation) co_return false;
    service = GoAgentSseService::create(client);
    core->service = service;
    platform::Future<void> connecting = service->connect(GoAgentRestService::getAssessmentStreamUrl(assessmentId));
    co_await connecting;
  } catch (...) {
    failure = std::current_exception();
  }
  if (core->generation != generation) {
    if (service) service->disconnect();
    co_return false;
  }
  core->opening = false;
  if (failure) {
    // The service would keep reconnecting by itself; a later open() starts afresh instead.
    if (service) service->disconnect();
    core->service.reset();
    std::rethrow_exception(failure);
  }
  core->events = service->events().listen(std::move(handler));
  co_return true;
}

}  // namespace tessarel
