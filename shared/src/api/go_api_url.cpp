#include "shared/src/api/go_api_url.h"

#include "shared/src/config/config.h"

namespace tessarel {

std::string goApiUrl(std::string_view path) { return Config::goRestUrl() + std::string(path); }

}  // namespace tessarel
