/*
 * Answers questions about the signed-in user by going through authControllerProvider to the
 * container's AuthController. The watching methods subscribe the asking ref, so it is rebuilt when
 * the auth state changes, while the reading ones take a single look. The user id is derived in one
 * place, the userIdOf overloads, so the watched, read and awaited ids agree for the same user.
 */
#include "app/core/auth_controller_provider_seam.h"

#include <memory>

#include "app/core/auth_controller.h"
#include "platform/state/provider_container.h"

namespace tessarel {
namespace {

// Declared ahead because the overload below calls it before its definition.
std::optional<std::string> userIdOf(const std::shared_ptr<User>& user);

// Two kinds of "nobody" end as nullopt: a state that carries no value, and a value that is a null
// user.
std::optional<std::string> userIdOf(const platform::AsyncValue<std::shared_ptr<User>>& state) {
  const std::shared_ptr<User>* user = state.value();
  return user ? userIdOf(*user) : std::nullopt;
}

std::optional<std::string> userIdOf(const std::shared_ptr<User>& user) {
  if (!user) return std::nullopt;
  // The backend id wins; cognitoId stands in only for a user without one.
  return user->id ? user->id : user->cognitoId;
}

// Takes the future by value, so the suspended coroutine owns it. A failed load fails the returned
// future instead of yielding nullopt.
platform::Future<std::optional<std::string>> userIdOnceKnown(platform::Future<std::shared_ptr<User>> loading) {
  const std::shared_ptr<User> user = co_await loading;
  co_return userIdOf(user);
}

}  // namespace

platform::Future<std::optional<std::string>> AuthControllerProviderSeam::waitForSignedInUserId(
    const platform::Ref& ref) const {
  return userIdOnceKnown(ref.watchFuture(authControllerProvider));
}

std::optional<std::string> AuthControllerProviderSeam::watchSignedInUserId(const platform::Ref& ref) const {
  return userIdOf(ref.watch(authControllerProvider));
}

std::optional<std::string> AuthControllerProviderSeam::readSignedInUserId(const platform::Ref& ref) const {
  return userIdOf(ref.read(authControllerProvider));
}

bool AuthControllerProviderSeam::watchHasAuthenticatedApiSession(const platform::Ref& ref) const {
  // The token is cached before the signed-in user is published, so the rebuild on that change sees it.
  (void)ref.watch(authControllerProvider);
  return ref.container().notifier(authControllerProvider).hasAuthenticatedApiSession();
}

AuthControllerInterface& AuthControllerProviderSeam::readAuthController(const platform::Ref& ref) const {
  return ref.container().notifier(authControllerProvider);
}

AuthControllerInterface& AuthControllerProviderSeam::controllerOf(platform::ProviderContainer& container) const {
  return container.notifier(authControllerProvider);
}

platform::AsyncValue<std::shared_ptr<User>> AuthControllerProviderSeam::watchSignedInUser(
    const platform::Ref& ref) const {
  return ref.watch(authControllerProvider);
}

bool AuthControllerProviderSeam::isSignedOutError(const std::exception_ptr& error) const {
  return AuthController::isSignedOutError(error);
}

void AuthControllerProviderSeam::install() {
  installAuthControllerSeam(std::make_shared<AuthControllerProviderSeam>());
}

}  // namespace tessarel
