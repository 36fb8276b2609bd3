#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// The check a REST client runs on an id, name or text it must send: `value` trimmed, or a platform::ArgumentError
// "<name> is required" carrying the untrimmed value when that is empty. Called before anything is sent.
[[nodiscard]] std::string requiredArgument(std::string_view value, const std::string& name);

}  // namespace tessarel
