#include "shared/src/mailbox/state/mailbox_config.h"

#include <array>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel {
namespace {

// The host's delivery alerts outlive the composer that raised them, so they run as the process's own work.
const platform::CancellationScope& alertsScope() {
  static const auto* scope = new platform::CancellationScope;  // never destroyed: alerts may end during exit
  return *scope;
}

}  // namespace

std::string toString(MailboxToastLevel level) {
  static constexpr std::array<const char*, 4> kNames = {"success", "error", "warning", "info"};
  return std::string("MailboxToastLevel.") + kNames[static_cast<std::size_t>(level)];
}

void MailboxConfig::toast(MailboxToastLevel level, const std::string& message) const {
  if (onToast) onToast(level, message);
}

void MailboxConfig::reportDelivery(MailboxToastLevel level, const std::string& message) const {
  if (!onDeliveryAlert) {
    toast(level, message);
    return;
  }
  platform::spawn(alertsScope(), onDeliveryAlert(level, message));
}

}  // namespace tessarel
