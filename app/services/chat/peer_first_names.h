#pragma once

#include <memory>
#include <vector>

#include "shared/src/models/chat/peer_session.h"

namespace tessarel {

class UserRole;

// The colleagues' sessions with missing first names taken from the company's members, matched by e-mail trimmed
// and lower-cased; members without both an e-mail and a first name are not used. Unchanged when nothing matches.
// Pure.
[[nodiscard]] std::vector<PeerSession> withMemberFirstNames(std::vector<PeerSession> sessions,
                                                            const std::vector<std::shared_ptr<UserRole>>& members);

}  // namespace tessarel
