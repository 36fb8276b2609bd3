#pragma once

#include <exception>
#include <optional>
#include <string>

#include "shared/src/api/auth_controller_seam.h"

namespace tessarel {

// The core services' way to a container's AuthController through authControllerProvider. The user id is the
// backend user's id, so a new user means a new HTTP client. Start-up installs it before the first root container.
class AuthControllerProviderSeam final : public AuthControllerSeam {
 public:
  [[nodiscard]] std::optional<std::string> watchSignedInUserId(const platform::Ref& ref) const override;
  [[nodiscard]] platform::Future<std::optional<std::string>> waitForSignedInUserId(
      const platform::Ref& ref) const override;
  [[nodiscard]] std::optional<std::string> readSignedInUserId(const platform::Ref& ref) const override;
  [[nodiscard]] bool watchHasAuthenticatedApiSession(const platform::Ref& ref) const override;
  [[nodiscard]] AuthControllerInterface& readAuthController(const platform::Ref& ref) const override;
  [[nodiscard]] AuthControllerInterface& controllerOf(platform::ProviderContainer& container) const override;
  [[nodiscard]] platform::AsyncValue<std::shared_ptr<User>> watchSignedInUser(const platform::Ref& ref) const override;
  [[nodiscard]] bool isSignedOutError(const std::exception_ptr& error) const override;

  static void install();
};

}  // namespace tessarel
