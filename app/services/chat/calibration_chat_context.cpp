/*
 * Turns the name of a finished agent tool into a refresh: new rates raise a version number, memory
 * and report tools publish a change, and other names do nothing.
 */
#include "app/services/chat/calibration_chat_context.h"

#include "app/services/providers/user_products_version_provider.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

void CalibrationChatContext::onToolCompleted(const platform::Ref& ref, const std::string& toolName) {
  platform::ProviderContainer& container = ref.container();
  if (toolName == "create_user_rates") {
    container.notifier(userProductsVersionProvider).update([](int& version) { ++version; });
  } else if (toolName == "add_or_update_memory" || toolName == "delete_memory" ||
             toolName == "publish_calibration_report") {
    // A published calibration report goes out as a memory change too.
    platform::publishChange(container, {record_kinds::memory, ""});
  }
}

}  // namespace tessarel
