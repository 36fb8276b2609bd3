#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/future.h"

namespace tessarel::platform {

// Sessions are stored per user pool and app client, so that one environment never reads another's tokens.
struct CredentialKey {
  std::string userPoolId;
  std::string clientId;

  auto operator<=>(const CredentialKey&) const = default;
};

// The store's own format marker ("v1" for the layout kept here), one entry beside the sessions under a key that no
// user pool can have: pool ids are never empty.
[[nodiscard]] inline CredentialKey credentialStoreVersionKey() { return CredentialKey{"", "version"}; }

// Where the identity client keeps its session between runs. Values are opaque secrets: implementations never log
// them. Main loop only.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // The stored value, or none.
  [[nodiscard]] virtual Future<std::optional<std::string>> read(CredentialKey key) = 0;
  [[nodiscard]] virtual Future<void> write(CredentialKey key, std::string value) = 0;
  // Succeeds also when nothing was stored.
  [[nodiscard]] virtual Future<void> remove(CredentialKey key) = 0;
};

// For tests: the values live in this object.
class MemoryCredentialStore final : public CredentialStore {
 public:
  [[nodiscard]] Future<std::optional<std::string>> read(CredentialKey key) override;
  [[nodiscard]] Future<void> write(CredentialKey key, std::string value) override;
  [[nodiscard]] Future<void> remove(CredentialKey key) override;

  [[nodiscard]] const std::map<CredentialKey, std::string>& entries() const { return entries_; }

 private:
  std::map<CredentialKey, std::string> entries_;
};

}  // namespace tessarel::platform
