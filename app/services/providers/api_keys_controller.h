#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/api/api_key_view.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The work of the Security tab's API keys card, which outlives its widgets: the revocations under way and the generate
// dialog's form (name, scopes, expiry), its create under way, its error, and the full text of the key it made, kept
// only until the dialog closes. Each write is sent once however often it is pressed; what each tells the user is left
// for the card shown then. The list is apiKeysProvider's. Main loop only.
class ApiKeysController final : public platform::ControllerNotifier {
 public:
  [[nodiscard]] bool revoking(const std::string& keyId) const { return revoking_.contains(keyId); }
  // After the user confirmed.
  void revoke(ApiKeyView key);

  // The generate dialog opens afresh: its form at its start (no name, no scope, 90 days from now).
  void openGenerate();
  // It closed: the full key is dropped, and the list is loaded again.
  void closeGenerate();
  [[nodiscard]] const std::string& name() const { return name_; }
  // Each key typed; shown by the dialog itself, so it notifies nothing.
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::vector<std::string>& scopes() const { return scopes_; }
  void setScope(const std::string& scope, bool on);
  [[nodiscard]] const DateTime& expiresAt() const { return expiresAt_; }
  void setExpiresAt(DateTime day);
  [[nodiscard]] bool generating() const { return generating_; }
  [[nodiscard]] const std::string& generateError() const { return generateError_; }
  // Checks the form, then creates the key once.
  void generate();
  // The full text of the key made, until the dialog closes; none before.
  [[nodiscard]] const std::optional<std::string>& createdKey() const { return createdKey_; }
  [[nodiscard]] bool copied() const { return copied_; }
  // The key reached the clipboard.
  void markCopied();

  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> runRevoke(std::shared_ptr<ApiKeysController> self, ApiKeyView key);
  [[nodiscard]] static platform::Future<void> runGenerate(std::shared_ptr<ApiKeysController> self, std::string name,
                                                          std::vector<std::string> scopes, DateTime expiresAt);

  std::set<std::string> revoking_;
  std::string name_;
  std::vector<std::string> scopes_;
  DateTime expiresAt_ = DateTime::utc(1970, 1, 1);
  bool generating_ = false;
  std::string generateError_;
  std::optional<std::string> createdKey_;
  bool copied_ = false;
  Notices<> notices_;
};

// The card's work; disposed with the card once nothing of it runs.
extern const platform::NotifierProvider<ApiKeysController> apiKeysControllerProvider;

}  // namespace tessarel
