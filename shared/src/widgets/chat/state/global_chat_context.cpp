/*
 * Keeps the one conversation offered to the chat panel and hands out a rising token with each
 * show. A release takes effect only with the newest token, so a screen that was replaced cannot
 * hide its successor's conversation. Both paths end in publish, which notifies listeners only when
 * the new state differs by operator==.
 */
#include "shared/src/widgets/chat/state/global_chat_context.h"

#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"

namespace tessarel {
namespace {

// A null adapter and one without a signature both give nullopt, so a swap between the two compares
// as no change.
std::optional<std::string> signatureOf(const std::shared_ptr<const ChatDomainAdapter>& adapter) {
  return adapter ? adapter->contextSignature() : std::nullopt;
}

}  // namespace

bool GlobalChatContextState::operator==(const GlobalChatContextState& other) const {
  return sessionKey == other.sessionKey && mode == other.mode && active == other.active &&
         shellHosted == other.shellHosted && signatureOf(adapter) == signatureOf(other.adapter);
}

std::int64_t GlobalChatContext::show(std::shared_ptr<const ChatDomainAdapter> adapter, ChatPanelMode mode,
                                     std::string sessionKey, bool shellHosted) {
  // Must come before the state is built, which moves sessionKey and adapter away.
  ref().read(chatAdapterRegistryProvider)->registerAdapter(sessionKey, adapter);
  ++tokens_;
  publish(GlobalChatContextState{.sessionKey = std::move(sessionKey),
                                 .adapter = std::move(adapter),
                                 .mode = mode,
                                 .active = true,
                                 .shellHosted = shellHosted});
  return tokens_;
}

void GlobalChatContext::release(std::int64_t token) {
  // After two shows the newest token is 2, so release(1) does nothing.
  if (token != tokens_ || !state()) return;
  GlobalChatContextState next = *state();
  next.active = false;
  publish(std::move(next));
}

void GlobalChatContext::releaseLater(std::int64_t token) {
  // The token is compared when the callback runs, not now, so a show made in between wins.
  platform::runLater(scope_, [this, token] { release(token); });
}

void GlobalChatContext::publish(GlobalChatContextState next) {
  if (state() && *state() == next) {
    // Kept, for its newer adapter object, without a notification: by the signature nothing changed to redraw.
    const_cast<std::optional<GlobalChatContextState>&>(state()) = std::move(next);
    return;
  }
  setState(std::move(next));
}

const platform::NotifierProvider<GlobalChatContext> globalChatContextProvider =
    platform::NotifierProvider<GlobalChatContext>("globalChatContextProvider");

}  // namespace tessarel
