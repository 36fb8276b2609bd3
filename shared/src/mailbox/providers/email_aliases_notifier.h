#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "shared/src/mailbox/api/email_aliases_api.h"

namespace tessarel {

// The inbound addresses of the signed-in user's company (or of the user), as one loaded list.
struct EmailAliasesState {
  // The state with another list; domain, scope and canManage change only by a new load.
  [[nodiscard]] EmailAliasesState copyWith(std::vector<EmailAliasView> aliases) const;

  [[nodiscard]] bool isCompany() const { return scope == "company"; }
  // The first active address with that target, in list order.
  [[nodiscard]] std::optional<EmailAliasView> aliasFor(EmailAliasTarget target) const;
  // The targets no active address serves yet, in declaration order.
  [[nodiscard]] std::vector<EmailAliasTarget> availableTargets() const;

  std::vector<EmailAliasView> aliases;
  std::string domain;
  std::string scope = "user";
  bool canManage = true;  // the views' check; the backend authorises
};

// Loads the addresses on first read; the changes below take effect on the list once the server accepted them, and
// only while a list is loaded (while loading or failed the server is still called), and are published to the change
// hub (record_kinds::emailAlias). A change whose answer was lost reads the list again, which then holds what the
// server holds: the change answers as done when it landed, else fails with a NotConfirmedError that says so. Each call
// makes an EmailAliasesApi over the signed-in user's client, read from httpClientProvider. Main loop only; after
// disposal an answer changes nothing.
class EmailAliasesNotifier : public platform::AsyncNotifier<EmailAliasesState>,
                             public std::enable_shared_from_this<EmailAliasesNotifier> {
 public:
  // A failure is logged ("Failed to load email aliases: ..."), recorded under "emailAliasesProvider" and becomes the
  // provider's error.
  [[nodiscard]] platform::Future<EmailAliasesState> build() override;
  // Loading, then the list again, or the error; never fails.
  [[nodiscard]] platform::Future<void> refresh();
  // The new address goes first in the list. Failures pass unchanged.
  [[nodiscard]] platform::Future<EmailAliasView> createAlias(std::string label, std::string localPart,
                                                             EmailAliasTarget target);
  // Sends the change for the address's current local part; the answer replaces every entry of that local part.
  // Failures pass unchanged.
  [[nodiscard]] platform::Future<void> updateAlias(
      EmailAliasView alias, std::optional<std::vector<std::string>> blockedSenders = std::nullopt,
      std::optional<std::string> newLocalPart = std::nullopt);
  [[nodiscard]] platform::Future<EmailAliasAvailability> checkAvailability(std::string localPart);

 private:
  using Self = std::weak_ptr<EmailAliasesNotifier>;

  [[nodiscard]] static platform::Future<EmailAliasesState> load(platform::Ref ref);
  [[nodiscard]] static platform::Future<EmailAliasView> creating(Self self, platform::Ref ref, std::string label,
                                                                 std::string localPart, EmailAliasTarget target);
  [[nodiscard]] static platform::Future<void> updating(Self self, platform::Ref ref, std::string localPart,
                                                       std::optional<std::vector<std::string>> blockedSenders,
                                                       std::optional<std::string> newLocalPart);
  [[nodiscard]] static platform::Future<EmailAliasAvailability> checking(platform::Ref ref, std::string localPart);
  // The list read again after a write whose answer was lost: it becomes the state, and the address `wanted` finds in
  // it (the last one) is the write's result; none when the write did not land.
  [[nodiscard]] static platform::Future<std::optional<EmailAliasView>> readingBack(
      Self self, EmailAliasesApi api, std::function<bool(const EmailAliasView&)> wanted);
};

// Disposed when nothing listens: the next reader loads again.
extern const platform::AsyncNotifierProvider<EmailAliasesNotifier> emailAliasesProvider;

}  // namespace tessarel
