#include "app/core/installed_version_source.h"

#include "app/core/package_info.h"

namespace tessarel {

platform::Future<std::string> PackageInfoInstalledVersionSource::installedVersion() {
  const std::string version = PackageInfo::version();
  return platform::Future<std::string>::ready(version.substr(0, version.find('+')));
}

}  // namespace tessarel
