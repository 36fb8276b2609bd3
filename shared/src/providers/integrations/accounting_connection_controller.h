#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/providers/integrations/accounting_export_options_controller.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// What the settings cards of Xero, QuickBooks and MYOB differ in.
struct AccountingConnectionTexts {
  std::string_view integrationId;
  std::string_view name;
  std::string_view accountPrefix;
  std::string_view startPath;
  std::string_view savePath;
  std::array<std::string_view, 3> settingsKeys;
  std::string_view customerLabel;
  std::string_view customerHint;
  std::string_view firstLabel;
  std::string_view firstHint;
  std::string_view secondLabel;
  std::string_view secondHint;
};
[[nodiscard]] const AccountingConnectionTexts& accountingConnectionTexts(AccountingExportKind kind);

// The connection of one accounting system as its settings card shows it: connected or not from the shared
// integrations state, the OAuth connect through the backend and the browser, the saved export defaults with their
// lookups and search (the export panels' AccountingExportOptionsController), their save and the disconnect. Each
// request is one attempt on the signed-in user's client (sendAccountingRequest) to Config::goRestUrl, within 30 s.
// Failures the user must see go to Hooks::onFailure with the context text for the error bar. Once detached (its card
// went) nothing more is shown and a connect still polling ends at its next check. Main loop only; held by shared_ptr.
class AccountingConnectionController : public std::enable_shared_from_this<AccountingConnectionController> {
 public:
  static constexpr platform::Clock::Duration kPollInterval = std::chrono::seconds(2);
  static constexpr int kPollChecks = 60;

  struct Hooks {
    // Opens the sign-in address in the browser; fails when nothing was opened.
    std::function<platform::Future<void>(std::string)> launch;
    std::function<void(const std::exception_ptr&, std::string_view)> onFailure;
    std::function<void(std::string)> onSuccess;
    std::function<void(std::string)> onInfo;
    // After every change of what the card shows.
    std::function<void()> onChanged;
  };

  [[nodiscard]] static std::shared_ptr<AccountingConnectionController> create(platform::ProviderContainer& container,
                                                                              AccountingExportKind kind, Hooks hooks);
  ~AccountingConnectionController();

  void detach();
  [[nodiscard]] bool attached() const { return attached_; }
  [[nodiscard]] const AccountingConnectionTexts& texts() const { return accountingConnectionTexts(kind_); }
  [[nodiscard]] AccountingExportOptionsController& defaults() { return *defaults_; }

  [[nodiscard]] bool isConnected() const;
  // The connected account's name (Xero's tenant, the others' company), or none.
  [[nodiscard]] std::optional<std::string> accountName() const;
  [[nodiscard]] bool connecting() const { return connecting_; }
  [[nodiscard]] bool saving() const { return saving_; }

  // The saved defaults and both lookups, only once connected.
  [[nodiscard]] platform::Future<void> loadSettings();
  // Start, browser, then up to kPollChecks checks kPollInterval apart; completes when the flow has ended.
  [[nodiscard]] platform::Future<void> connect();
  // {"customSettings": the chosen defaults under the system's keys}.
  [[nodiscard]] Json saveBody() const;
  [[nodiscard]] platform::Future<void> save();
  // After the user's yes.
  [[nodiscard]] platform::Future<void> disconnect();

  // For the operations' coroutines.
  void setConnecting(bool value);
  void setSaving(bool value);
  [[nodiscard]] platform::ProviderContainer& container() { return container_; }
  void fail(const std::exception_ptr& failure, std::string_view context);
  void succeed(std::string text);
  void inform(std::string text);
  [[nodiscard]] platform::Future<void> launch(std::string url);

 private:
  AccountingConnectionController(platform::ProviderContainer& container, AccountingExportKind kind, Hooks hooks);

  platform::ProviderContainer& container_;
  AccountingExportKind kind_;
  Hooks hooks_;
  std::shared_ptr<AccountingExportOptionsController> defaults_;
  bool attached_ = true;
  bool connecting_ = false;
  bool saving_ = false;
};

}  // namespace tessarel
