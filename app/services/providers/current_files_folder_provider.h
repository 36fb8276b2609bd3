#pragma once

#include <optional>
#include <string>

#include "platform/state/state_provider.h"

namespace tessarel {

// The folder path the files screen shows, or none. Until the files screen brings its own, a plain holder.
inline const auto currentFilesFolderProvider = platform::StateProvider<std::optional<std::string>>(
    "currentFilesFolderProvider", [](platform::Ref&) { return std::optional<std::string>(); });

}  // namespace tessarel
