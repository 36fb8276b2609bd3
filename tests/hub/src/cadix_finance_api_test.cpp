/*
 * Drives the finance client against a fake backend: each case names the request that must go out,
 * the reply to give and the one line of text the result must reduce to. The coroutines at the top
 * do that reduction, for lists, single records and raw JSON, so errors can be compared in the same
 * column. The tests cover the endpoints by group, then errors, refusals inside successful replies
 * and path encoding. The last test goes through the provider instead, to check that a change of
 * user yields a new client.
 */
#include "hub/src/cadix_finance_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/src/cadix_finance_api_provider.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::finance_api_test {
namespace {

using namespace tessarel::test::api_test_names;
using tessarel::Json;

// "routes: r1 r2": the heading and each record's id.
template <class Record>
std::string idsText(std::string heading, const std::vector<Record>& records) {
  // The heading is a copy owned by this call, so it can be extended in place. With no records it
  // comes back alone, which is how the tables spell an empty list.
  for (const Record& record : records) heading += " " + record.id;
  return heading;
}

// Both parameters are taken by value because this is a coroutine: they live in its frame until it
// finishes, while a reference to a temporary heading could dangle once the coroutine suspends.
template <class Record>
Future<std::string> listed(Future<std::vector<Record>> running, std::string heading) {
  std::vector<Record> records = co_await running;
  co_return idsText(std::move(heading), records);
}

Future<std::string> raw(Future<Json> running) {
  // The dump is compact and keeps the members in the reply's order, so the expected texts below
  // must have no spaces and the same order.
  const Json reply = co_await running;
  co_return reply.dump();
}

Future<std::string> periods(Future<std::vector<CadixFinanceCashflowBucket>> running) {
  const std::vector<CadixFinanceCashflowBucket> buckets = co_await running;
  std::string text = "buckets:";
  // Written as period=net, so a reply with the net as the string "-5" has to come out as the
  // number: "2025-03=-5".
  for (const auto& bucket : buckets) text += " " + bucket.period + "=" + std::to_string(bucket.net);
  co_return text;
}

Future<std::string> inbox(Future<std::vector<CadixFinanceProjectInvoice>> running) {
  const std::vector<CadixFinanceProjectInvoice> rows = co_await running;
  std::string text = "inbox:";
  // Nothing after the '@' means the row named no project: "i2@" against "i1@p1".
  for (const auto& row : rows) text += " " + row.invoice.id + "@" + row.projectId;
  co_return text;
}

Future<std::string> companyLedgers(Future<std::vector<CadixFinanceCompanyLedgerConnection>> running) {
  const std::vector<CadixFinanceCompanyLedgerConnection> rows = co_await running;
  std::string text = "ledgers:";
  // The same id@project form as in inbox(), with the project read from the row and not from the
  // connection inside it.
  for (const auto& row : rows) text += " " + row.connection.id + "@" + row.projectId;
  co_return text;
}

// Awaits one record and lets the caller's function put it into words. The function is held by
// value, so it outlives the suspension. If the request or the decoding fails, the exception leaves
// at the co_await and describe is never called.
template <class Record, class Describe>
Future<std::string> record(Future<Record> running, Describe describe) {
  const Record value = co_await running;
  co_return describe(value);
}

// Uses the method's wire name. "HYBRID eac 0" is what a forecast built from defaults looks like,
// so it marks the cases where nothing could be read from the reply.
std::string forecastText(const CadixFinanceForecast& forecast) {
  return "forecast " + std::string(eacMethod(forecast.method)) + " eac " + std::to_string(forecast.eac);
}

// An empty id leaves two spaces in a row: "route  Route steps 0" is a route made of defaults, with
// "Route" as its name.
std::string routeText(const CadixFinanceApprovalRoute& route) {
  return "route " + route.id + " " + route.name + " steps " + std::to_string(route.steps.size());
}

// The prefix for project endpoints under finance. Paths under pm and the company-wide ones don't
// share it and are spelled out in the cases.
constexpr const char* kFinance = "/go-api/finance/projects/p1";

class CadixFinanceApiTest : public tessarel::test::ApiClientTest {};

TEST_F(CadixFinanceApiTest, ApprovalRoutesStepsAndTheAuditTrailSendTheirRequestsAndReadTheirReplies) {
  const std::string routes = std::string(kFinance) + "/approval-routes";
  // The entity id is trimmed and percent-encoded for the query, so " inv 1 " becomes
  // entityId=inv%201. An id of spaces alone gives no query at all, not an empty entityId.
  const std::string audit = std::string(kFinance) + "/audit-events";
  // Only the name and one threshold are set, so the entityType and the mode in the expected body
  // are the input's defaults. The threshold of 0 must be sent, not dropped as if it were unset.
  CadixFinanceApprovalRouteInput input{.name = " Big ", .steps = {{.thresholdMin = 0}}};
  // A list drops elements that are no objects, but a route with steps of the wrong type fails the
  // whole call with the member's name. An object around the list is not unwrapped here. Single
  // records are more lenient: the update answered with an array yields a route of defaults. The
  // delete succeeds even if the reply is no JSON. A decision's note is trimmed, and a blank one is
  // left out of the body.
  runCases({
      {"listApprovalRoutes reads a bare array, skipping what is no object", "GET", routes, "", "",
       reply(200, R"([{"id": "r1"}, 3, "x", {"id": "r2"}])"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listApprovalRoutes("p1"), "routes:"); }, "routes: r1 r2"},
      {"listApprovalRoutes takes no envelope", "GET", routes, "", "", reply(200, R"({"items": [{"id": "r1"}]})"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listApprovalRoutes("p1"), "routes:"); }, "routes:"},
      {"listApprovalRoutes fails on a route whose steps are no list", "GET", routes, "", "",
       reply(200, R"([{"id": "r1", "steps": "s1"}])"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listApprovalRoutes("p1"), "routes:"); },
       "JsonTypeError steps"},
      {"createApprovalRoute posts the input's body", "POST", routes, "",
       R"({"name":"Big","entityType":"Invoice","steps":[{"thresholdMin":0,"mode":"any"}]})",
       reply(201, R"({"id": "r3", "name": "Big", "steps": [{}]})"),
       [input](ClientPtr c) { return record(CadixFinanceApi(c).createApprovalRoute("p1", input), routeText); },
       "route r3 Big steps 1"},
      {"updateApprovalRoute puts the trimmed name", "PUT", routes + "/r1", "", R"({"name":"Small"})", reply(200, "[]"),
       [](ClientPtr c) { return record(CadixFinanceApi(c).updateApprovalRoute("p1", "r1", " Small "), routeText); },
       "route  Route steps 0"},
      {"deleteApprovalRoute ignores the reply", "DELETE", routes + "/r1", "", "", reply(200, "not json"),
       [](ClientPtr c) { return done(CadixFinanceApi(c).deleteApprovalRoute("p1", "r1")); }, "done"},
      {"approvalStatus reads one status", "GET", std::string(kFinance) + "/invoices/i1/approval-status", "", "",
       reply(200, R"({"invoiceId": "i1", "currentStepId": "s2"})"),
       [](ClientPtr c) {
         // Two members in one text, so a status that mixed up the invoice id and the step id would
         // show.
         return record(CadixFinanceApi(c).approvalStatus("p1", "i1"),
                       [](const CadixFinanceApprovalStatus& s) { return s.invoiceId + " at " + s.currentStepId; });
       },
       "i1 at s2"},
      {"submitInvoiceForApproval answered 204 is the empty object", "POST",
       std::string(kFinance) + "/invoices/i1/submit-approval", "", R"({"routeId":"r1"})", reply(204),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).submitInvoiceForApproval("p1", "i1", "r1")); }, "{}"},
      {"decideApprovalStep sends the trimmed note", "POST", std::string(kFinance) + "/approval-steps/s1/decide", "",
       R"({"decision":"query","note":"Which lot?"})", reply(200, R"({"status": "QUERIED"})"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).decideApprovalStep("p1", "s1", "query", " Which lot? ")); },
       R"({"status":"QUERIED"})"},
      {"decideApprovalStep leaves a blank note out", "POST", std::string(kFinance) + "/approval-steps/s1/decide", "",
       R"({"decision":"approve"})", reply(200, "[1]"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).decideApprovalStep("p1", "s1", "approve", "   ")); }, "{}"},
      {"listAuditEvents puts the trimmed entity id in the query", "GET", audit, "entityId=inv%201", "",
       reply(200, R"([{"id": "a1"}])"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listAuditEvents("p1", " inv 1 "), "events:"); },
       "events: a1"},
      {"listAuditEvents without an entity has no query", "GET", audit, "", "", reply(200, "[]"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listAuditEvents("p1", "   "), "events:"); }, "events:"},
  });
}

TEST_F(CadixFinanceApiTest, ForecastCashFlowAndCompanySummariesSendTheirRequestsAndReadTheirReplies) {
  // Shared by the four forecast cases, which differ only in the reply.
  const auto forecast = [](ClientPtr c) { return record(CadixFinanceApi(c).forecast("p1"), forecastText); };
  // The same method serves both flows: without an argument it asks for the company path, with a
  // project id for the path under that project.
  const auto companyFlow = [](ClientPtr c) { return periods(CadixFinanceApi(c).cashflow()); };
  const auto projectFlow = [](ClientPtr c) { return periods(CadixFinanceApi(c).cashflow("p1")); };
  // A missing body or one of the wrong shape gives a forecast of defaults, while a body that is no
  // JSON at all is an error. Amounts may come as numbers or as strings: "120" is read as 120. Both
  // cash flow paths accept a bare array as well as an object holding buckets, so each is tried
  // with both.
  runCases({
      {"forecast reads the object", "GET", std::string(kFinance) + "/forecast", "", "",
       reply(200, R"({"method": "MANUAL", "eac": "120"})"), forecast, "forecast MANUAL eac 120"},
      {"forecast answered 204 has every default", "GET", std::string(kFinance) + "/forecast", "", "", reply(204),
       forecast, "forecast HYBRID eac 0"},
      {"forecast answered with an array has every default", "GET", std::string(kFinance) + "/forecast", "", "",
       reply(200, R"([{"eac": 5}])"), forecast, "forecast HYBRID eac 0"},
      {"forecast answered with no JSON fails with the decoder's error", "GET", std::string(kFinance) + "/forecast", "",
       "", reply(200, "<html>"), forecast, "FormatError"},
      {"setForecastMethod sends the manual cents when given", "PUT", std::string(kFinance) + "/forecast-method", "",
       R"({"eacMethod":"MANUAL","manualForecastCents":990000})", reply(200, R"({"method": "MANUAL", "eac": 990000})"),
       [](ClientPtr c) {
         // The amount is optional. Given, it travels as manualForecastCents beside the method.
         return record(CadixFinanceApi(c).setForecastMethod("p1", CadixFinanceForecastMethod::manual, 990000),
                       forecastText);
       },
       "forecast MANUAL eac 990000"},
      {"setForecastMethod without cents sends the method only", "PUT", std::string(kFinance) + "/forecast-method", "",
       R"({"eacMethod":"PERFORMANCE"})", reply(200, "{}"),
       [](ClientPtr c) {
         // The request says PERFORMANCE, but the result is HYBRID: the forecast is built from the
         // reply, here an empty object, and not from what was sent.
         return record(
             CadixFinanceApi(c).setForecastMethod("p1", CadixFinanceForecastMethod::performance, std::nullopt),
             forecastText);
       },
       "forecast HYBRID eac 0"},
      {"company cash flow reads a bare array", "GET", "/go-api/finance/cashflow", "", "",
       reply(200, R"([{"period": "2025-03", "net": "-5"}])"), companyFlow, "buckets: 2025-03=-5"},
      {"company cash flow reads the buckets envelope", "GET", "/go-api/finance/cashflow", "", "",
       reply(200, R"({"buckets": [{"period": "2025-04", "net": 7}]})"), companyFlow, "buckets: 2025-04=7"},
      {"project cash flow reads a bare array", "GET", std::string(kFinance) + "/cashflow", "", "",
       reply(200, R"([{"period": "W1", "net": 1}])"), projectFlow, "buckets: W1=1"},
      {"project cash flow reads the buckets envelope", "GET", std::string(kFinance) + "/cashflow", "", "",
       reply(200, R"({"buckets": [{"period": "W2", "net": 2}]})"), projectFlow, "buckets: W2=2"},
      {"backCost reads its lines", "GET", std::string(kFinance) + "/back-cost", "", "",
       reply(200, R"({"costTypes": [{"costType": "LABOUR"}, {"costType": "X"}]})"),
       [](ClientPtr c) {
         // The second line has the cost type "X" and must still be counted, so an unfamiliar type
         // doesn't drop a line.
         return record(CadixFinanceApi(c).backCost("p1"),
                       [](const CadixFinanceBackCost& b) { return std::to_string(b.lines.size()) + " lines"; });
       },
       "2 lines"},
      {"arRegister reads the register", "GET", "/go-api/finance/ar-register", "", "",
       reply(200, R"({"items": [{"id": "i1"}], "aging": {"totalOutstanding": 10}})"),
       [](ClientPtr c) {
         // In the reply the total sits inside the aging object; the register offers it as a member
         // of its own.
         return record(CadixFinanceApi(c).arRegister(), [](const CadixFinanceArRegister& r) {
           return std::to_string(r.items.size()) + " owing " + std::to_string(r.totalOutstanding);
         });
       },
       "1 owing 10"},
      {"commandCenter fails on vital signs that are no object", "GET", "/go-api/finance/command-center", "", "",
       reply(200, R"({"vitalSigns": [1]})"),
       [](ClientPtr c) {
         // Not reached in this case: an array where the vital signs object belongs makes the
         // decoding fail first.
         return record(CadixFinanceApi(c).commandCenter(),
                       [](const CadixFinanceCommandCenter& cc) { return std::to_string(cc.projectCount); });
       },
       "JsonTypeError vitalSigns"},
  });
}

TEST_F(CadixFinanceApiTest, VariationsClaimsAndRetentionsSendTheirRequestsAndReadTheirReplies) {
  // These records live under pm, not under finance. Lists and creates go through the project,
  // while approve, certify and release address the record by its own id and name no project.
  const std::string project = "/go-api/pm/projects/p1";
  // Amounts go out as whole cents with their sign, so a saving of 120000 stays -120000. Approving
  // has nothing to send but still posts an empty object. Its reply here is the JSON string "ok",
  // which is no object and therefore comes back as {}. The retentions list skips a null just as
  // other lists skip numbers.
  runCases({
      {"listVariations reads a bare array", "GET", project + "/variations", "", "", reply(200, R"([{"id": "v1"}])"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listVariations("p1"), "variations:"); }, "variations: v1"},
      {"createVariation sends the trimmed title and both deltas", "POST", project + "/variations", "",
       R"({"title":"Extra drainage","costDelta":-120000,"revenueDelta":150000})", reply(201, R"({"id": "v2"})"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).createVariation("p1", -120000, 150000, " Extra drainage ")); },
       R"({"id":"v2"})"},
      {"approveVariation posts an empty object", "POST", "/go-api/pm/variations/v1/approve", "", "{}",
       reply(200, "\"ok\""), [](ClientPtr c) { return raw(CadixFinanceApi(c).approveVariation("v1")); }, "{}"},
      {"listClaims takes no envelope", "GET", project + "/claims", "", "", reply(200, R"({"items": [{"id": "c1"}]})"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listClaims("p1"), "claims:"); }, "claims:"},
      {"createClaim sends the claimed cents", "POST", project + "/claims", "", R"({"claimedAmount":4500000})",
       reply(201, "{}"), [](ClientPtr c) { return raw(CadixFinanceApi(c).createClaim("p1", 4500000)); }, "{}"},
      {"certifyClaim sends the certified cents", "POST", "/go-api/pm/claims/c1/certify", "",
       R"({"certifiedAmount":4200000})", reply(200, "{}"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).certifyClaim("c1", 4200000)); }, "{}"},
      {"listRetentions reads a bare array", "GET", project + "/retentions", "", "",
       reply(200, R"([{"id": "rt1"}, null])"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listRetentions("p1"), "retentions:"); }, "retentions: rt1"},
      {"createRetention sends the held cents", "POST", project + "/retentions", "", R"({"heldAmount":225000})",
       reply(201, "{}"), [](ClientPtr c) { return raw(CadixFinanceApi(c).createRetention("p1", 225000)); }, "{}"},
      {"releaseRetention sends the released cents", "POST", "/go-api/pm/retentions/rt1/release", "",
       R"({"releasedAmount":100000})", reply(200, "{}"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).releaseRetention("rt1", 100000)); }, "{}"},
  });
}

TEST_F(CadixFinanceApiTest, InvoicesOrdersPaymentsAndLedgersSendTheirRequestsAndReadTheirReplies) {
  // No total is set here, yet the expected body has "total":1000, the amount of its single line.
  const CadixFinanceInvoiceInput invoice{.invoiceNumber = "INV-1",
                                         .invoiceType = CadixFinanceInvoiceType::supplier,
                                         .lines = {{.costType = tessarel::CostType::labour, .amount = 1000}}};
  // Has no lines; the body still carries them as an empty list.
  const CadixFinancePurchaseOrderInput order{.reference = "PO-1", .supplierName = "Acme"};
  // The status is left to its default, which the expected body shows as SUCCEEDED. The time is
  // given in UTC, so the body doesn't depend on the time zone of the machine.
  const CadixFinancePaymentInput payment{
      .invoiceId = "i1", .amount = 1000, .method = "EFT", .paidAt = tessarel::DateTime::utc(2025, 3, 1)};
  // Starts from a document with a member the mapping doesn't know, then sets the default account
  // alone. Saving must keep "mine" and write the other fields out empty. The result travels as
  // JSON text inside the settings member, which is why its quotes are escaped in the expected
  // body.
  const auto mapping = CadixFinanceLedgerFieldMapping::decode(R"({"mine": 1})").copyWith("", {}, "200", "", "", "");
  // Envelopes differ by endpoint: the sync status uses syncRecords, the inbox and the company
  // ledgers use items, and the inbox takes a bare array too. Calls that end in "done" return
  // nothing, so only the request and the absence of an error can be checked. An empty tenant is
  // left out of the body, while a padded one is trimmed.
  runCases({
      {"createInvoice posts every kind to the supplier-invoices path", "POST",
       std::string(kFinance) + "/supplier-invoices", "",
       R"({"invoiceNumber":"INV-1","invoiceType":"SUPPLIER","total":1000,"lines":[{"costType":"LABOUR","amount":1000}]})",
       reply(201, R"({"id": "i9"})"),
       [invoice](ClientPtr c) { return raw(CadixFinanceApi(c).createInvoice("p1", invoice)); }, R"({"id":"i9"})"},
      {"updateInvoice puts the fields unchanged", "PUT", "/go-api/pm/invoices/i1", "", R"({"status":"POSTED"})",
       reply(200, "{}"),
       [](ClientPtr c) {
         // The double braces make an object with one member. The body must be exactly that object:
         // the client adds no fields of its own to a partial update.
         return raw(CadixFinanceApi(c).updateInvoice("i1", Json{{"status", "POSTED"}}));
       },
       "{}"},
      {"deleteInvoice", "DELETE", "/go-api/pm/invoices/i1", "", "", reply(204),
       [](ClientPtr c) { return done(CadixFinanceApi(c).deleteInvoice("i1")); }, "done"},
      {"assignInvoiceProject reads and drops the reply", "PUT", "/go-api/pm/invoices/i1/project", "",
       R"({"projectId":"p2"})", reply(200, "[]"),
       [](ClientPtr c) { return done(CadixFinanceApi(c).assignInvoiceProject("i1", "p2")); }, "done"},
      {"recaptureInvoiceOcr posts an empty object", "POST", "/go-api/pm/invoices/i1/recapture-ocr", "", "{}",
       reply(202, R"({"queued": true})"), [](ClientPtr c) { return raw(CadixFinanceApi(c).recaptureInvoiceOcr("i1")); },
       R"({"queued":true})"},
      {"syncInvoiceToLedger posts an empty object", "POST", "/go-api/pm/invoices/i1/ledger-sync", "", "{}",
       reply(200, "{}"), [](ClientPtr c) { return raw(CadixFinanceApi(c).syncInvoiceToLedger("i1")); }, "{}"},
      {"ledgerSyncStatus reads the syncRecords envelope", "GET", "/go-api/pm/invoices/i1/ledger-sync-status", "", "",
       reply(200, R"({"syncRecords": [{"id": "s1"}, {"id": "s2"}]})"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).ledgerSyncStatus("i1"), "records:"); }, "records: s1 s2"},
      {"apInbox reads the items envelope", "GET", "/go-api/pm/ap-inbox", "", "",
       reply(200, R"({"items": [{"id": "i1", "projectId": "p1"}, 4, {"id": "i2"}]})"),
       [](ClientPtr c) { return inbox(CadixFinanceApi(c).apInbox()); }, "inbox: i1@p1 i2@"},
      {"apInbox reads a bare array", "GET", "/go-api/pm/ap-inbox", "", "", reply(200, R"([{"id": "i3"}])"),
       [](ClientPtr c) { return inbox(CadixFinanceApi(c).apInbox()); }, "inbox: i3@"},
      {"createPurchaseOrder posts the input's body", "POST", std::string(kFinance) + "/purchase-orders", "",
       R"({"reference":"PO-1","supplierName":"Acme","lines":[]})", reply(201, "{}"),
       [order](ClientPtr c) { return raw(CadixFinanceApi(c).createPurchaseOrder("p1", order)); }, "{}"},
      {"updatePurchaseOrder puts the fields unchanged", "PUT", "/go-api/pm/purchase-orders/po1", "",
       R"({"reference":"PO-2"})", reply(200, "{}"),
       [](ClientPtr c) {
         // Only the reference is sent; the order's other fields are absent from the body and not
         // sent as blanks.
         return raw(CadixFinanceApi(c).updatePurchaseOrder("po1", Json{{"reference", "PO-2"}}));
       },
       "{}"},
      {"deletePurchaseOrder", "DELETE", "/go-api/pm/purchase-orders/po1", "", "", reply(204),
       [](ClientPtr c) { return done(CadixFinanceApi(c).deletePurchaseOrder("po1")); }, "done"},
      {"createPayment posts the input's body", "POST", std::string(kFinance) + "/payments", "",
       R"({"invoiceId":"i1","amount":1000,"method":"EFT","status":"SUCCEEDED","paidAt":"2025-03-01T00:00:00.000Z"})",
       reply(201, "{}"), [payment](ClientPtr c) { return raw(CadixFinanceApi(c).createPayment("p1", payment)); }, "{}"},
      {"deletePayment", "DELETE", "/go-api/pm/payments/pay1", "", "", reply(204),
       [](ClientPtr c) { return done(CadixFinanceApi(c).deletePayment("pay1")); }, "done"},
      {"listLedgerConnections reads a bare array", "GET", "/go-api/pm/projects/p1/ledger-connections", "", "",
       reply(200, R"([{"id": "lc1"}])"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listLedgerConnections("p1"), "connections:"); },
       "connections: lc1"},
      {"companyLedgerConnections reads the items envelope", "GET", "/go-api/finance/ledger-connections", "", "",
       reply(200, R"({"items": [{"id": "lc1", "projectId": "p1"}]})"),
       [](ClientPtr c) { return companyLedgers(CadixFinanceApi(c).companyLedgerConnections()); }, "ledgers: lc1@p1"},
      {"createLedgerConnection sends the trimmed tenant", "POST", "/go-api/pm/projects/p1/ledger-connections", "",
       R"({"provider":"xero","tenantRef":"org-1"})", reply(201, "{}"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).createLedgerConnection("p1", "xero", " org-1 ")); }, "{}"},
      {"createLedgerConnection leaves an empty tenant out", "POST", "/go-api/pm/projects/p1/ledger-connections", "",
       R"({"provider":"myob"})", reply(201, "{}"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).createLedgerConnection("p1", "myob", "")); }, "{}"},
      {"disconnectLedgerConnection", "DELETE", "/go-api/pm/ledger-connections/lc1", "", "", reply(204),
       [](ClientPtr c) { return done(CadixFinanceApi(c).disconnectLedgerConnection("lc1")); }, "done"},
      {"updateLedgerFieldMapping carries the document as text, its own members kept", "PUT",
       "/go-api/pm/ledger-connections/lc1", "",
       R"({"settings":"{\"mine\":1,\"defaultAccountRef\":\"200\",\"defaultTaxRef\":\"\",\"projectTrackingName\":\"\",)"
       R"(\"projectTrackingValue\":\"\",\"costTypeTrackingName\":\"\",\"costTypeTrackingValues\":{}}"})",
       reply(200, "{}"),
       [mapping](ClientPtr c) { return raw(CadixFinanceApi(c).updateLedgerFieldMapping("lc1", mapping)); }, "{}"},
      {"pullLedgerPayments posts an empty object", "POST", "/go-api/pm/ledger-connections/lc1/pull-payments", "", "{}",
       reply(200, R"({"paymentsApplied": 2})"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).pullLedgerPayments("lc1")); }, R"({"paymentsApplied":2})"},
  });
}

TEST_F(CadixFinanceApiTest, ClientErrorsAndDecodingFailuresReachTheCallerUnchanged) {
  const std::string routes = std::string(kFinance) + "/approval-routes";
  // A 422 keeps the code from the reply, while the 403 gets FORBIDDEN although its body has no
  // code. The number closing a case is the count of requests expected: a GET answered 500 is sent
  // three times, a POST just once, since repeating a write could apply it twice. Broken JSON is a
  // FormatError for lists and raw replies alike.
  runCases({
      {"a validation refusal", "POST", routes, "", R"({"name":"","entityType":"Invoice","steps":[]})",
       reply(422, R"({"message": "Name is required", "code": "VALIDATION_ERROR"})"),
       [](ClientPtr c) {
         // An input left at its defaults is still sent, with its empty name and no steps. The
         // client does not check it first, so the refusal comes from the backend.
         return record(CadixFinanceApi(c).createApprovalRoute("p1", CadixFinanceApprovalRouteInput{}), routeText);
       },
       "ApiError VALIDATION_ERROR"},
      {"a forbidden list", "GET", routes, "", "", reply(403, R"({"message": "No"})"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listApprovalRoutes("p1"), "routes:"); },
       "AuthorizationError FORBIDDEN"},
      {"a server error, retried by the HTTP client alone", "GET", routes, "", "", reply(500, "{}"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listApprovalRoutes("p1"), "routes:"); },
       "ServerError SERVER_ERROR", 3},
      {"a server error to a post, which is never retried", "POST", "/go-api/pm/variations/v1/approve", "", "{}",
       reply(500, "{}"), [](ClientPtr c) { return raw(CadixFinanceApi(c).approveVariation("v1")); },
       "ServerError SERVER_ERROR"},
      {"a list body that is no JSON", "GET", routes, "", "", reply(200, "{oops"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listApprovalRoutes("p1"), "routes:"); }, "FormatError"},
      {"a raw reply that is no JSON", "POST", "/go-api/pm/variations/v1/approve", "", "{}", reply(200, "{oops"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).approveVariation("v1")); }, "FormatError"},
  });
}

// A Future<void> has no value to print, so this text stands for having finished without an
// exception. A failure leaves at the co_await and never reaches it.
Future<std::string> done(Future<void> running) {
  co_await running;
  co_return "done";
}

TEST_F(CadixFinanceApiTest, AWriteWhoseTwoHundredBodyRefusesItFailsAsTheRefusalAndNoReadDoes) {
  const std::string payments = std::string(kFinance) + "/payments";
  // The empty reference must be missing from the body. The hour is set, so 01:00 UTC has to appear
  // as T01:00:00.000Z and not as midnight.
  const CadixFinancePaymentInput payment{.invoiceId = "inv-1",
                                         .amount = 2500,
                                         .method = "BANK_TRANSFER",
                                         .reference = "",
                                         .paidAt = tessarel::DateTime::utc(2026, 3, 5, 1)};
  const std::string paymentBody = R"({"invoiceId":"inv-1","amount":2500,"method":"BANK_TRANSFER","status":"SUCCEEDED",)"
                                  R"("paidAt":"2026-03-05T01:00:00.000Z"})";
  // A status of 200 is not enough for a write. A body with success false, or with an error and no
  // success member, becomes an ApiError with the code REFUSED, and this holds for deletes as well.
  // With success true the reply is handed back whole. Reads are exempt: a record may have an error
  // member as ordinary data, so the list still returns r1.
  runCases({
      {"a payment answered success false", "POST", payments, "", paymentBody,
       reply(200, R"({"success": false, "error": "The invoice is closed"})"),
       [payment](ClientPtr c) { return raw(CadixFinanceApi(c).createPayment("p1", payment)); }, "ApiError REFUSED"},
      {"an approval answered with an error beside no success", "POST", "/go-api/pm/variations/v1/approve", "", "{}",
       reply(200, R"({"error": "Already approved"})"),
       [](ClientPtr c) { return raw(CadixFinanceApi(c).approveVariation("v1")); }, "ApiError REFUSED"},
      {"a delete refused without a text", "DELETE", "/go-api/pm/invoices/i1", "", "",
       reply(200, R"({"success": false})"), [](ClientPtr c) { return done(CadixFinanceApi(c).deleteInvoice("i1")); },
       "ApiError REFUSED"},
      {"a write that says it succeeded", "POST", payments, "", paymentBody,
       reply(201, R"({"success": true, "id": "pay-9"})"),
       [payment](ClientPtr c) { return raw(CadixFinanceApi(c).createPayment("p1", payment)); },
       R"({"success":true,"id":"pay-9"})"},
      {"a read whose record carries an error text", "GET", std::string(kFinance) + "/approval-routes", "", "",
       reply(200, R"([{"id": "r1", "error": "stale"}])"),
       [](ClientPtr c) { return listed(CadixFinanceApi(c).listApprovalRoutes("p1"), "routes:"); }, "routes: r1"},
  });
  // The refusal's own text is what the user reads, under the refusal's code.
  backend_.on("POST", payments,
              [](const FakeRequest&) { return reply(200, R"({"success": false, "error": "The invoice is closed"})"); });
  // The cases above show only the error's type and code, so the message is checked by a call of
  // its own.
  EXPECT_EQ(tessarel::test::failureMessageOf<tessarel::ApiError>(CadixFinanceApi(client_).createPayment("p1", payment)),
            "ApiError: The invoice is closed (code: REFUSED)");
}

TEST_F(CadixFinanceApiTest, EveryIdGoesIntoThePathAsOneEncodedSegment) {
  // Handlers are registered under the decoded path, so a match alone doesn't show how the ids were
  // encoded. The raw paths below do: "p 1/x" must arrive as p%201%2Fx and "i/2?" as i%2F2%3F.
  backend_.on("GET", "/go-api/finance/projects/p 1/x/invoices/i/2?/approval-status",
              [](const FakeRequest&) { return reply(200, "{}"); });
  // A bare '#' would start a fragment, which is not sent, and the path would end at "c".
  backend_.on("POST", "/go-api/pm/claims/c#1/certify", [](const FakeRequest&) { return reply(200, "{}"); });
  (void)outcomeOf(record(CadixFinanceApi(client_).approvalStatus("p 1/x", "i/2?"),
                         [](const CadixFinanceApprovalStatus&) { return std::string(); }));
  (void)outcomeOf(raw(CadixFinanceApi(client_).certifyClaim("c#1", 1)));
  // Must stop the test on a wrong count, since the lines below index both requests. The outcomes
  // of the two calls were dropped on purpose; only the requests matter here.
  ASSERT_EQ(backend_.requests().size(), 2u);
  EXPECT_EQ(backend_.requests()[0].rawPath, "/go-api/finance/projects/p%201%2Fx/invoices/i%2F2%3F/approval-status");
  // Had the '?' in the invoice id gone out unencoded, "/approval-status" would have ended up in
  // the query.
  EXPECT_EQ(backend_.requests()[0].query, "");
  EXPECT_EQ(backend_.requests()[1].rawPath, "/go-api/pm/claims/c%231/certify");
}

class CadixFinanceApiProviderTest : public tessarel::test::SignedInBackendTest {};

// Takes the client from the provider, makes a call, signs in as another user and takes it again.
// The new client must be another object and must send the new user's token.
TEST_F(CadixFinanceApiProviderTest, TheClientCallsAsTheSignedInUserAndIsRemadeWithANewHttpClient) {
  using tessarel::test::runUntilComplete;
  backend_.on("GET", "/go-api/pm/projects/p1/claims", [](const FakeRequest&) { return reply(200, "[]"); });
  // Kept in a local to the end of the test, so the provider stays listened to while the user
  // changes. The callback has nothing to do.
  const tessarel::platform::ProviderSubscription watching = container_.listen(
      cadixFinanceApiProvider, [](const tessarel::platform::AsyncValue<std::shared_ptr<CadixFinanceApi>>*,
                                  const tessarel::platform::AsyncValue<std::shared_ptr<CadixFinanceApi>>&) {});
  // Held until the end of the test, which also keeps its address from being reused: the pointer
  // comparison below then really tells two clients apart.
  const std::shared_ptr<CadixFinanceApi> first = runUntilComplete(container_.future(cadixFinanceApiProvider));
  (void)runUntilComplete(first->listClaims("p1"));
  expectOnlySignedRequest("GET", "/go-api/pm/projects/p1/claims", "a claims list");

  container_.notifier(tessarel::test::fakeAuthControllerProvider).signIn("user-b");
  // Lets the work queued by the sign-in run before the provider is read again; otherwise the read
  // could come before the change has reached it.
  tessarel::test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  const std::shared_ptr<CadixFinanceApi> second = runUntilComplete(container_.future(cadixFinanceApiProvider));
  EXPECT_NE(second, first);
  // Drops the first user's request, so that onlyRequest() finds just the one made by the second
  // client.
  backend_.clearRequests();
  (void)runUntilComplete(second->listClaims("p1"));
  // A different object alone would not prove the point: the header shows that the new client
  // really calls as user-b.
  EXPECT_EQ(onlyRequest().headers.get("Authorization"),
            "Bearer " + tessarel::test::FakeAuthController::tokenFor("user-b", 0));
}

}  // namespace
}  // namespace cadix::finance_api_test
