#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <exception>
#include <memory>

#include "platform/json/json_reader.h"
#include "shared/src/api/http_response.h"

namespace tessarel {

class UserRole;
namespace platform {
struct HttpRawResponse;
}  // namespace platform

// What the records' own REST calls share: where they send and how they read the answers.

// Config::goRestUrl (read at every call, so a change of environment applies to the next call) followed by `path`, which
// starts "/go-api/" and carries its ids already encoded.
[[nodiscard]] std::string recordRestUrl(std::string_view path);

// An ApiError with code "HTTP_404": the backend has no such record.
[[nodiscard]] bool isNotFoundError(const std::exception_ptr& error);

// The records read their answers with replyObject and replyArray (http_response.h).

// The role a plain call's 2xx answer returns. A 2xx is success whatever its body, so a body that holds no readable
// role gives none, logged as a warning under `context`: the caller's list then lacks the role until it is read again.
[[nodiscard]] std::shared_ptr<UserRole> readReturnedRole(const platform::HttpRawResponse& response,
                                                         std::string_view context);

}  // namespace tessarel
