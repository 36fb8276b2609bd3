#pragma once

#include <string>

namespace tessarel {

// What the application's package says about itself.
struct PackageInfo {
  // The version of the build ("0.1.0"), from the project's version.
  [[nodiscard]] static std::string version();
};

}  // namespace tessarel
