#include "shared/src/api/http_client_controller.h"

#include "platform/async/owned_work.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_factory.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

using platform::Future;
using platform::Ref;

namespace {

constexpr const char* kPrincipalChanged = "Authenticated principal changed";

}  // namespace

HttpClientController::~HttpClientController() {
  if (client_) client_->dispose();
}

Future<std::shared_ptr<HttpClientWrapper>> HttpClientController::build() {
  const std::optional<std::string> userId = authControllerSeam().watchSignedInUserId(ref());
  const std::uint64_t generation = ++buildGeneration_;
  if (!userId) {
    clearPrincipal();
    return Future<std::shared_ptr<HttpClientWrapper>>::failed(
        std::make_exception_ptr(AuthRequiredException("Cannot create HTTP client: User not authenticated")));
  }
  if (principal_ != userId) {
    clearPrincipal();
    principal_ = userId;
  }
  return finishBuild(weak_from_this(), ref(), generation, *userId);
}

Future<std::shared_ptr<HttpClientWrapper>> HttpClientController::finishBuild(Self self, Ref ref,
                                                                             std::uint64_t generation,
                                                                             std::string principal) {
  Future<std::string> fetching = tokenForPrincipal(self, ref, generation, principal, false);
  const std::string token = co_await fetching;
  auto controller = self.lock();
  if (!controller || !controller->isCurrent(ref, generation, principal)) throw AuthRequiredException(kPrincipalChanged);
  if (!controller->client_) {
    TokenFunction tokenFunction = [self, ref, principal] { return refreshToken(self, ref, principal); };
    controller->client_ = HttpClientFactory::createRefreshableClient(Config::isDevelopment(), tokenFunction, token);
    controller->lastToken_ = token;
  } else if (controller->lastToken_ != token) {
    controller->client_->setCurrentToken(token);
    controller->lastToken_ = token;
  }
  if (!controller->client_) throw platform::StateError("HTTP client creation failed unexpectedly");
  co_return controller->client_;
}

Future<std::string> HttpClientController::tokenForPrincipal(Self self, Ref ref, std::optional<std::uint64_t> generation,
                                                            std::string principal, bool forceRefresh) {
  if (!ref.mounted() || authControllerSeam().readSignedInUserId(ref) != principal) {
    throw AuthRequiredException(kPrincipalChanged);
  }
  Future<std::string> fetching = authControllerSeam().readAuthController(ref).getAccessToken(forceRefresh, false);
  std::string token = co_await fetching;
  auto controller = self.lock();
  if (!controller || !controller->isCurrent(ref, generation, principal)) throw AuthRequiredException(kPrincipalChanged);
  co_return token;
}

Future<std::optional<std::string>> HttpClientController::refreshToken(Self self, Ref ref, std::string principal) {
  Future<std::optional<std::string>> attempt = [](Self self, Ref ref,
                                                  std::string principal) -> Future<std::optional<std::string>> {
    Future<std::string> fetching = tokenForPrincipal(self, ref, std::nullopt, principal, true);
    std::string token = co_await fetching;
    if (auto controller = self.lock(); controller && controller->principal_ == principal) {
      controller->lastToken_ = token;
    }
    co_return token;
  }(self, std::move(ref), principal);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  logWarning("❌ Token refresh failed: " + describeException(failure).text);
  if (auto controller = self.lock(); controller && controller->principal_ == principal) controller->lastToken_.reset();
  std::rethrow_exception(failure);
}

// A token fetch for a client stays valid for as long as its user is signed in and owns the controller; a build must
// also not have been overtaken by a newer one.
bool HttpClientController::isCurrent(const Ref& ref, std::optional<std::uint64_t> generation,
                                     const std::string& principal) const {
  if (!ref.mounted() || !mounted()) return false;
  if (generation && *generation != buildGeneration_) return false;
  return principal_ == principal && authControllerSeam().readSignedInUserId(ref) == principal;
}

void HttpClientController::clearPrincipal() {
  if (client_) client_->dispose();
  client_.reset();
  lastToken_.reset();
  principal_.reset();
}

Future<std::shared_ptr<HttpClientWrapper>> readGlobalHttpClient() {
  platform::ProviderContainer& container = platform::requireGlobalProviderContainer(
      "Global provider container not initialized. Call initializeGlobalProviderContainer() first.");
  return container.future(httpClientProvider);
}

Future<platform::HttpRawResponse> sendOnceAsSignedInUser(platform::HttpRequest request, OnceLimits limits) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<platform::HttpRawResponse> sending = client->sendOnce(std::move(request), std::move(limits));
  co_return co_await sending;
}

const platform::AsyncNotifierProvider<HttpClientController> httpClientControllerProvider =
    platform::AsyncNotifierProvider<HttpClientController>("httpClientControllerProvider").noRetry();

const platform::FutureProvider<std::shared_ptr<HttpClientWrapper>> httpClientProvider =
    platform::FutureProvider<std::shared_ptr<HttpClientWrapper>>(
        "httpClientProvider", [](platform::Ref& ref) { return ref.watchFuture(httpClientControllerProvider); })
        .noRetry()
        .autoDispose();

}  // namespace tessarel
