#pragma once

#include <optional>
#include <string>

#include "platform/http/http_transport.h"

namespace tessarel {

inline constexpr const char* kJsonContentType = "application/json";

// A request carrying "Content-Type: application/json" and `body`, when given, as it stands: the JSON requests of the
// one-attempt calls (HttpClientWrapper::sendOnce).
[[nodiscard]] platform::HttpRequest jsonRequest(std::string method, std::string url,
                                                std::optional<std::string> body = {});

}  // namespace tessarel
