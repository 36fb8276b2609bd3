#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "platform/state/provider.h"

namespace tessarel {
namespace platform {
class ProviderContainer;
class Ref;
}  // namespace platform

struct User;

// What updateProfile sends: the three names always, every other field only when given.
struct ProfileUpdate {
  std::string firstName;
  std::string lastName;
  std::string telephone;
  std::optional<std::string> address;
  std::optional<std::string> description;
  std::optional<std::string> country;
  std::optional<std::string> postCode;
  std::optional<std::string> taxNumber;
  std::optional<double> labourRate;
  std::optional<double> marginRate;
  std::optional<double> materialRate;
  std::optional<double> taxRate;
  std::optional<std::string> taxName;
  std::optional<std::string> currency;
  std::optional<std::string> currencySymbol;
};

// What the core services call on the sign-in controller. The sign-in subsystem's AuthController implements it.
class AuthControllerInterface {
 public:
  virtual ~AuthControllerInterface() = default;

  // The signed-in user's access token. `forceRefresh` asks the identity service for a new one; `quiet` writes no
  // log records. Fails when there is none (signed out, identity service failure).
  [[nodiscard]] virtual platform::Future<std::string> getAccessToken(bool forceRefresh, bool quiet) = 0;
  // The signed-in user's given and family names as the identity service holds them, blank when it holds none.
  [[nodiscard]] virtual std::string name() const = 0;
  // Writes the signed-in user's profile and reloads the user from the backend.
  [[nodiscard]] virtual platform::Future<void> updateProfile(ProfileUpdate update) = 0;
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
  // The same from outside a build (a controller's work, a view's press).
  [[nodiscard]] virtual AuthControllerInterface& controllerOf(platform::ProviderContainer& container) const = 0;
  // From a build: the signed-in user as the controller holds it (loading while a session's first record is fetched,
  // an error keeping the previous user, null for none); the building provider is rebuilt whenever it changes.
  [[nodiscard]] virtual platform::AsyncValue<std::shared_ptr<User>> watchSignedInUser(
      const platform::Ref& ref) const = 0;
  // True for the identity client's error for a signed-out user (refresh token expired).
  [[nodiscard]] virtual bool isSignedOutError(const std::exception_ptr& error) const = 0;
};

// Main loop only. Replaces the installed seam; null removes it.
void installAuthControllerSeam(std::shared_ptr<const AuthControllerSeam> seam);
// Throws StateError when none is installed.
[[nodiscard]] const AuthControllerSeam& authControllerSeam();
// Whether a seam is installed (a container without one has no sign-in controller to ask).
[[nodiscard]] bool hasAuthControllerSeam();

// The sign-in controller's state for modules that do not know the sign-in subsystem; null data without a seam.
extern const platform::Provider<platform::AsyncValue<std::shared_ptr<User>>> signedInUserStateProvider;

}  // namespace tessarel
