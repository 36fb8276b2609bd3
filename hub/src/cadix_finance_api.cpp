/*
 * Turns each finance call into one HTTP request and its reply into a record, a list or a raw
 * object. A member builds the URL with one of the two path helpers or from a fixed path, starts
 * the request on the shared client, and passes the future to the reply reader that fits. POST, PUT
 * and DELETE calls go through acceptedWrite first; GET calls do not. The members are plain
 * functions and only the readers are coroutines, so URL and body are finished when a call returns,
 * and the readers work on their own parameters without the API object.
 */
#include "hub/src/cadix_finance_api.h"

#include <utility>

#include "hub/models/cadix_finance_json.h"
#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::HttpResponse;
using tessarel::Json;

// "/go-api/finance/projects/{projectId}" and `tail`, as a request URL.
std::string financeProjectUrl(const std::string& projectId, std::string_view tail) {
  // Only the project id is encoded here. `tail` is appended as it is, so it must bring its own
  // leading slash, and a caller that puts an id or a query value into it has to encode that part
  // first.
  return tessarel::goApiUrl("/go-api/finance/projects/" + platform::encodePathSegment(projectId) + std::string(tail));
}

// "/go-api/pm/{collection}/{id}" and `tail`, as a request URL.
std::string pmUrl(std::string_view collection, const std::string& id, std::string_view tail = {}) {
  // `collection` is not encoded either and is meant for fixed words such as "invoices". With the
  // default tail the URL ends at the id: "invoices" and "42" give "/go-api/pm/invoices/42".
  return tessarel::goApiUrl("/go-api/pm/" + std::string(collection) + "/" + platform::encodePathSegment(id) +
                            std::string(tail));
}

// The reply object; an empty body or another JSON kind is an empty object.
Json objectOrEmpty(const HttpResponse& response) {
  // Not const, so that the parsed object can be moved out below instead of copied. A reply of
  // [1,2] or null becomes {}.
  std::optional<Json> body = response.json();
  if (!body || !body->is_object()) return Json::object();
  return std::move(*body);
}

// For calls whose caller picks members out of the reply itself. As {} stands for an empty reply
// too, the caller must expect any member to be absent.
Future<Json> financeRawReply(Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return objectOrEmpty(response);
}

// The body is still parsed although nothing of it is kept, so a reply that is no JSON fails the
// call. That is the difference from the deletes, which end in emptyReply.
Future<void> droppedReply(Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  (void)objectOrEmpty(response);
}

// The lenient reader for single records: an empty reply does not fail by itself but reaches
// T::fromJson as {}. Use financeCommandReply where a missing record has to be an error.
template <class T>
Future<T> financeRecordReply(Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return T::fromJson(objectOrEmpty(response));
}

// The object elements of a bare array, or of the array under `envelope` of an object when one is named.
template <class T>
Future<std::vector<T>> financeListReply(Future<HttpResponse> sending, std::optional<std::string> envelope) {
  // `envelope` is a by-value parameter because the callers pass temporaries: the coroutine resumes
  // here after they are gone.
  const HttpResponse response = co_await sending;
  const std::optional<Json> body = response.json();
  if (!body) co_return std::vector<T>{};
  // The condition is the whole `envelope && is_object()`. With "buckets", both {"buckets":[a,b]}
  // and [a,b] yield a and b, and an object without that key hands on what findValue gives for a
  // missing key. Without an envelope the body itself is passed, so {"items":[a]} yields an empty
  // list, not a.
  const Json* list = envelope && body->is_object() ? tessarel::findValue(*body, *envelope) : &*body;
  co_return financeObjects<T>(list);
}

// The reply object read by T::fromJson; an empty body or another kind fails with `missing`.
template <class T>
Future<T> financeCommandReply(Future<HttpResponse> sending, std::string missing) {
  const HttpResponse response = co_await sending;
  const std::optional<Json> body = response.json();
  // Thrown after the server has answered, so this error says that the reply held no record, not
  // that the command had no effect. `missing` becomes the text of the error.
  if (!body || !body->is_object()) throw tessarel::FormatError(missing);
  co_return T::fromJson(*body);
}

}  // namespace

CadixFinanceApi::CadixFinanceApi(std::shared_ptr<tessarel::HttpClientWrapper> client) : client_(std::move(client)) {}

// ---- Approval routes, approval steps and the audit trail.

Future<std::vector<CadixFinanceApprovalRoute>> CadixFinanceApi::listApprovalRoutes(std::string projectId) const {
  // nullopt means that only a bare array is read; a reply wrapped in an object would come out as
  // an empty list.
  return financeListReply<CadixFinanceApprovalRoute>(
      client_->get(financeProjectUrl(projectId, "/approval-routes"), "cadixFinanceListApprovalRoutes"), std::nullopt);
}

Future<CadixFinanceApprovalRoute> CadixFinanceApi::createApprovalRoute(std::string projectId,
                                                                       CadixFinanceApprovalRouteInput input) const {
  return financeRecordReply<CadixFinanceApprovalRoute>(acceptedWrite(client_->post(
      financeProjectUrl(projectId, "/approval-routes"), input.toJson(), "createCadixFinanceApprovalRoute")));
}

Future<CadixFinanceApprovalRoute> CadixFinanceApi::updateApprovalRoute(std::string projectId, std::string routeId,
                                                                       std::string name) const {
  // The outer braces make the object and the inner pair its one member; the pair alone would be
  // read as a list of two strings. A blank name is not held back: it goes out as "".
  Json body = {{"name", financeTrimmed(name)}};
  return financeRecordReply<CadixFinanceApprovalRoute>(acceptedWrite(
      client_->put(financeProjectUrl(projectId, "/approval-routes/" + platform::encodePathSegment(routeId)),
                   "updateCadixFinanceApprovalRoute", std::move(body))));
}

Future<void> CadixFinanceApi::deleteApprovalRoute(std::string projectId, std::string routeId) const {
  // Both ids are encoded separately, the route's here and the project's in financeProjectUrl, so a
  // slash inside either cannot add a path segment.
  return tessarel::emptyReply(acceptedWrite(
      client_->delete_(financeProjectUrl(projectId, "/approval-routes/" + platform::encodePathSegment(routeId)),
                       std::nullopt, "deleteCadixFinanceApprovalRoute")));
}

Future<CadixFinanceApprovalStatus> CadixFinanceApi::approvalStatus(std::string projectId, std::string invoiceId) const {
  return financeRecordReply<CadixFinanceApprovalStatus>(client_->get(
      financeProjectUrl(projectId, "/invoices/" + platform::encodePathSegment(invoiceId) + "/approval-status"),
      "cadixFinanceApprovalStatus"));
}

Future<Json> CadixFinanceApi::submitInvoiceForApproval(std::string projectId, std::string invoiceId,
                                                       std::string routeId) const {
  // The invoice is named in the path and the route in the body, which is why only the invoice id
  // is percent-encoded.
  Json body = {{"routeId", std::move(routeId)}};
  return financeRawReply(acceptedWrite(client_->post(
      financeProjectUrl(projectId, "/invoices/" + platform::encodePathSegment(invoiceId) + "/submit-approval"),
      std::move(body), "cadixFinanceSubmitInvoiceForApproval")));
}

Future<Json> CadixFinanceApi::decideApprovalStep(std::string projectId, std::string stepId, std::string decision,
                                                 std::optional<std::string> note) const {
  Json body = {{"decision", std::move(decision)}};
  // A missing note and a blank one both become the empty string, so one test covers both. " ok "
  // is sent as "ok", and "   " leaves the key out.
  if (std::string text = note ? financeTrimmed(*note) : std::string(); !text.empty()) body["note"] = std::move(text);
  return financeRawReply(acceptedWrite(
      client_->post(financeProjectUrl(projectId, "/approval-steps/" + platform::encodePathSegment(stepId) + "/decide"),
                    std::move(body), "cadixFinanceDecideApprovalStep")));
}

Future<std::vector<CadixFinanceAuditEvent>> CadixFinanceApi::listAuditEvents(std::string projectId,
                                                                             std::string entityId) const {
  std::string tail = "/audit-events";
  // The id is trimmed before the test, so a blank one gives the plain path without a query. " inv
  // 7 " gives "?entityId=inv%207"; encoding happens here because financeProjectUrl appends the
  // tail untouched.
  if (const std::string entity = financeTrimmed(entityId); !entity.empty()) {
    tail += "?entityId=" + platform::encodeUriComponent(entity);
  }
  return financeListReply<CadixFinanceAuditEvent>(
      client_->get(financeProjectUrl(projectId, tail), "cadixFinanceListAuditEvents"), std::nullopt);
}

// ---- Forecast, cash flow, back cost and company summaries.

Future<CadixFinanceForecast> CadixFinanceApi::forecast(std::string projectId) const {
  return financeRecordReply<CadixFinanceForecast>(
      client_->get(financeProjectUrl(projectId, "/forecast"), "cadixFinanceForecast"));
}

Future<CadixFinanceForecast> CadixFinanceApi::setForecastMethod(std::string projectId,
                                                                CadixFinanceForecastMethod method,
                                                                std::optional<std::int64_t> manualForecastCents) const {
  Json body = {{"eacMethod", std::string(eacMethod(method))}};
  // Tests whether a value is present, not whether it is non-zero: a manual forecast of 0 is sent
  // as 0. The amount is not checked against the method, so a caller that passes cents with another
  // method has them sent as well.
  if (manualForecastCents) body["manualForecastCents"] = *manualForecastCents;
  return financeRecordReply<CadixFinanceForecast>(acceptedWrite(client_->put(
      financeProjectUrl(projectId, "/forecast-method"), "cadixFinanceSetForecastMethod", std::move(body))));
}

Future<std::vector<CadixFinanceCashflowBucket>> CadixFinanceApi::cashflow(std::optional<std::string> projectId) const {
  // Only nullopt selects the company-wide path; an empty string still counts as a given project
  // id. Both paths share the reader below and so the same envelope key.
  std::string url =
      projectId ? financeProjectUrl(*projectId, "/cashflow") : tessarel::goApiUrl("/go-api/finance/cashflow");
  return financeListReply<CadixFinanceCashflowBucket>(client_->get(std::move(url), "cadixFinanceCashflow"), "buckets");
}

Future<CadixFinanceBackCost> CadixFinanceApi::backCost(std::string projectId) const {
  return financeRecordReply<CadixFinanceBackCost>(
      client_->get(financeProjectUrl(projectId, "/back-cost"), "cadixFinanceBackCost"));
}

Future<CadixFinanceArRegister> CadixFinanceApi::arRegister() const {
  // Company-wide like commandCenter below: no project id goes in, so the path is fixed and needs
  // no encoding.
  return financeRecordReply<CadixFinanceArRegister>(
      client_->get(tessarel::goApiUrl("/go-api/finance/ar-register"), "cadixFinanceArRegister"));
}

Future<CadixFinanceCommandCenter> CadixFinanceApi::commandCenter() const {
  return financeRecordReply<CadixFinanceCommandCenter>(
      client_->get(tessarel::goApiUrl("/go-api/finance/command-center"), "cadixFinanceCommandCenter"));
}

// ---- Variations, progress claims and retentions.

Future<std::vector<CadixFinanceVariation>> CadixFinanceApi::listVariations(std::string projectId) const {
  return financeListReply<CadixFinanceVariation>(
      client_->get(pmUrl("projects", projectId, "/variations"), "cadixFinanceListVariations"), std::nullopt);
}

Future<Json> CadixFinanceApi::createVariation(std::string projectId, std::int64_t costDelta, std::int64_t revenueDelta,
                                              std::string title) const {
  // The two deltas are neighbouring parameters of the same type, so swapping them at a call still
  // compiles: cost comes first, then revenue. They are signed and sent without a range check; a
  // cost drop of 12.50 is -1250. A blank title is sent as "".
  Json body = {{"title", financeTrimmed(title)}, {"costDelta", costDelta}, {"revenueDelta", revenueDelta}};
  return financeRawReply(acceptedWrite(
      client_->post(pmUrl("projects", projectId, "/variations"), std::move(body), "cadixFinanceCreateVariation")));
}

Future<Json> CadixFinanceApi::approveVariation(std::string variationId) const {
  // Sends {} as its body, as the other commands without arguments do; issueReport is the exception
  // and sends none.
  return financeRawReply(acceptedWrite(
      client_->post(pmUrl("variations", variationId, "/approve"), Json::object(), "cadixFinanceApproveVariation")));
}

Future<std::vector<CadixFinanceClaim>> CadixFinanceApi::listClaims(std::string projectId) const {
  return financeListReply<CadixFinanceClaim>(
      client_->get(pmUrl("projects", projectId, "/claims"), "cadixFinanceListClaims"), std::nullopt);
}

Future<Json> CadixFinanceApi::createClaim(std::string projectId, std::int64_t claimedAmount) const {
  // The amount is in cents, so 12.50 is passed as 1250. Zero and negative values are not refused
  // here.
  Json body = {{"claimedAmount", claimedAmount}};
  return financeRawReply(acceptedWrite(
      client_->post(pmUrl("projects", projectId, "/claims"), std::move(body), "cadixFinanceCreateClaim")));
}

Future<Json> CadixFinanceApi::certifyClaim(std::string claimId, std::int64_t certifiedAmount) const {
  // Addressed by the claim id alone, without a project. The amount is not compared with the
  // claimed one, since this client keeps no record of earlier replies.
  Json body = {{"certifiedAmount", certifiedAmount}};
  return financeRawReply(
      acceptedWrite(client_->post(pmUrl("claims", claimId, "/certify"), std::move(body), "cadixFinanceCertifyClaim")));
}

Future<std::vector<CadixFinanceRetention>> CadixFinanceApi::listRetentions(std::string projectId) const {
  return financeListReply<CadixFinanceRetention>(
      client_->get(pmUrl("projects", projectId, "/retentions"), "cadixFinanceListRetentions"), std::nullopt);
}

Future<Json> CadixFinanceApi::createRetention(std::string projectId, std::int64_t heldAmount) const {
  // Held cents for the project named in the path; the record that results is reached later by its
  // own id, as releaseRetention does.
  Json body = {{"heldAmount", heldAmount}};
  return financeRawReply(acceptedWrite(
      client_->post(pmUrl("projects", projectId, "/retentions"), std::move(body), "cadixFinanceCreateRetention")));
}

Future<Json> CadixFinanceApi::releaseRetention(std::string retentionId, std::int64_t releasedAmount) const {
  // Carries just the released cents, unchecked against the amount held: releasing 400 sends
  // {"releasedAmount":400} whatever was retained.
  Json body = {{"releasedAmount", releasedAmount}};
  return financeRawReply(acceptedWrite(
      client_->post(pmUrl("retentions", retentionId, "/release"), std::move(body), "cadixFinanceReleaseRetention")));
}

// ---- Invoices, the payables inbox and ledger sync of an invoice.

Future<Json> CadixFinanceApi::createInvoice(std::string projectId, CadixFinanceInvoiceInput input) const {
  // Created under the project's finance path, but updated, deleted and synced under
  // "/go-api/pm/invoices/{id}", where no project id is needed. Keep the two path helpers apart
  // when adding invoice calls.
  return financeRawReply(acceptedWrite(
      client_->post(financeProjectUrl(projectId, "/supplier-invoices"), input.toJson(), "createCadixFinanceInvoice")));
}

Future<Json> CadixFinanceApi::updateInvoice(std::string invoiceId, Json fields) const {
  // The fields are neither trimmed nor checked, so the caller decides exactly which members the
  // server sees; a key left out of `fields` is not sent at all.
  return financeRawReply(
      acceptedWrite(client_->put(pmUrl("invoices", invoiceId), "updateCadixFinanceInvoice", std::move(fields))));
}

Future<void> CadixFinanceApi::deleteInvoice(std::string invoiceId) const {
  return tessarel::emptyReply(
      acceptedWrite(client_->delete_(pmUrl("invoices", invoiceId), std::nullopt, "deleteCadixFinanceInvoice")));
}

Future<void> CadixFinanceApi::assignInvoiceProject(std::string invoiceId, std::string projectId) const {
  Json body = {{"projectId", std::move(projectId)}};
  // Goes through droppedReply, so the caller learns of success or failure but gets no updated
  // invoice back and has to load it again if it needs one.
  return droppedReply(acceptedWrite(
      client_->put(pmUrl("invoices", invoiceId, "/project"), "assignCadixFinanceInvoiceProject", std::move(body))));
}

Future<Json> CadixFinanceApi::recaptureInvoiceOcr(std::string invoiceId) const {
  return financeRawReply(acceptedWrite(client_->post(pmUrl("invoices", invoiceId, "/recapture-ocr"), Json::object(),
                                                     "cadixFinanceRecaptureInvoiceOcr")));
}

Future<Json> CadixFinanceApi::syncInvoiceToLedger(std::string invoiceId) const {
  // The reply is handed back raw; the typed sync records come from ledgerSyncStatus, which is a
  // separate request.
  return financeRawReply(acceptedWrite(
      client_->post(pmUrl("invoices", invoiceId, "/ledger-sync"), Json::object(), "cadixFinanceSyncInvoiceToLedger")));
}

Future<std::vector<CadixFinanceLedgerSyncRecord>> CadixFinanceApi::ledgerSyncStatus(std::string invoiceId) const {
  return financeListReply<CadixFinanceLedgerSyncRecord>(
      client_->get(pmUrl("invoices", invoiceId, "/ledger-sync-status"), "cadixFinanceLedgerSyncStatus"), "syncRecords");
}

Future<std::vector<CadixFinanceProjectInvoice>> CadixFinanceApi::apInbox() const {
  // Spans projects, so the path is fixed. The entries are read from "items" or from a bare array.
  return financeListReply<CadixFinanceProjectInvoice>(
      client_->get(tessarel::goApiUrl("/go-api/pm/ap-inbox"), "cadixFinanceApInbox"), "items");
}

// ---- The order pool and finance reports.

Future<CadixOrderPoolGroup> CadixFinanceApi::consolidateOrderPool(std::string groupKey) const {
  // The key travels in the body, so it is neither percent-encoded nor trimmed; surrounding spaces
  // would reach the server as part of it.
  Json body = {{"groupKey", std::move(groupKey)}};
  return financeCommandReply<CadixOrderPoolGroup>(
      acceptedWrite(client_->post(tessarel::goApiUrl("/go-api/pm/order-pool/consolidate"), std::move(body),
                                  "consolidateCadixOrderPool")),
      "Consolidation returned no group");
}

Future<CadixFinanceReport> CadixFinanceApi::issueReport(std::string reportId) const {
  // Read strictly, like consolidateOrderPool: an empty reply to a successful request is an error
  // here, where createApprovalRoute would return a record read from {}.
  return financeCommandReply<CadixFinanceReport>(
      acceptedWrite(client_->post(
          tessarel::goApiUrl("/go-api/finance/reports/" + platform::encodePathSegment(reportId) + "/issue"),
          std::nullopt, "issueCadixFinanceReport")),
      "Report issue returned no body");
}

// ---- Purchase orders and payments.

Future<Json> CadixFinanceApi::createPurchaseOrder(std::string projectId, CadixFinancePurchaseOrderInput input) const {
  // As with invoices, creation uses the project's finance path, while the update and delete calls
  // use "/go-api/pm/purchase-orders/{id}".
  return financeRawReply(acceptedWrite(client_->post(financeProjectUrl(projectId, "/purchase-orders"), input.toJson(),
                                                     "createCadixFinancePurchaseOrder")));
}

Future<Json> CadixFinanceApi::updatePurchaseOrder(std::string purchaseOrderId, Json fields) const {
  return financeRawReply(acceptedWrite(
      client_->put(pmUrl("purchase-orders", purchaseOrderId), "updateCadixFinancePurchaseOrder", std::move(fields))));
}

Future<void> CadixFinanceApi::deletePurchaseOrder(std::string purchaseOrderId) const {
  return tessarel::emptyReply(acceptedWrite(
      client_->delete_(pmUrl("purchase-orders", purchaseOrderId), std::nullopt, "deleteCadixFinancePurchaseOrder")));
}

Future<Json> CadixFinanceApi::createPayment(std::string projectId, CadixFinancePaymentInput input) const {
  return financeRawReply(acceptedWrite(
      client_->post(financeProjectUrl(projectId, "/payments"), input.toJson(), "createCadixFinancePayment")));
}

Future<void> CadixFinanceApi::deletePayment(std::string paymentId) const {
  // Needs only the payment id, although createPayment is addressed through the project.
  return tessarel::emptyReply(
      acceptedWrite(client_->delete_(pmUrl("payments", paymentId), std::nullopt, "deleteCadixFinancePayment")));
}

// ---- Accounting-ledger connections.

Future<std::vector<CadixFinanceLedgerConnection>> CadixFinanceApi::listLedgerConnections(std::string projectId) const {
  // No envelope here, unlike the company-wide list below: the same {"items":[...]} reply would be
  // read there but give an empty list here.
  return financeListReply<CadixFinanceLedgerConnection>(
      client_->get(pmUrl("projects", projectId, "/ledger-connections"), "cadixFinanceListLedgerConnections"),
      std::nullopt);
}

Future<std::vector<CadixFinanceCompanyLedgerConnection>> CadixFinanceApi::companyLedgerConnections() const {
  return financeListReply<CadixFinanceCompanyLedgerConnection>(
      client_->get(tessarel::goApiUrl("/go-api/finance/ledger-connections"), "cadixFinanceCompanyLedgerConnections"),
      "items");
}

Future<Json> CadixFinanceApi::createLedgerConnection(std::string projectId, std::string provider,
                                                     std::string tenantRef) const {
  Json body = {{"provider", std::move(provider)}};
  // A blank reference leaves the key out instead of sending "". " t1 " goes out as "t1", whereas
  // the provider above is sent untrimmed.
  if (const std::string tenant = financeTrimmed(tenantRef); !tenant.empty()) body["tenantRef"] = tenant;
  return financeRawReply(acceptedWrite(client_->post(pmUrl("projects", projectId, "/ledger-connections"),
                                                     std::move(body), "cadixFinanceCreateLedgerConnection")));
}

Future<void> CadixFinanceApi::disconnectLedgerConnection(std::string connectionId) const {
  return tessarel::emptyReply(acceptedWrite(client_->delete_(pmUrl("ledger-connections", connectionId), std::nullopt,
                                                             "cadixFinanceDisconnectLedgerConnection")));
}

Future<Json> CadixFinanceApi::updateLedgerFieldMapping(std::string connectionId,
                                                       CadixFinanceLedgerFieldMapping mapping) const {
  // The encoded mapping is stored as a string value, so its quotes are escaped when the body is
  // written. Putting an object here instead would change what is sent from text to nested JSON.
  Json body = {{"settings", mapping.encode()}};
  return financeRawReply(acceptedWrite(client_->put(pmUrl("ledger-connections", connectionId),
                                                    "cadixFinanceUpdateLedgerFieldMapping", std::move(body))));
}

Future<Json> CadixFinanceApi::pullLedgerPayments(std::string connectionId) const {
  // A reply that is no object arrives as {}, so the caller must allow for a missing count instead
  // of taking the member for granted.
  return financeRawReply(acceptedWrite(client_->post(pmUrl("ledger-connections", connectionId, "/pull-payments"),
                                                     Json::object(), "cadixFinancePullLedgerPayments")));
}

}  // namespace cadix
