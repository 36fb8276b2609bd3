/*
 * Keeps the screen and owner registrations of each session key and picks the current adapter by
 * comparing the numbers they drew from the shared counter. Registering again always draws a higher
 * number, while removing an owner lets the next newest registration take over. An owner has to
 * keep the id it was given, because that is the only handle for its removal.
 */
#include "shared/src/providers/chat/chat_adapter_registry.h"

#include <glib.h>

#include <algorithm>
#include <utility>

namespace tessarel {

namespace {

void trace(const std::string& text) { g_debug("%s", text.c_str()); }

}  // namespace

bool ChatAdapterRegistry::isRegistered(const std::string& sessionKey) const {
  return screens_.contains(sessionKey) || owners_.contains(sessionKey);
}

void ChatAdapterRegistry::registerAdapter(const std::string& sessionKey,
                                          std::shared_ptr<const ChatDomainAdapter> adapter) {
  // Asked before the insertion; afterwards the key would always count as registered.
  const bool first = !isRegistered(sessionKey);
  // A screen that registers again gets a new number and so overtakes owners that came before this
  // call.
  screens_[sessionKey] = Registration{std::move(adapter), ++sequence_};
  if (first) trace("ChatAdapterRegistry: registered adapter for " + sessionKey);
}

std::int64_t ChatAdapterRegistry::registerOwner(const std::string& sessionKey,
                                                std::shared_ptr<const ChatDomainAdapter> adapter) {
  const bool first = !isRegistered(sessionKey);
  owners_[sessionKey].push_back(Registration{std::move(adapter), ++sequence_});
  if (first) trace("ChatAdapterRegistry: registered adapter for " + sessionKey);
  return sequence_;
}

void ChatAdapterRegistry::unregisterOwner(const std::string& sessionKey, std::int64_t registrationId) {
  const auto list = owners_.find(sessionKey);
  if (list == owners_.end()) return;
  std::erase_if(list->second, [registrationId](const Registration& owner) { return owner.sequence == registrationId; });
  if (!list->second.empty()) return;
  // Dropping the empty list keeps back() in maybeAdapterFor valid and lets contains() alone answer
  // whether owners exist.
  owners_.erase(list);
  if (!isRegistered(sessionKey)) trace("ChatAdapterRegistry: unregistered adapter for " + sessionKey);
}

bool ChatAdapterRegistry::hasOwnerRegistration(const std::string& sessionKey) const {
  return owners_.contains(sessionKey);
}

std::shared_ptr<const ChatDomainAdapter> ChatAdapterRegistry::maybeAdapterFor(const std::string& sessionKey) const {
  const auto screen = screens_.find(sessionKey);
  const auto owners = owners_.find(sessionKey);
  const Registration* owner = owners == owners_.end() ? nullptr : &owners->second.back();
  if (screen == screens_.end()) return owner ? owner->adapter : nullptr;
  // With the screen at 1 and an owner at 2 the owner answers; if the screen registers again as 3,
  // the screen does. Numbers are unique, so there is no tie.
  if (owner && owner->sequence > screen->second.sequence) return owner->adapter;
  return screen->second.adapter;
}

const platform::Provider<std::shared_ptr<ChatAdapterRegistry>> chatAdapterRegistryProvider =
    platform::Provider<std::shared_ptr<ChatAdapterRegistry>>(
        "chatAdapterRegistryProvider", [](platform::Ref&) { return std::make_shared<ChatAdapterRegistry>(); });

}  // namespace tessarel
