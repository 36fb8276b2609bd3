#include "shared/src/widgets/chat/state/connection_banner_content.h"

namespace tessarel {

ConnectionBannerContent connectionBannerContentFor(SseConnectionStatus status,
                                                   const std::optional<std::string>& message) {
  using Kind = ConnectionBannerContent::Kind;
  switch (status) {
    case SseConnectionStatus::connected:
      return {};
    case SseConnectionStatus::connecting:
    case SseConnectionStatus::reconnecting:
      return {.kind = Kind::progress, .message = message.value_or("Reconnecting to server...")};
    case SseConnectionStatus::disconnected:
      return {.kind = Kind::failure, .message = message.value_or("Disconnected"), .offersReconnect = true};
  }
  return {};
}

}  // namespace tessarel
