/*
 * Builds the records' REST addresses and interprets the outcome of their calls, telling a missing
 * record from other failures and taking a role out of an answer's body.
 */
#include "shared/src/models/record_rest.h"

#include "platform/http/http_transport.h"
#include "shared/src/api/http_response.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

std::string recordRestUrl(std::string_view path) { return Config::goRestUrl() + std::string(path); }

bool isNotFoundError(const std::exception_ptr& error) {
  try {
    // Rethrowing is how the type held by an exception_ptr is reached; the pointer must not be
    // null.
    std::rethrow_exception(error);
  } catch (const ApiError& apiError) {
    return apiError.code() == "HTTP_404";
  } catch (...) {
    return false;
  }
}

std::shared_ptr<UserRole> readReturnedRole(const platform::HttpRawResponse& response, std::string_view context) {
  try {
    // Parsing, the object check and the field reading share one try, so a failure in any of them
    // ends in the warning and a null role.
    const Json body = parseJson(response.body);
    return std::make_shared<UserRole>(UserRole::fromJson(expectObject(body, "UserRole")));
  } catch (...) {
    logWarning(
        std::string(context) + ": the answer holds no readable role",
        {{"status", std::to_string(response.statusCode)}, {"error", describeException(std::current_exception()).text}});
    return nullptr;
  }
}

}  // namespace tessarel
