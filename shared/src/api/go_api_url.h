#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// Config::goRestUrl (read at every call, so a change of environment applies to the next call) followed by `path`, which
// starts "/go-api/" and carries its ids already encoded as segments: the one way a backend request's URL is made.
[[nodiscard]] std::string goApiUrl(std::string_view path);

}  // namespace tessarel
