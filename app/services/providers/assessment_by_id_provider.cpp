/*
 * Loads one assessment by its id, with a load that is tied to a single build of its family member.
 * The build watches the HTTP client and the change notices for that record, so either can start it
 * again, and its cancellation scope ends the request that the old build had open.
 */
#include "app/services/providers/assessment_by_id_provider.h"

#include <optional>

#include "app/services/api/assessments_api.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

platform::Future<std::shared_ptr<Assessment>> assessmentById(platform::Ref ref, std::string id) {
  // The request belongs to this build of the member: a rebuild or the disposal stops it.
  auto scope = std::make_shared<platform::CancellationScope>();
  // Registered before the first wait, so a disposal while the client is still loading already
  // cancels the token. The callback shares ownership of the scope, which therefore lasts as long
  // as it may be called.
  ref.onDispose([scope] { scope->cancel(); });
  platform::rebuildOnChange(ref, record_kinds::assessment, id);
  auto clientLoad = ref.watchFuture(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::optional<Assessment>> fetching = AssessmentsApi(client).getAssessment(id, scope->token());
  std::optional<Assessment> assessment = co_await fetching;
  if (!assessment) co_return nullptr;
  co_return std::make_shared<Assessment>(std::move(*assessment));
}

const platform::FutureProviderFamily<std::shared_ptr<Assessment>, std::string> assessmentByIdProvider =
    platform::FutureProviderFamily<std::shared_ptr<Assessment>, std::string>(
        "assessmentByIdProvider", [](platform::Ref& ref, const std::string& id) { return assessmentById(ref, id); })
        .noRetry();

}  // namespace tessarel
