/*
 * Passes a write's response on unchanged unless its JSON body says the server refused, in which
 * case the awaiting caller gets an ApiError.
 */
#include "hub/src/cadix_write_answer.h"

#include <optional>
#include <string>

#include "platform/json/format_error.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"

namespace cadix {

tessarel::platform::Future<tessarel::HttpResponse> acceptedWrite(
    tessarel::platform::Future<tessarel::HttpResponse> sending) {
  tessarel::HttpResponse response = co_await sending;
  std::optional<tessarel::Json> body;
  try {
    body = response.json();
  } catch (const tessarel::FormatError&) {
  }
  if (body) {
    if (std::optional<std::string> refusal = tessarel::refusalIn(*body, "The server refused the change")) {
      throw tessarel::ApiError(std::move(*refusal), "REFUSED");
    }
  }
  // The body was only inspected, so the next reader can parse the same response itself.
  co_return response;
}

}  // namespace cadix
