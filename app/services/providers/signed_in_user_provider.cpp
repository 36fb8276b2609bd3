/*
 * While the authentication state carries no value, the pointer read from it is null and the result
 * is an empty user.
 */
#include "app/services/providers/signed_in_user_provider.h"

namespace tessarel {

const platform::Provider<std::shared_ptr<User>> signedInUserProvider =
    platform::Provider<std::shared_ptr<User>>("signedInUserProvider", [](platform::Ref& ref) {
      const std::shared_ptr<User>* user = ref.watch(authControllerProvider).value();
      return user ? *user : std::shared_ptr<User>();
    });

}  // namespace tessarel
