#pragma once

#include <string>

#include "platform/async/future.h"

namespace tessarel {

// Where the installed application's version text comes from.
class InstalledVersionSource {
 public:
  virtual ~InstalledVersionSource() = default;
  [[nodiscard]] virtual platform::Future<std::string> installedVersion() = 0;
};

// The build's own version (without build number), from the package information.
class PackageInfoInstalledVersionSource final : public InstalledVersionSource {
 public:
  [[nodiscard]] platform::Future<std::string> installedVersion() override;
};

}  // namespace tessarel
