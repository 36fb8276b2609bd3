#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// A random version 4 UUID in the canonical lower-case hyphenated form, "8-4-4-4-12" hex digits, from GLib's
// generator. New for every call: the ids of pending uploads and of sent chat messages.
[[nodiscard]] std::string randomUuid();

// The canonical form of any UUID: lower-case "8-4-4-4-12" hex digits.
[[nodiscard]] bool isCanonicalUuid(std::string_view text);

}  // namespace tessarel
