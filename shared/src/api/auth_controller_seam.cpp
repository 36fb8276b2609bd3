#include "shared/src/api/auth_controller_seam.h"

#include "platform/state/state_error.h"

namespace tessarel {
namespace {

std::shared_ptr<const AuthControllerSeam>& installedSeam() {
  static std::shared_ptr<const AuthControllerSeam> seam;
  return seam;
}

}  // namespace

void installAuthControllerSeam(std::shared_ptr<const AuthControllerSeam> seam) { installedSeam() = std::move(seam); }

const AuthControllerSeam& authControllerSeam() {
  const auto& seam = installedSeam();
  if (!seam) throw platform::StateError("No sign-in controller is installed for the HTTP client");
  return *seam;
}

bool hasAuthControllerSeam() { return installedSeam() != nullptr; }

const platform::Provider<platform::AsyncValue<std::shared_ptr<User>>> signedInUserStateProvider(
    "signedInUserStateProvider", [](platform::Ref& ref) {
      if (!hasAuthControllerSeam()) return platform::AsyncValue<std::shared_ptr<User>>::data(nullptr);
      return authControllerSeam().watchSignedInUser(ref);
    });

}  // namespace tessarel
