/*
 * Starts assessment runs through a service built on the current HTTP client, and works out which
 * delivery such a run should use. runAssessmentInChat hands everything to the static coroutine
 * run, which wraps the work in an inner attempt so that a failure at any point ends in one place,
 * is noted in the state and is thrown on. The delivery is loaded separately by
 * loadAssessmentRunDelivery; the run takes it as an argument and does not look it up.
 */
#include "app/services/providers/agent_operations_controller.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/services/api/assessment_files_api.h"
#include "app/services/providers/assessment_files_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"

namespace tessarel {

platform::Future<std::shared_ptr<AgentService>> loadAgentService(platform::Ref ref) {
  // Watched rather than read once, so a replaced client leads to a new service instead of one that
  // keeps the old client.
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  co_return std::make_shared<AgentService>(std::move(client));
}

platform::Future<AssessmentRunDispatch> AgentOperationsController::runAssessmentInChat(
    std::string assessmentId, ChatDeliverySelection delivery, std::optional<std::string> category,
    std::optional<std::string> customPrompt, std::optional<std::string> kind) {
  // The shared pointer keeps the notifier alive across the waits in run, even if the caller lets
  // go of it meanwhile.
  return run(shared_from_this(), ref(), std::move(assessmentId), std::move(delivery), std::move(category),
             std::move(customPrompt), std::move(kind));
}

platform::Future<AssessmentRunDispatch> AgentOperationsController::run(
    Self self, platform::Ref ref, std::string assessmentId, ChatDeliverySelection delivery,
    std::optional<std::string> category, std::optional<std::string> customPrompt, std::optional<std::string> kind) {
  // The lambda captures nothing and takes all it needs as parameters. Parameters are moved into
  // the coroutine's own frame, whereas captures would live in the temporary lambda, which is gone
  // after this statement while the coroutine may still be waiting.
  platform::Future<AssessmentRunDispatch> attempt =
      [](Self self, platform::Ref ref, std::string assessmentId, ChatDeliverySelection delivery,
         std::optional<std::string> category, std::optional<std::string> customPrompt,
         std::optional<std::string> kind) -> platform::Future<AssessmentRunDispatch> {
    // Thrown inside the attempt, so that a missing user is recorded in the state like any other
    // failure, before the service is even loaded.
    if (!authControllerSeam().readSignedInUserId(ref)) throw std::runtime_error("User not authenticated");
    auto serviceLoad = ref.future(agentServiceProvider);
    const std::shared_ptr<AgentService> service = co_await serviceLoad;
    platform::Future<AssessmentRunDispatch> running =
        service->runAssessmentInChat(assessmentId, category, customPrompt, delivery, kind);
    AssessmentRunDispatch dispatch = co_await running;
    // The ref may have been unmounted during the wait, so mounted() is asked before its container
    // is used. The reload is owned by lifetime_ and not by this run: the dispatch returns without
    // waiting for it.
    if (dispatch.isScheduled() && ref.mounted()) {
      platform::spawn(self->lifetime_,
                      ref.container().notifier(goAgentTriggersControllerProvider(assessmentId)).reload());
    }
    co_return dispatch;
  }(self, std::move(ref), std::move(assessmentId), std::move(delivery), std::move(category), std::move(customPrompt),
                                          std::move(kind));
  // With Cancellation::returned a cancellation arrives here as a failure too instead of being
  // thrown at once. It is then rethrown below without being written to the state, so a cancelled
  // run leaves the last error text unchanged.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  if (!platform::AsyncError{failure, {}}.isCancellation()) {
    self->setState(AgentOperationState{describeException(failure).text});
  }
  std::rethrow_exception(failure);
}

platform::Future<ChatDeliverySelection> loadAssessmentRunDelivery(platform::Ref ref, std::string assessmentId) {
  // Both watches come before the first wait, so a change of either value reloads the delivery even
  // while the file listing is pending.
  const ChatDeliverySelection effective = ref.watch(effectiveChatDeliveryProvider(assessmentId));
  const bool chosen = ref.watch(chatDeliverySelectionControllerProvider(assessmentId)).has_value();
  if (!chosen) {
    try {
      auto listing = ref.future(assessmentFilesProvider(assessmentId));
      const AssessmentFilesData files = co_await listing;
      // One file still being indexed is enough; an empty list gives false and falls through to the
      // effective delivery.
      const bool indexing = std::any_of(files.files.begin(), files.files.end(),
                                        [](const auto& file) { return isAssessmentFileIndexing(*file); });
      if (indexing) co_return ChatDeliveryFileIndex{};
    } catch (...) {
      // A cancellation must go on to the caller; swallowed here, it would be logged as a missing
      // list and the cancelled load would still yield a delivery.
      if (platform::AsyncError{std::current_exception(), {}}.isCancellation()) throw;
      logWarning("assessmentRunDelivery: file list unavailable, starting now: " +
                 describeException(std::current_exception()).text);
    }
  }
  co_return effective;
}

const platform::FutureProvider<std::shared_ptr<AgentService>> agentServiceProvider =
    platform::FutureProvider<std::shared_ptr<AgentService>>("agentServiceProvider",
                                                            [](platform::Ref& ref) { return loadAgentService(ref); });

const platform::NotifierProvider<AgentOperationsController> agentOperationsProvider =
    platform::NotifierProvider<AgentOperationsController>("agentOperationsProvider");

const platform::FutureProviderFamily<ChatDeliverySelection, std::string> assessmentRunDeliveryProvider =
    platform::FutureProviderFamily<ChatDeliverySelection, std::string>(
        "assessmentRunDeliveryProvider",
        [](platform::Ref& ref, const std::string& id) { return loadAssessmentRunDelivery(ref, id); })
        .autoDispose(false);

}  // namespace tessarel
