#pragma once

#include <filesystem>
#include <string_view>

namespace tessarel {

// Where the bundle keeps an asset ("assets/images/logo_small.png"): under data/app_assets/ beside the running
// executable. Empty when the executable's path cannot be read; the file may be missing (a test outside the bundle).
[[nodiscard]] std::filesystem::path bundleAssetPath(std::string_view relative);

}  // namespace tessarel
