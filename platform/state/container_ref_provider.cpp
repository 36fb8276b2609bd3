/*
 * The provider's value is a copy of its own build's Ref.
 */
#include "platform/state/container_ref_provider.h"

namespace tessarel::platform {

const Provider<Ref> containerRefProvider =
    Provider<Ref>("containerRefProvider", [](Ref& ref) { return ref; }).forApplication();

}  // namespace tessarel::platform
