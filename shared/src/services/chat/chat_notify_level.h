#pragma once

#include <cstdint>

namespace tessarel {

// How a chat adapter's toast reads, in this order.
enum class ChatNotifyLevel : std::uint8_t { info, success, warning, error };

}  // namespace tessarel
