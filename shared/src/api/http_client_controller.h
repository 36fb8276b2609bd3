#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/future_provider.h"
#include "platform/state/ref.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

// Owns the one HttpClientWrapper of the signed-in user. Rebuilt on every change of the sign-in state: it keeps the
// client (and its cookies) for the same user and pushes a newer token into it, disposes it on sign-out or before a
// client for another user is made, and fails with AuthRequiredException while nobody is signed in or when the user
// changed during a token fetch, so no token, cookie or connection crosses users.
class HttpClientController : public platform::AsyncNotifier<std::shared_ptr<HttpClientWrapper>>,
                             public std::enable_shared_from_this<HttpClientController> {
 public:
  ~HttpClientController() override;

  [[nodiscard]] platform::Future<std::shared_ptr<HttpClientWrapper>> build() override;

 private:
  using Self = std::weak_ptr<HttpClientController>;

  [[nodiscard]] static platform::Future<std::shared_ptr<HttpClientWrapper>> finishBuild(Self self, platform::Ref ref,
                                                                                        std::uint64_t generation,
                                                                                        std::string principal);
  // The token of `principal`, checked after the wait; with a generation, that build must also still be current.
  [[nodiscard]] static platform::Future<std::string> tokenForPrincipal(Self self, platform::Ref ref,
                                                                       std::optional<std::uint64_t> generation,
                                                                       std::string principal, bool forceRefresh);
  // The client's token getter and refresher: a forced refresh for the client's own principal.
  [[nodiscard]] static platform::Future<std::optional<std::string>> refreshToken(Self self, platform::Ref ref,
                                                                                 std::string principal);
  [[nodiscard]] bool isCurrent(const platform::Ref& ref, std::optional<std::uint64_t> generation,
                               const std::string& principal) const;
  void clearPrincipal();

  std::shared_ptr<HttpClientWrapper> client_;
  std::optional<std::string> lastToken_;
  std::optional<std::string> principal_;
  std::uint64_t buildGeneration_ = 0;
};

// Kept for the life of the container; a failed build is not retried (the next sign-in change rebuilds it).
extern const platform::AsyncNotifierProvider<HttpClientController> httpClientControllerProvider;

extern const platform::FutureProvider<std::shared_ptr<HttpClientWrapper>> httpClientProvider;

// The signed-in user's client, read through the global provider container by code outside the view tree. Fails
// with StateError "Global provider container not initialized. Call initializeGlobalProviderContainer() first."
// before start-up made it, else as httpClientProvider fails.
[[nodiscard]] platform::Future<std::shared_ptr<HttpClientWrapper>> readGlobalHttpClient();

// One attempt (HttpClientWrapper::sendOnce) on the client readGlobalHttpClient gives; when there is none its failure
// passes through and nothing is sent.
[[nodiscard]] platform::Future<platform::HttpRawResponse> sendOnceAsSignedInUser(platform::HttpRequest request,
                                                                                 OnceLimits limits = {});

}  // namespace tessarel
