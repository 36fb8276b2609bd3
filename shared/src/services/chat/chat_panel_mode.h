#pragma once

#include <cstdint>

namespace tessarel {

// How the one chat panel shows a conversation: as the screen's main chat, or beside a document.
enum class ChatPanelMode : std::uint8_t { primary, document };

}  // namespace tessarel
