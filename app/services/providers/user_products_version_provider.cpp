/*
 * Starts the counter at 0 and reads no other provider to do so.
 */
#include "app/services/providers/user_products_version_provider.h"

namespace tessarel {

const platform::StateProvider<int> userProductsVersionProvider =
    platform::StateProvider<int>("userProductsVersionProvider", [](platform::Ref&) { return 0; });

}  // namespace tessarel
