#pragma once

// A scripted sign-in controller for the tests of the HTTP client's owner and the telemetry relay: its state is the
// signed-in user's id (none while signed out), and it hands out tokens per user, answering at once or, while held,
// only when the test releases them.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::test {

// The identity client's error for a user whose refresh token expired.
class FakeSignedOutError : public std::runtime_error {
 public:
  FakeSignedOutError() : std::runtime_error("User is signed out") {}
};

class FakeAuthController : public platform::AsyncNotifier<std::optional<std::string>>, public AuthControllerInterface {
 public:
  struct TokenCall {
    bool forceRefresh;
    bool quiet;
  };

  // While a test holds a restore, a new controller's build (the session restore) waits until the test completes it.
  static inline std::optional<platform::Completer<std::optional<std::string>>> heldRestore;

  [[nodiscard]] platform::Future<std::optional<std::string>> build() override {
    if (heldRestore) return heldRestore->future();
    return platform::Future<std::optional<std::string>>::ready(std::nullopt);
  }

  void signIn(const std::string& userId) { setState(platform::AsyncValue<std::optional<std::string>>::data(userId)); }
  void signOut() { setState(platform::AsyncValue<std::optional<std::string>>::data(std::nullopt)); }

  // The token for the user signed in when the call is made: "<user>-<n>" with a lifetime of an hour.
  [[nodiscard]] platform::Future<std::string> getAccessToken(bool forceRefresh, bool quiet) override {
    calls.push_back({forceRefresh, quiet});
    if (failure) return platform::Future<std::string>::failed(failure);
    const std::optional<std::string>* user = state().value();
    if (!user || !*user) {
      return platform::Future<std::string>::failed(std::make_exception_ptr(std::runtime_error("No user")));
    }
    const std::string token = tokenFor(**user, forceRefresh ? ++refreshes : refreshes);
    if (!holdTokens) return platform::Future<std::string>::ready(token);
    held.emplace_back(platform::Completer<std::string>(), token);
    return held.back().first.future();
  }

  // The fake holds user ids only: no names, no profile to write.
  [[nodiscard]] std::string name() const override { return ""; }
  [[nodiscard]] platform::Future<void> updateProfile(ProfileUpdate) override {
    return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("No profile")));
  }

  // Completes the oldest held token fetch.
  void releaseOldestToken() {
    auto [completer, token] = std::move(held.front());
    held.erase(held.begin());
    completer.complete(token);
  }

  // Made once per user and refresh: a token made a second later would differ in its expiry.
  [[nodiscard]] static std::string tokenFor(const std::string& user, int refresh) {
    static std::map<std::string, std::string> made;
    const std::string subject = user + "-" + std::to_string(refresh);
    auto [token, isNew] = made.try_emplace(subject);
    if (isNew) token->second = makeToken(subject);
    return token->second;
  }

  std::vector<TokenCall> calls;
  int refreshes = 0;
  bool holdTokens = false;
  std::exception_ptr failure;
  std::vector<std::pair<platform::Completer<std::string>, std::string>> held;
};

// The session itself, as the real one: it outlives the sessions it holds.
inline const auto fakeAuthControllerProvider =
    platform::AsyncNotifierProvider<FakeAuthController>("authControllerProvider").forApplication();

class FakeAuthControllerSeam final : public AuthControllerSeam {
 public:
  [[nodiscard]] std::optional<std::string> watchSignedInUserId(const platform::Ref& ref) const override {
    return userIdOf(ref.watch(fakeAuthControllerProvider));
  }
  [[nodiscard]] platform::Future<std::optional<std::string>> waitForSignedInUserId(
      const platform::Ref& ref) const override {
    return ref.watchFuture(fakeAuthControllerProvider);
  }
  [[nodiscard]] std::optional<std::string> readSignedInUserId(const platform::Ref& ref) const override {
    return userIdOf(ref.read(fakeAuthControllerProvider));
  }
  // Signed in is enough: the fake hands out a token to every signed-in user.
  [[nodiscard]] bool watchHasAuthenticatedApiSession(const platform::Ref& ref) const override {
    return watchSignedInUserId(ref).has_value();
  }
  [[nodiscard]] AuthControllerInterface& readAuthController(const platform::Ref& ref) const override {
    return ref.container().notifier(fakeAuthControllerProvider);
  }
  [[nodiscard]] AuthControllerInterface& controllerOf(platform::ProviderContainer& container) const override {
    return container.notifier(fakeAuthControllerProvider);
  }
  [[nodiscard]] platform::AsyncValue<std::shared_ptr<User>> watchSignedInUser(const platform::Ref& ref) const override {
    (void)ref.watch(fakeAuthControllerProvider);
    return platform::AsyncValue<std::shared_ptr<User>>::data(nullptr);
  }
  [[nodiscard]] bool isSignedOutError(const std::exception_ptr& error) const override {
    try {
      std::rethrow_exception(error);
    } catch (const FakeSignedOutError&) {
      return true;
    } catch (...) {
      return false;
    }
  }

 private:
  static std::optional<std::string> userIdOf(const platform::AsyncValue<std::optional<std::string>>& state) {
    return state.value() ? *state.value() : std::nullopt;
  }
};

// Installs the fake seam for the life of a test.
class ScopedFakeAuthSeam {
 public:
  ScopedFakeAuthSeam() { installAuthControllerSeam(std::make_shared<FakeAuthControllerSeam>()); }
  ~ScopedFakeAuthSeam() { installAuthControllerSeam(nullptr); }
  ScopedFakeAuthSeam(const ScopedFakeAuthSeam&) = delete;
  ScopedFakeAuthSeam& operator=(const ScopedFakeAuthSeam&) = delete;
};

}  // namespace tessarel::test
