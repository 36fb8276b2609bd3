/*
 * Sends a trimmed text to the backend for rewriting and reports progress before the request and
 * after a usable reply. Blank input is answered without starting the coroutine. The coroutine owns
 * its text, callback and cancellation token, so it can outlive the service that started it.
 */
#include "shared/src/ai/rewrite_service.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/state/provider_container.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The trimmed "rewrittenText" of the reply.
std::string rewrittenTextOf(const HttpResponse& response) {
  std::optional<Json> reply;
  try {
    reply = response.json();
  } catch (const FormatError&) {
    // A body that is not JSON is treated like an empty one and ends in the same error below.
    reply.reset();
  }
  if (!reply || !reply->is_object()) throw std::runtime_error("Unexpected rewrite response");
  // A missing field becomes an empty string and so fails the blank check. The string is kept in a
  // local because the trimmed view points into it.
  const std::string rewritten = readString(*reply, "rewrittenText").value_or("");
  const std::string_view trimmed = trimText(rewritten);
  if (trimmed.empty()) throw std::runtime_error("Rewrite returned empty result");
  return std::string(trimmed);
}

// The container is used only before the first suspension.
platform::Future<std::string> rewriting(platform::ProviderContainer* container, std::string text,
                                        RewriteService::Progress progress, platform::CancellationToken cancellation) {
  try {
    progress(RewriteService::kStartedMessage);
    platform::Future<std::shared_ptr<HttpClientWrapper>> reading = container->future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await reading;
    // The wait for the client may have been long; checking here keeps a call cancelled meanwhile
    // from posting anything.
    cancellation.throwIfCancelled();
    platform::Future<HttpResponse> posting =
        client->post(goApiUrl(RewriteService::kRewritePath), Json{{"text", std::move(text)}}, "rewriteText",
                     RetryConfig{}, RewriteService::kTimeout, cancellation);
    const HttpResponse response = co_await posting;
    // Stops a call cancelled during the request before it can report completion.
    cancellation.throwIfCancelled();
    // Decoded before the last progress message, so an unusable reply fails without having
    // announced success.
    std::string rewritten = rewrittenTextOf(response);
    progress(RewriteService::kCompletedMessage);
    co_return rewritten;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (!platform::isCancellation(error)) logError("❌ Text rewrite error: " + describeException(error).text);
    throw;
  }
}

}  // namespace

platform::Future<RewriteService> RewriteService::withWidgetRef(platform::ProviderContainer& container) {
  return platform::Future<RewriteService>::ready(RewriteService(container));
}

platform::Future<std::string> RewriteService::rewriteText(std::string text, Progress progress,
                                                          platform::CancellationToken cancellation) const {
  const std::string_view trimmed = trimText(text);
  // Returns the original text with its whitespace, not the empty trimmed view.
  if (trimmed.empty()) return platform::Future<std::string>::ready(std::move(text));
  // The view points into a parameter that ends with this call, so the coroutine gets a string of
  // its own.
  return rewriting(container_, std::string(trimmed), std::move(progress), std::move(cancellation));
}

}  // namespace tessarel
