/*
 * Defines a provider that asks the auth controller seam, handing its own ref to the watch.
 */
#include "shared/src/widgets/chat/state/authenticated_chat_session_provider.h"

namespace tessarel {

const platform::Provider<bool> authenticatedChatSessionProvider = platform::Provider<bool>(
    "authenticatedChatSessionProvider",
    [](platform::Ref& ref) { return authControllerSeam().watchHasAuthenticatedApiSession(ref); });

}  // namespace tessarel
