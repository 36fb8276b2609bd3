#include "app/core/auth_controller_provider_seam.h"

#include <memory>

#include "app/core/auth_controller.h"
#include "platform/state/provider_container.h"

namespace tessarel {
namespace {

std::optional<std::string> userIdOf(const platform::AsyncValue<std::shared_ptr<User>>& state) {
  const std::shared_ptr<User>* user = state.value();
  if (!user || !*user) return std::nullopt;
  return (*user)->id ? (*user)->id : (*user)->cognitoId;
}

}  // namespace

std::optional<std::string> AuthControllerProviderSeam::watchSignedInUserId(const platform::Ref& ref) const {
  return userIdOf(ref.watch(authControllerProvider));
}

std::optional<std::string> AuthControllerProviderSeam::readSignedInUserId(const platform::Ref& ref) const {
  return userIdOf(ref.read(authControllerProvider));
}

AuthControllerInterface& AuthControllerProviderSeam::readAuthController(const platform::Ref& ref) const {
  return ref.container().notifier(authControllerProvider);
}

bool AuthControllerProviderSeam::isSignedOutError(const std::exception_ptr& error) const {
  return AuthController::isSignedOutError(error);
}

void AuthControllerProviderSeam::install() {
  installAuthControllerSeam(std::make_shared<AuthControllerProviderSeam>());
}

}  // namespace tessarel
