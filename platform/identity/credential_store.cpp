/*
 * Keeps sessions in a map inside the object and answers with futures that are ready at once, so a
 * caller never waits on a device or service.
 */
#include "platform/identity/credential_store.h"

namespace tessarel::platform {

Future<std::optional<std::string>> MemoryCredentialStore::read(CredentialKey key) {
  const auto found = entries_.find(key);
  return Future<std::optional<std::string>>::ready(found == entries_.end() ? std::nullopt
                                                                           : std::optional(found->second));
}

Future<void> MemoryCredentialStore::write(CredentialKey key, std::string value) {
  // A key already present has its old value replaced.
  entries_[std::move(key)] = std::move(value);
  return Future<void>::ready();
}

Future<void> MemoryCredentialStore::remove(CredentialKey key) {
  entries_.erase(key);
  return Future<void>::ready();
}

}  // namespace tessarel::platform
