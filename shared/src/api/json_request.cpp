/*
 * Moves its arguments into a request; the JSON header is set even without a body, and the body
 * text is not checked.
 */
#include "shared/src/api/json_request.h"

#include <utility>

namespace tessarel {

platform::HttpRequest jsonRequest(std::string method, std::string url, std::optional<std::string> body) {
  return {.method = std::move(method),
          .url = std::move(url),
          .headers = {{"Content-Type", kJsonContentType}},
          .body = std::move(body)};
}

}  // namespace tessarel
