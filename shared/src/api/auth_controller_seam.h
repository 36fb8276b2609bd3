#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel {
namespace platform {
class Ref;
}

// What the core services call on the sign-in controller. The sign-in subsystem's AuthController implements it.
class AuthControllerInterface {
 public:
  virtual ~AuthControllerInterface() = default;

  // The signed-in user's access token. `forceRefresh` asks the identity service for a new one; `quiet` writes no
  // log records. Fails when there is none (signed out, identity service failure).
  [[nodiscard]] virtual platform::Future<std::string> getAccessToken(bool forceRefresh, bool quiet) = 0;
};

// How the core services reach the sign-in state inside a provider container without depending on the sign-in
// subsystem, which installs the seam once at start-up, before the root container is made. Tests install a fake.
class AuthControllerSeam {
 public:
  virtual ~AuthControllerSeam() = default;

  // From a build: the signed-in user's id, none while signed out or not yet known; the building provider is rebuilt
  // whenever the sign-in state changes.
  [[nodiscard]] virtual std::optional<std::string> watchSignedInUserId(const platform::Ref& ref) const = 0;
  // From a build: the signed-in user's id once the sign-in state is known (a session restore waits until it ends),
  // none while signed out; the building provider is rebuilt whenever the sign-in state changes.
  [[nodiscard]] virtual platform::Future<std::optional<std::string>> waitForSignedInUserId(
      const platform::Ref& ref) const = 0;
  // The same without a dependency, for checks after a wait.
  [[nodiscard]] virtual std::optional<std::string> readSignedInUserId(const platform::Ref& ref) const = 0;
  // From a build: a user is signed in and the controller holds an access token that is not blank; the building
  // provider is rebuilt whenever the sign-in state changes.
  [[nodiscard]] virtual bool watchHasAuthenticatedApiSession(const platform::Ref& ref) const = 0;
  // The container's sign-in controller; it lives as long as the container.
  [[nodiscard]] virtual AuthControllerInterface& readAuthController(const platform::Ref& ref) const = 0;
  // True for the identity client's error for a signed-out user (refresh token expired).
  [[nodiscard]] virtual bool isSignedOutError(const std::exception_ptr& error) const = 0;
};

// Main loop only. Replaces the installed seam; null removes it.
void installAuthControllerSeam(std::shared_ptr<const AuthControllerSeam> seam);
// Throws StateError when none is installed.
[[nodiscard]] const AuthControllerSeam& authControllerSeam();
// Whether a seam is installed (a container without one has no sign-in controller to ask).
[[nodiscard]] bool hasAuthControllerSeam();

}  // namespace tessarel
