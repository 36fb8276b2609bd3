#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "hub/models/project_money_records.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The invoices family's key: an invoice type ("SUPPLIER"; "" for every type) and a project.
struct ProjectInvoicesKey {
  std::string invoiceType;
  std::string projectId;

  friend bool operator==(const ProjectInvoicesKey&, const ProjectInvoicesKey&) = default;
};
// "SUPPLIER/p1": what a member prints inside its name.
[[nodiscard]] std::string toString(const ProjectInvoicesKey& key);

}  // namespace cadix

template <>
struct std::hash<cadix::ProjectInvoicesKey> {
  std::size_t operator()(const cadix::ProjectInvoicesKey& key) const noexcept {
    return std::hash<std::string>()(key.invoiceType) * 31 ^ std::hash<std::string>()(key.projectId);
  }
};

namespace cadix {

// A project's money lists for the invoices section and the money inspectors. Each member is fetched when first
// read and kept for the life of the container (never auto-disposed); it is fetched again after a change of its kind
// (the change hub: invoices, purchase orders, claims, retentions) or when the shared HTTP client (or the finance
// client over it) is replaced. The
// container's default retries apply to a failed load. The claims and retentions are a cache of their own, apart
// from the finance centre's lists of the same records. The project id goes into the path as one encoded segment.

// GET "/go-api/pm/projects/{id}/invoices", with "?invoiceType=" and the form-encoded type when the type is not
// empty ("listPMProjectInvoices"). A reply that is no array is the empty list; a body that is no JSON fails.
extern const tessarel::platform::FutureProviderFamily<std::vector<ProjectInvoice>, ProjectInvoicesKey>
    cadixProjectInvoicesProvider;
// GET "/go-api/pm/projects/{id}/purchase-orders" ("listPMProjectPurchaseOrders"), read as the invoices are.
extern const tessarel::platform::FutureProviderFamily<std::vector<ProjectPurchaseOrder>, std::string>
    cadixProjectPurchaseOrdersProvider;
// CadixFinanceApi::listClaims and listRetentions of the project.
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixFinanceClaim>, std::string>
    cadixProjectClaimsProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixFinanceRetention>, std::string>
    cadixProjectRetentionsProvider;

// The money writes now running, by key (moneyWriteKey): a control whose write runs is disabled, and a second start
// of the same write is ignored, so one tap can never bill or release twice.
class CadixMoneyWritesNotifier : public tessarel::platform::Notifier<std::set<std::string>> {
 public:
  [[nodiscard]] std::set<std::string> build() override { return {}; }

  // False, changing nothing, when the key is running already.
  [[nodiscard]] bool begin(const std::string& key);
  void end(const std::string& key);
  [[nodiscard]] bool running(const std::string& key) const { return state().contains(key); }
};
extern const tessarel::platform::NotifierProvider<CadixMoneyWritesNotifier> cadixMoneyWritesProvider;

enum class MoneyWrite { ledgerPush, holdRetention, createClaim, releaseRetention, certifyClaim, connectLedger };
// "ledgerPush:inv-1": the write and the id it is about (an invoice, a project, a retention or a claim).
[[nodiscard]] std::string moneyWriteKey(MoneyWrite write, const std::string& id);

// The flows of the invoices section and its cards. Each logs its outcome and shows the module toast (showCadixToast)
// itself, never throws, and publishes what it changed only on success, so every list of it reloads from the server.
// A write already running under the same key does nothing. Each is a POST, sent once: when its answer is lost the
// list it changes is read afresh before its key is free again, and the toast says whether the read found the write
// ("… was not confirmed, but … show it: it went through." after the success toast's title, else the text alone;
// unconfirmedWriteText). The container must outlive them.

// POST ".../invoices/{id}/ledger-sync" {}; "Pushed to the ledger" with the display number.
[[nodiscard]] tessarel::platform::Future<void> pushInvoiceToLedger(tessarel::platform::ProviderContainer& container,
                                                                   ProjectInvoice invoice);
// {"heldAmount"}: "Retention recorded"; a retention changed.
[[nodiscard]] tessarel::platform::Future<void> holdProjectRetention(tessarel::platform::ProviderContainer& container,
                                                                    std::string projectId, std::int64_t cents);
// {"claimedAmount"}: "Claim created"; a claim changed.
[[nodiscard]] tessarel::platform::Future<void> createProjectClaim(tessarel::platform::ProviderContainer& container,
                                                                  std::string projectId, std::int64_t cents);
// Reads the project's retentions again first and refuses, with "Release exceeds outstanding retention" and no
// request, more than the fresh outstanding amount (all of it passes); a retention gone from the list is refused
// the same way. {"releasedAmount"}: "Retention released"; that retention changed.
[[nodiscard]] tessarel::platform::Future<void> releaseProjectRetention(tessarel::platform::ProviderContainer& container,
                                                                       std::string projectId, std::string retentionId,
                                                                       std::int64_t cents);
// {"certifiedAmount"}: "Claim certified"; that claim changed.
[[nodiscard]] tessarel::platform::Future<void> certifyProjectClaim(tessarel::platform::ProviderContainer& container,
                                                                   std::string projectId, std::string claimId,
                                                                   std::int64_t cents);
// {"provider"} and the trimmed tenant when not blank: "Ledger connected"; the ledger connections changed. True on
// success, so the form can empty its tenant field.
[[nodiscard]] tessarel::platform::Future<bool> connectProjectLedger(tessarel::platform::ProviderContainer& container,
                                                                    std::string projectId, std::string provider,
                                                                    std::string tenant);

// The confirmed deletes, whose failure the confirm action reports: they throw the client's error and then publish
// nothing. Each publishes its record as removed, so every list, picker and sum of it drops it.
// The invoice.
[[nodiscard]] tessarel::platform::Future<void> deleteProjectInvoice(tessarel::platform::ProviderContainer& container,
                                                                    std::string projectId, std::string invoiceId);
// The purchase order.
[[nodiscard]] tessarel::platform::Future<void> deleteProjectPurchaseOrder(
    tessarel::platform::ProviderContainer& container, std::string projectId, std::string purchaseOrderId);
// The ledger connection.
[[nodiscard]] tessarel::platform::Future<void> disconnectProjectLedger(tessarel::platform::ProviderContainer& container,
                                                                       std::string projectId, std::string connectionId);

// What the forms open with. A failure is the caller's to log; no form opens then.
// The project's invoices as payment choices (the finance centre's cached list).
[[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceInvoice>> paymentInvoiceChoices(
    tessarel::platform::ProviderContainer& container, std::string projectId);
// The finance record of the order to edit; none when the list no longer holds it.
[[nodiscard]] tessarel::platform::Future<std::optional<CadixFinancePurchaseOrder>> purchaseOrderToEdit(
    tessarel::platform::ProviderContainer& container, std::string projectId, std::string purchaseOrderId);

}  // namespace cadix
