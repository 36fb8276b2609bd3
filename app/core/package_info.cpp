#include "app/core/package_info.h"

#ifndef TESSAREL_APP_VERSION
#error "The build passes the project's version as TESSAREL_APP_VERSION"
#endif

namespace tessarel {

std::string PackageInfo::version() { return TESSAREL_APP_VERSION; }

}  // namespace tessarel
