/*
 * Builds a lookup from normalised e-mail to first name out of the members, then fills the gaps in
 * the sessions from it.
 */
#include "app/services/chat/peer_first_names.h"

#include <map>
#include <string>

#include "shared/src/models/model_text.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Used for both storing and finding, so the two sides cannot differ in case or surrounding spaces.
std::string emailKey(std::string_view email) { return lowerText(trimText(email)); }

}  // namespace

std::vector<PeerSession> withMemberFirstNames(std::vector<PeerSession> sessions,
                                              const std::vector<std::shared_ptr<UserRole>>& members) {
  if (sessions.empty()) return sessions;
  std::map<std::string, std::string> firstNames;
  for (const std::shared_ptr<UserRole>& member : members) {
    if (!member || !member->user) continue;
    const User& user = *member->user;
    if (isBlankText(user.email) || isBlankText(user.firstName)) continue;
    // emplace keeps the existing entry, so the first of two members with the same e-mail wins.
    firstNames.emplace(emailKey(*user.email), std::string(trimText(*user.firstName)));
  }
  if (firstNames.empty()) return sessions;
  for (PeerSession& session : sessions) {
    // A first name the session already has is never overwritten.
    if (!isBlankText(session.firstName)) continue;
    const auto found = firstNames.find(emailKey(session.userEmail));
    if (found != firstNames.end()) session = session.copyWith(std::optional<std::string>(found->second));
  }
  return sessions;
}

}  // namespace tessarel
