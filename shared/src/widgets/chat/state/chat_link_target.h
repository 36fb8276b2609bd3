#pragma once

#include <cstdint>
#include <string_view>

namespace tessarel {

// What a tap on a link of a chat text does. Agent text can be steered by the documents it reads, so only web and
// mail addresses leave the application; every other scheme is ignored.
enum class ChatLinkAction : std::uint8_t { ignore, citation, openExternal };

// Absent or unparsable targets are ignored; the "citation" scheme goes to the host's citation handler; http, https
// and mailto open outside.
[[nodiscard]] ChatLinkAction chatLinkActionFor(std::string_view target);

}  // namespace tessarel
