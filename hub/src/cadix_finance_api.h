#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"
#include "hub/models/cadix_finance_approval.h"
#include "hub/models/cadix_finance_ledger.h"
#include "hub/models/cadix_finance_records.h"
#include "hub/models/cadix_finance_requests.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// The hub's one client of the finance endpoints under "/go-api/finance" and "/go-api/pm". Holds only the shared
// HTTP client, which it does not own; a call keeps what it needs, so the object may go before the reply arrives.
// Every id goes into the path as one encoded segment. Amounts travel as integer cents both ways, unconverted.
//
// Replies: a list accepts a bare array, or, where an envelope key is named below, an object holding the array under
// it; other elements than objects are skipped, and any other reply is an empty list. A single record is read from
// the reply object, or from an empty object (every field its default) when the reply is empty or no object. A raw
// reply is the reply object unread, empty for anything else. A body that is no JSON fails with the decoder's
// FormatError; a record reader's refusal (JsonTypeError, FormatError) fails the whole call. The HTTP client's time
// limits, retries and errors apply unchanged; this client adds none. Main loop only.
class CadixFinanceApi {
 public:
  explicit CadixFinanceApi(std::shared_ptr<tessarel::HttpClientWrapper> client);

  // ---- Approval routes, approval steps and the audit trail, under /go-api/finance/projects/{projectId}.

  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceApprovalRoute>> listApprovalRoutes(
      std::string projectId) const;
  [[nodiscard]] tessarel::platform::Future<CadixFinanceApprovalRoute> createApprovalRoute(
      std::string projectId, CadixFinanceApprovalRouteInput input) const;
  // {"name": trimmed}.
  [[nodiscard]] tessarel::platform::Future<CadixFinanceApprovalRoute> updateApprovalRoute(std::string projectId,
                                                                                          std::string routeId,
                                                                                          std::string name) const;
  [[nodiscard]] tessarel::platform::Future<void> deleteApprovalRoute(std::string projectId, std::string routeId) const;
  [[nodiscard]] tessarel::platform::Future<CadixFinanceApprovalStatus> approvalStatus(std::string projectId,
                                                                                      std::string invoiceId) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> submitInvoiceForApproval(std::string projectId,
                                                                                    std::string invoiceId,
                                                                                    std::string routeId) const;
  // {"decision": as given, "note": trimmed}, the note only when given and not blank. The approval view sends
  // "approve", "reject" and "query".
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> decideApprovalStep(std::string projectId, std::string stepId,
                                                                              std::string decision,
                                                                              std::optional<std::string> note) const;
  // "?entityId=" and the trimmed id, percent-encoded, when that id is not empty.
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceAuditEvent>> listAuditEvents(
      std::string projectId, std::string entityId) const;

  // ---- Forecast, cash flow, back cost and company summaries.

  [[nodiscard]] tessarel::platform::Future<CadixFinanceForecast> forecast(std::string projectId) const;
  // {"eacMethod", "manualForecastCents"}, the cents only when given.
  [[nodiscard]] tessarel::platform::Future<CadixFinanceForecast> setForecastMethod(
      std::string projectId, CadixFinanceForecastMethod method, std::optional<std::int64_t> manualForecastCents) const;
  // Company-wide without a project id. Envelope key "buckets".
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceCashflowBucket>> cashflow(
      std::optional<std::string> projectId = std::nullopt) const;
  [[nodiscard]] tessarel::platform::Future<CadixFinanceBackCost> backCost(std::string projectId) const;
  [[nodiscard]] tessarel::platform::Future<CadixFinanceArRegister> arRegister() const;
  [[nodiscard]] tessarel::platform::Future<CadixFinanceCommandCenter> commandCenter() const;

  // ---- Variations, progress claims and retentions, under /go-api/pm.

  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceVariation>> listVariations(
      std::string projectId) const;
  // {"title": trimmed, "costDelta", "revenueDelta"}.
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> createVariation(std::string projectId,
                                                                           std::int64_t costDelta,
                                                                           std::int64_t revenueDelta,
                                                                           std::string title) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> approveVariation(std::string variationId) const;
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceClaim>> listClaims(std::string projectId) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> createClaim(std::string projectId,
                                                                       std::int64_t claimedAmount) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> certifyClaim(std::string claimId,
                                                                        std::int64_t certifiedAmount) const;
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceRetention>> listRetentions(
      std::string projectId) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> createRetention(std::string projectId,
                                                                           std::int64_t heldAmount) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> releaseRetention(std::string retentionId,
                                                                            std::int64_t releasedAmount) const;

  // ---- Invoices of all three kinds, the payables inbox and ledger sync of an invoice.

  [[nodiscard]] tessarel::platform::Future<tessarel::Json> createInvoice(std::string projectId,
                                                                         CadixFinanceInvoiceInput input) const;
  // The fields as given; the payables inbox sends {"status": "POSTED"} or {"status": "REJECTED"}.
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> updateInvoice(std::string invoiceId,
                                                                         tessarel::Json fields) const;
  [[nodiscard]] tessarel::platform::Future<void> deleteInvoice(std::string invoiceId) const;
  // The reply is read and dropped.
  [[nodiscard]] tessarel::platform::Future<void> assignInvoiceProject(std::string invoiceId,
                                                                      std::string projectId) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> recaptureInvoiceOcr(std::string invoiceId) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> syncInvoiceToLedger(std::string invoiceId) const;
  // Envelope key "syncRecords".
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceLedgerSyncRecord>> ledgerSyncStatus(
      std::string invoiceId) const;
  // Envelope key "items".
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceProjectInvoice>> apInbox() const;

  // ---- The company's order pool and finance reports. Each is a command the caller sends once per press; the
  // reply is what the server made of it, and a reply that is no object fails with a FormatError.

  // {"groupKey": as given}. The group after consolidation; "Consolidation returned no group" otherwise.
  [[nodiscard]] tessarel::platform::Future<CadixOrderPoolGroup> consolidateOrderPool(std::string groupKey) const;
  // No body. The issued report; "Report issue returned no body" otherwise.
  [[nodiscard]] tessarel::platform::Future<CadixFinanceReport> issueReport(std::string reportId) const;

  // ---- Purchase orders and payments.

  [[nodiscard]] tessarel::platform::Future<tessarel::Json> createPurchaseOrder(
      std::string projectId, CadixFinancePurchaseOrderInput input) const;
  // The fields as given; the edit form sends "reference" and "supplierName" trimmed, and "supplierId".
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> updatePurchaseOrder(std::string purchaseOrderId,
                                                                               tessarel::Json fields) const;
  [[nodiscard]] tessarel::platform::Future<void> deletePurchaseOrder(std::string purchaseOrderId) const;
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> createPayment(std::string projectId,
                                                                         CadixFinancePaymentInput input) const;
  [[nodiscard]] tessarel::platform::Future<void> deletePayment(std::string paymentId) const;

  // ---- Accounting-ledger connections.

  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceLedgerConnection>> listLedgerConnections(
      std::string projectId) const;
  // Envelope key "items".
  [[nodiscard]] tessarel::platform::Future<std::vector<CadixFinanceCompanyLedgerConnection>> companyLedgerConnections()
      const;
  // {"provider": as given, "tenantRef": trimmed}, the reference only when not blank.
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> createLedgerConnection(std::string projectId,
                                                                                  std::string provider,
                                                                                  std::string tenantRef) const;
  [[nodiscard]] tessarel::platform::Future<void> disconnectLedgerConnection(std::string connectionId) const;
  // {"settings": the mapping's encode text}: a JSON document carried as a string.
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> updateLedgerFieldMapping(
      std::string connectionId, CadixFinanceLedgerFieldMapping mapping) const;
  // The caller reads "paymentsApplied".
  [[nodiscard]] tessarel::platform::Future<tessarel::Json> pullLedgerPayments(std::string connectionId) const;

 private:
  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

}  // namespace cadix
