/*
 * Looks up one country's default settings, turning a 404 into an empty optional, and offers the
 * choice of HTTP client that this lookup uses for other callers too. The public methods only move
 * their arguments into coroutines, whose frames then own them until the answer is in.
 */
#include "shared/src/api/records/default_configs_api.h"

#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"

namespace tessarel {

namespace {

platform::Future<std::optional<DefaultConfigs>> fetchDefaults(std::string country,
                                                              std::shared_ptr<HttpClientWrapper> passed,
                                                              platform::CancellationToken cancellation) {
  // The token is given to the GET below, not to this step, which may have to wait for the global
  // client.
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigsApi::sharedHttpClient(std::move(passed));
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<HttpResponse> getting =
      client->get(goApiUrl("/go-api/default-configs/" + platform::encodePathSegment(country)), "getDefaultConfigs", {},
                  {}, cancellation);
  // Takes the failure as a value instead of letting co_await throw, so that the 404 case can be
  // told from the rest below.
  const std::exception_ptr failure = co_await platform::failureOf(getting);
  if (!failure) {
    // The reference stays valid because the getting future lives in this coroutine's frame until
    // the end.
    const HttpResponse& response = getting.get();
    co_return DefaultConfigs::fromJson(replyObject(response, "DefaultConfigs"));
  }
  if (isNotFoundError(failure)) co_return std::nullopt;
  std::rethrow_exception(failure);
}

platform::Future<std::shared_ptr<HttpClientWrapper>> readClient(std::shared_ptr<HttpClientWrapper> passed) {
  // A passed client wins, and the global container is then not consulted at all.
  if (passed) co_return passed;
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  co_return co_await reading;
}

}  // namespace

platform::Future<std::optional<DefaultConfigs>> DefaultConfigsApi::getByCountry(
    std::string country, std::shared_ptr<HttpClientWrapper> httpClient, platform::CancellationToken cancellation) {
  return fetchDefaults(std::move(country), std::move(httpClient), std::move(cancellation));
}

platform::Future<std::shared_ptr<HttpClientWrapper>> DefaultConfigsApi::sharedHttpClient(
    std::shared_ptr<HttpClientWrapper> httpClient) {
  return readClient(std::move(httpClient));
}

}  // namespace tessarel
