/*
 * Delivers one instruction in awaited steps: resolve the delivery, make sure a session exists,
 * park or send the text, then clear the composer's choice. Both parked kinds go through
 * createTrigger, and direct sending goes through sendNow, which the file-index branch also uses
 * when its trigger is refused. The container is held by reference across the awaits, while the id
 * and the text belong to the coroutine.
 */
#include "app/screens/assessments/tender/agent_instruction_dispatch.h"

#include <exception>
#include <optional>
#include <utility>
#include <variant>

#include "app/services/providers/agent_operations_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"

namespace tessarel {

namespace {

// Parks the request on the key's trigger list, held alive while the creation is on its way.
platform::Future<void> createTrigger(platform::ProviderContainer& container, std::string assessmentId,
                                     AgentTriggerCreateRequest request) {
  // A named local, so the subscription lasts until the awaited create has finished; the callback
  // is empty because only the listening matters.
  const platform::ProviderSubscription holding =
      container.listen(goAgentTriggersControllerProvider(assessmentId),
                       [](const platform::AsyncValue<std::vector<AgentSessionTrigger>>*,
                          const platform::AsyncValue<std::vector<AgentSessionTrigger>>&) {});
  platform::Future<AgentSessionTrigger> creating =
      container.notifier(goAgentTriggersControllerProvider(assessmentId)).create(std::move(request));
  (void)co_await creating;
}

platform::Future<void> sendNow(platform::ProviderContainer& container, std::string assessmentId, std::string text) {
  platform::Future<void> sending =
      container.notifier(goAgentSessionControllerProvider(assessmentId)).sendMessage(std::move(text));
  co_await sending;
}

}  // namespace

platform::Future<ChatDeliverySelection> dispatchAgentInstruction(platform::ProviderContainer& container,
                                                                 std::string assessmentId, std::string text) {
  platform::Future<ChatDeliverySelection> choosing = container.future(assessmentRunDeliveryProvider(assessmentId));
  ChatDeliverySelection delivery = co_await choosing;

  // Settled before the branches, since both the built message and the direct send go through this
  // session.
  if (!container.read(goAgentSessionControllerProvider(assessmentId)).session) {
    platform::Future<void> creating = container.notifier(goAgentSessionControllerProvider(assessmentId)).initSession();
    co_await creating;
  }

  if (std::holds_alternative<ChatDeliveryFileIndex>(delivery)) {
    // The text is not moved here: a refused trigger still has to send it below.
    const AgentTriggerMessage message =
        container.notifier(goAgentSessionControllerProvider(assessmentId)).buildOutgoingMessage(text);
    platform::Future<void> parking =
        createTrigger(container, assessmentId, AgentTriggerCreateRequest::assessmentFileIndexFinished(message));
    // The failure is taken as a value because co_await is not allowed inside a catch handler, and
    // the conflict path has to await a send.
    const std::exception_ptr failure = co_await platform::failureOf(std::move(parking));
    if (failure) {
      if (!isTriggerConflict(failure)) std::rethrow_exception(failure);
      logInfo(kInstructionSentNowLog, {{"assessmentId", assessmentId}});
      platform::Future<void> sending = sendNow(container, assessmentId, text);
      co_await sending;
      // A file-index choice refused as a conflict is returned as immediate, so the caller can tell
      // that the text was not parked.
      delivery = ChatDeliveryImmediate{};
    }
  } else if (const auto* delay = std::get_if<ChatDeliveryDelay>(&delivery)) {
    const AgentTriggerMessage message =
        container.notifier(goAgentSessionControllerProvider(assessmentId)).buildOutgoingMessage(text);
    platform::Future<void> parking =
        createTrigger(container, assessmentId, AgentTriggerCreateRequest::delayed(delay->delay, message));
    co_await parking;
  } else {
    platform::Future<void> sending = sendNow(container, assessmentId, text);
    co_await sending;
  }

  // An exception from an await above leaves the function before this line, which is how a failed
  // delivery keeps the choice.
  container.notifier(chatDeliverySelectionControllerProvider(assessmentId)).clear();
  co_return delivery;
}

}  // namespace tessarel
