#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel {

// Finds the chat adapter of a session key. A key has at most one screen registration (the screen that shows its
// chat; replaced by the next, never removed) and a list of owner registrations (one per mounted chat panel, oldest
// first). Both kinds draw their numbers from one counter, so the newest registration wins across kinds; of the
// owners only the last in the list counts. The first number handed out is 1. It sends no notifications; the
// traces of a key's first registration and of its last owner going reach the developer log (GLib's debug
// messages) only. Main loop only.
class ChatAdapterRegistry {
 public:
  // Makes `adapter` the key's screen registration.
  void registerAdapter(const std::string& sessionKey, std::shared_ptr<const ChatDomainAdapter> adapter);
  // Appends an owner registration and answers its id.
  std::int64_t registerOwner(const std::string& sessionKey, std::shared_ptr<const ChatDomainAdapter> adapter);
  // Removes the key's owner registrations with this id; the screen registration stays.
  void unregisterOwner(const std::string& sessionKey, std::int64_t registrationId);
  [[nodiscard]] bool hasOwnerRegistration(const std::string& sessionKey) const;
  // The newest of the key's screen registration and its last owner registration, or null.
  [[nodiscard]] std::shared_ptr<const ChatDomainAdapter> maybeAdapterFor(const std::string& sessionKey) const;

 private:
  struct Registration {
    std::shared_ptr<const ChatDomainAdapter> adapter;
    std::int64_t sequence = 0;
  };

  [[nodiscard]] bool isRegistered(const std::string& sessionKey) const;

  std::int64_t sequence_ = 0;
  std::map<std::string, Registration> screens_;
  std::map<std::string, std::vector<Registration>> owners_;  // a key's list exists only while it is not empty
};

// "chatAdapterRegistryProvider"; one registry for the life of the container.
extern const platform::Provider<std::shared_ptr<ChatAdapterRegistry>> chatAdapterRegistryProvider;

}  // namespace tessarel
