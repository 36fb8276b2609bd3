#pragma once

#include <chrono>

#include "platform/identity/credential_store.h"

namespace tessarel::platform {

// Keeps values in the desktop secret service (libsecret, the default collection), one item per pool and client.
// Every call is asynchronous and fails with CredentialStoreError after `timeout`, so a secret service that hangs
// (a keyring prompt nobody answers, a dead bus) never holds sign-in up for good. Main loop only; a call in flight
// does not need the store any more and ends with its reply or its time-out.
class SecretCredentialStore final : public CredentialStore {
 public:
  explicit SecretCredentialStore(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  [[nodiscard]] Future<std::optional<std::string>> read(CredentialKey key) override;
  [[nodiscard]] Future<void> write(CredentialKey key, std::string value) override;
  [[nodiscard]] Future<void> remove(CredentialKey key) override;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace tessarel::platform
