/*
 * Drives a record's agent session through three ordered steps, registering the adapter, opening
 * the session and sending the instruction, all under the adapter's own session key.
 */
#include "app/services/records/record_summary_generation.h"

#include <utility>

#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel {

platform::Future<void> startRecordSummaryGeneration(platform::ProviderContainer& container,
                                                    std::shared_ptr<const ChatDomainAdapter> adapter,
                                                    std::string instruction) {
  const std::string key = adapter->sessionKey();
  // Done before initSession, so that the adapter is already registered under this key when the
  // session opens.
  container.read(chatAdapterRegistryProvider)->registerAdapter(key, adapter);
  platform::Future<void> opening = container.notifier(goAgentSessionControllerProvider(key)).initSession();
  co_await opening;
  // The notifier is looked up again after the wait, so no reference to it is held across the
  // suspension.
  platform::Future<void> sending =
      container.notifier(goAgentSessionControllerProvider(key)).sendMessage(std::move(instruction));
  co_await sending;
}

}  // namespace tessarel
