/*
 * Joins the chat panel's view to the peer sessions provider of one assessment. Reads go through
 * the reference as watches, while selecting a peer and enabling live updates go to the notifier.
 * Only the session list is altered on the way, by filling in first names.
 */
#include "app/services/chat/peer_sessions_source_adapter.h"

#include "app/services/chat/peer_first_names.h"
#include "app/services/providers/company_members_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/peer_sessions_notifier.h"

namespace tessarel {

std::vector<PeerSession> PeerSessionsSourceAdapter::sessions() const {
  std::vector<PeerSession> listed = ref_.watch(peerSessionsProvider(assessmentId_)).sessions;
  // Returning here leaves the members unwatched while there are no sessions to name.
  if (listed.empty()) return listed;
  const auto& members = ref_.watch(companyMembersProvider);
  // Until the members have a value the sessions go out as they are; the watch above brings the
  // names in later.
  if (const auto* loaded = members.value()) return withMemberFirstNames(std::move(listed), *loaded);
  return listed;
}

std::optional<PeerSession> PeerSessionsSourceAdapter::selectedPeer() const {
  // The selected peer comes straight from the state, without the members' first names filled in.
  return ref_.watch(peerSessionsProvider(assessmentId_)).selectedPeer;
}

void PeerSessionsSourceAdapter::selectPeer(std::optional<PeerSession> session) {
  ref_.container().notifier(peerSessionsProvider(assessmentId_)).selectPeer(std::move(session));
}

bool PeerSessionsSourceAdapter::isProcessing() const {
  return ref_.watch(peerSessionsProvider(assessmentId_)).isProcessing();
}

bool PeerSessionsSourceAdapter::isLoading() const { return ref_.watch(peerSessionsProvider(assessmentId_)).isLoading; }

std::optional<SessionStateBuffer> PeerSessionsSourceAdapter::stateBuffer() const {
  return ref_.watch(peerSessionsProvider(assessmentId_)).stateBuffer;
}

std::string PeerSessionsSourceAdapter::streamingMessage() const {
  return ref_.watch(peerSessionsProvider(assessmentId_)).streamingMessage;
}

void PeerSessionsSourceAdapter::enableLiveUpdates() {
  ref_.container().notifier(peerSessionsProvider(assessmentId_)).enableLiveUpdates();
}

}  // namespace tessarel
