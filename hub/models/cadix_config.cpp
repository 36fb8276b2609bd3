/*
 * Prefixes module paths with the base path, keeping "/" from adding a trailing slash.
 */
#include "hub/models/cadix_config.h"

namespace cadix {

std::string CadixConfig::resolve(std::string_view path) const {
  if (path == "/") return basePath.empty() ? std::string("/") : basePath;
  return basePath + std::string(path);
}

}  // namespace cadix
