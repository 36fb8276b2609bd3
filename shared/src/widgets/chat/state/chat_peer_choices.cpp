/*
 * Gathers what a session key's adapter reports of colleagues' sessions into one value, which a
 * provider family offers per key.
 */
#include "shared/src/widgets/chat/state/chat_peer_choices.h"

#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/widgets/chat/state/chat_session_selector_rules.h"

namespace tessarel {

ChatPeerChoices readChatPeerChoices(platform::Ref& ref, const std::string& sessionKey) {
  ChatPeerChoices choices;
  const std::shared_ptr<const ChatDomainAdapter> adapter =
      ref.read(chatAdapterRegistryProvider)->maybeAdapterFor(sessionKey);
  // Without an adapter, or below without a source, the result keeps its defaults, so callers test
  // the source first.
  if (!adapter) return choices;
  choices.source = adapter->peerSessions(ref);
  if (!choices.source) return choices;
  choices.sessions = orderedPeerSessions(choices.source->sessions());
  choices.selected = choices.source->selectedPeer();
  // These describe the selected session; with none selected they stay false and empty.
  if (choices.selected) {
    choices.viewedProcessing = choices.source->isProcessing();
    choices.loading = choices.source->isLoading();
    choices.stateBuffer = choices.source->stateBuffer();
    choices.streamingMessage = choices.source->streamingMessage();
  }
  return choices;
}

const platform::ProviderFamily<ChatPeerChoices, std::string> chatPeerChoicesProvider =
    platform::ProviderFamily<ChatPeerChoices, std::string>("chatPeerChoicesProvider", readChatPeerChoices);

}  // namespace tessarel
