/*
 * Covers two connected parts of finance: who may approve an amount, and how ledger connections and
 * their field settings are read and saved. Routes are chosen by the amount bands of their steps,
 * and each step then decides by named approver or role whether a user may act. The ledger cases
 * guard a round trip, in which settings are decoded, changed through a copy and encoded again
 * without losing members the model does not know. Reading fills defaults for missing members,
 * while lists of the wrong type throw.
 */
#include "hub/models/cadix_finance_approval.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_ledger.h"

namespace cadix::finance_approval_test {
namespace {

using tessarel::Json;

CadixFinanceApprovalStep stepOf(const char* text) { return CadixFinanceApprovalStep::fromJson(Json::parse(text)); }

CadixFinanceApprovalRoute routeOf(const char* text) { return CadixFinanceApprovalRoute::fromJson(Json::parse(text)); }

TEST(CadixFinanceApprovalTest, BandsAreInclusiveAndOpenBoundsCoverEveryAmount) {
  // The upper bound sent as text still counts as a number, and both 0 and 500000 belong to the
  // band.
  const auto banded = routeOf(R"({"steps": [{"thresholdMin": 0, "thresholdMax": "500000"}]})");
  EXPECT_TRUE(banded.coversAmount(0));
  EXPECT_TRUE(banded.coversAmount(500000));
  EXPECT_FALSE(banded.coversAmount(500001));
  EXPECT_FALSE(banded.coversAmount(-1));
  const auto open = routeOf(R"({"steps": [{"thresholdMin": null}]})");
  // A null or missing bound means no limit. Were it read as 0, this negative amount would be
  // refused.
  EXPECT_TRUE(open.coversAmount(-250000));
  EXPECT_TRUE(open.coversAmount(INT64_MAX));
  EXPECT_FALSE(routeOf("{}").coversAmount(0)) << "a route without steps covers nothing";
  EXPECT_THROW((void)routeOf(R"({"steps": {"id": "s1"}})"), tessarel::JsonTypeError);
}

TEST(CadixFinanceApprovalTest, TheFirstRouteThatCoversTheAmountIsRecommended) {
  // 50000 fits both routes and gets A because A comes first; 200000 is above A's band and falls to
  // B, which has no bounds. The order of the list is therefore part of the result: with B in
  // front, both amounts would get B.
  const std::vector<CadixFinanceApprovalRoute> routes = {
      routeOf(R"({"id": "A", "steps": [{"thresholdMin": 0, "thresholdMax": 100000}]})"),
      routeOf(R"({"id": "B", "steps": [{"approverRole": "Director"}]})"),
  };
  const CadixFinanceApprovalRoute* small = CadixFinanceApprovalRoute::recommendedForAmount(routes, 50000);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->id, "A");
  const CadixFinanceApprovalRoute* large = CadixFinanceApprovalRoute::recommendedForAmount(routes, 200000);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->id, "B");
  // No fitting route gives a null pointer, so callers must check before reading the id.
  EXPECT_EQ(CadixFinanceApprovalRoute::recommendedForAmount({}, 50000), nullptr);
}

TEST(CadixFinanceApprovalTest, AStepNamesItsApproverOnlyThroughAnEdgeObject) {
  // The approver may come as a list, and the entry with an empty id before ra2 does not hide it.
  EXPECT_EQ(stepOf(R"({"approver": [{"id": ""}, {"id": "ra2"}]})").approverId, "ra2");
  // A bare text is not taken as an approver, so the step falls back to its role, and "Manager"
  // matches the user's "MANAGER".
  const auto bare = stepOf(R"({"approver": "ra2", "approverRole": "Manager"})");
  EXPECT_EQ(bare.approverId, "");
  EXPECT_TRUE(bare.isDecidableBy({"MANAGER"}, {}));
  const auto defaults = stepOf("{}");
  EXPECT_EQ(defaults.approverRole, "Approver");
  EXPECT_EQ(defaults.status, "PENDING");
  EXPECT_EQ(defaults.mode, "any");
  EXPECT_TRUE(defaults.isPending());
  // The pending check ignores case, so code should ask isPending() instead of comparing the status
  // text.
  EXPECT_TRUE(stepOf(R"({"status": "pending"})").isPending());
}

// One row gives a step, the role names and assignment ids a user holds, and the expected refusal;
// no reason means the user may decide.
struct DecideCase {
  const char* label;
  const char* step;
  std::set<std::string> roleNames;
  std::set<std::string> assignmentIds;
  std::optional<std::string> reason;
};

TEST(CadixFinanceApprovalTest, WhoMayDecideAStepAndTheSentenceWhenTheyMayNot) {
  // A named approver takes precedence over the role: in the second row the user is a MANAGER, but
  // holds ra2 and not ra1, so the step is refused. Without a named approver the role decides, with
  // spaces and case ignored. The role "Approver" and a blank role are open to a user who holds no
  // roles at all.
  const DecideCase cases[] = {
      {"a named approver the user holds", R"({"approver": {"id": "ra1"}})", {}, {"ra1"}, std::nullopt},
      {"a named approver the user lacks",
       R"({"approver": {"id": "ra1"}, "approverRole": "Manager"})",
       {"MANAGER"},
       {"ra2"},
       "This step names another approver."},
      {"a role the user holds, in any case", R"({"approverRole": " manager "})", {"MANAGER"}, {}, std::nullopt},
      {"a role the user lacks", R"({"approverRole": "Manager"})", {"VIEWER"}, {}, "This step is for Manager."},
      {"a wire role in words", R"({"approverRole": "SITE_MANAGER"})", {"VIEWER"}, {}, "This step is for Site manager."},
      {"anyone on the project", R"({"approverRole": "Approver"})", {}, {}, std::nullopt},
      {"a blank role", R"({"approverRole": "  "})", {}, {}, std::nullopt},
  };
  for (const DecideCase& row : cases) {
    const CadixFinanceApprovalStep step = stepOf(row.step);
    // Both methods are checked against the same column, so a refused user gets a sentence and an
    // accepted one gets none.
    EXPECT_EQ(step.isDecidableBy(row.roleNames, row.assignmentIds), !row.reason) << row.label;
    EXPECT_EQ(step.undecidableReason(row.roleNames, row.assignmentIds), row.reason) << row.label;
  }
}

TEST(CadixFinanceApprovalTest, AStepThatNeedsEveryApproverNeverReadsAsTheLaxerRule) {
  // Spaces and case are ignored for "all", since missing one spelling would show a step that needs
  // everybody as one that needs a single approver. An unknown mode such as "most" is labelled like
  // the default.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"mode": "all"})", "All approvers"},   {R"({"mode": "ALL"})", "All approvers"},
      {R"({"mode": " All "})", "All approvers"}, {R"({"mode": "any"})", "Any approver"},
      {R"({"mode": "most"})", "Any approver"},   {"{}", "Any approver"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(stepOf(text).modeLabel(), expected) << text;
  EXPECT_EQ(stepOf(R"({"mode": "ALL"})").mode, "ALL") << "the mode is kept as sent";
  EXPECT_EQ(toString(CadixFinanceApprovalMode::all), "CadixFinanceApprovalMode.all");
  std::vector<std::string_view> offered;
  for (const CadixFinanceApprovalMode mode : kCadixFinanceApprovalModes) offered.push_back(label(mode));
  EXPECT_EQ(offered, (std::vector<std::string_view>{"Any approver", "All approvers"}));
}

TEST(CadixFinanceApprovalTest, AnApprovalStatusReadsItsRouteOnlyFromAnObject) {
  // The amount and the flag are both accepted as text. A route given as a bare id is no route,
  // because its steps would be unknown.
  const auto status = CadixFinanceApprovalStatus::fromJson(
      Json::parse(R"({"route": {"id": "r1", "steps": [{"id": "s1"}]}, "amount": "86500", "fullyApproved": "true"})"));
  ASSERT_TRUE(status.route);
  EXPECT_EQ(status.route->steps.size(), 1u);
  EXPECT_EQ(status.amount, 86500);
  EXPECT_TRUE(status.fullyApproved);
  EXPECT_EQ(status.invoiceStatus, "DRAFT");
  EXPECT_EQ(CadixFinanceApprovalStatus::fromJson(Json::parse(R"({"route": "r1"})")).route, std::nullopt);
}

TEST(CadixFinanceApprovalTest, TheAuditLabelPrefersTheInvoiceAndTheActorIsNamedOrMailed) {
  // Both an invoice and a purchase order are present, and the invoice number wins. The before
  // state is kept as raw JSON, and the absent after state is null. The user has no name, so the
  // email stands in.
  const auto event = CadixFinanceAuditEvent::fromJson(Json::parse(R"({
      "invoice": {"invoiceNumber": "INV-7"}, "purchaseOrder": {"reference": "PO-1"},
      "before": {"status": "DRAFT"}, "actor": {"role": "MANAGER", "user": {"email": "ann@example.com"}}})"));
  EXPECT_EQ(event.entityLabel, "INV-7");
  EXPECT_EQ(event.before, Json::parse(R"({"status": "DRAFT"})"));
  EXPECT_TRUE(event.after.is_null());
  ASSERT_TRUE(event.actor && event.actor->user);
  EXPECT_EQ(event.actor->user->displayName(), "ann@example.com");
  EXPECT_EQ(CadixFinanceAuditEvent::fromJson(Json::parse(R"({"contingencyDraw": {"reason": "Rock"}})")).entityLabel,
            "Rock");
  // An invoice object without a number gives no label at all, not an empty one.
  EXPECT_EQ(CadixFinanceAuditEvent::fromJson(Json::parse(R"({"invoice": {}})")).entityLabel, std::nullopt);

  const CadixFinanceAuditActorUser ann{.firstName = "Ann"};
  EXPECT_EQ(ann.displayName(), "Ann");
  EXPECT_EQ(CadixFinanceAuditActorUser{}.displayName(), std::nullopt);
}

TEST(CadixFinanceLedgerTest, LabelsAreForExactWireValuesOnly) {
  EXPECT_EQ(labelFor("myob"), "MYOB");
  EXPECT_EQ(labelFor("xero"), "Xero");
  EXPECT_EQ(labelFor("qbo"), "qbo");
  // This comes back unchanged because unknown values are echoed, not because case is ignored: "
  // xero" keeps its space for the same reason.
  EXPECT_EQ(labelFor("MYOB"), "MYOB");
  EXPECT_EQ(labelFor(" xero"), " xero");
}

TEST(CadixFinanceLedgerTest, AConnectionIsConnectedInAnyCaseAndRefusesScopesThatAreNoList) {
  // An empty scope is dropped and the number 3 becomes the text "3". The email is taken from the
  // nested owner object.
  const auto connection = CadixFinanceLedgerConnection::fromJson(
      Json::parse(R"({"status": "connected", "scopes": ["a", "", 3], "owner": {"email": "o@x.nz"}})"));
  EXPECT_TRUE(connection.isConnected());
  EXPECT_EQ(connection.scopes, (std::vector<std::string>{"a", "3"}));
  EXPECT_EQ(connection.ownerEmail, "o@x.nz");
  const auto bare = CadixFinanceLedgerConnection::fromJson(Json::object());
  EXPECT_EQ(bare.status, "DISCONNECTED");
  EXPECT_EQ(bare.provider, "Ledger");
  EXPECT_FALSE(bare.isConnected());
  // A missing scopes member is accepted, as the empty object above shows, but a single text in
  // place of the list throws.
  EXPECT_THROW((void)CadixFinanceLedgerConnection::fromJson(Json::parse(R"({"scopes": "a"})")),
               tessarel::JsonTypeError);
}

TEST(CadixFinanceLedgerTest, AMappingKeepsTheSettingsItDoesNotKnowThroughCopyAndEncode) {
  // Texts are trimmed, and tracking values with an empty key or an empty value are left out.
  // syncMode has no field of its own and must survive to the encoded document.
  const auto mapping = CadixFinanceLedgerFieldMapping::decode(
      R"({"defaultAccountRef": " 200 ", "syncMode": {"push": true}, "costTypeTrackingValues": {"LABOUR": " L ", "": "x", "PLANT": ""}})");
  EXPECT_EQ(mapping.defaultAccountRef, "200");
  EXPECT_EQ(mapping.costTypeTrackingValues, (CadixFinanceLedgerFieldMapping::TrackingValues{{"LABOUR", "L"}}));
  EXPECT_TRUE(mapping.isConfigured());

  // The arguments run cost type name, tracking values, account, tax, project name, project value.
  // Several are neighbouring texts, so swapping two would still compile and save a wrong mapping.
  // The tracking values replace the old ones: LABOUR is gone and just MATERIALS remains.
  const auto changed = mapping.copyWith("Cost type", {{"MATERIALS", "M"}}, "310", "GST", "Project", "prj-3001");
  const Json written = Json::parse(changed.encode());
  // Compared as parsed JSON, so neither spacing nor the order of members matters.
  EXPECT_EQ(written, Json::parse(R"({"defaultAccountRef": "310", "syncMode": {"push": true},
      "costTypeTrackingValues": {"MATERIALS": "M"}, "defaultTaxRef": "GST", "projectTrackingName": "Project",
      "projectTrackingValue": "prj-3001", "costTypeTrackingName": "Cost type"})"));
}

TEST(CadixFinanceLedgerTest, SettingsThatAreNoJsonObjectGiveTheEmptyUnconfiguredMapping) {
  // Text that is blank, broken or not an object must not throw; each gives an empty object to
  // which later settings can be added.
  for (const char* text : {"", "   ", "[1, 2]", "not json", "\"text\"", "{\"a\":"}) {
    const auto mapping = CadixFinanceLedgerFieldMapping::decode(text);
    EXPECT_FALSE(mapping.isConfigured()) << text;
    EXPECT_EQ(mapping.rawSettings, Json::object()) << text;
  }
  // The six known members are written even when empty, so an encoded mapping has the same shape
  // whether or not it is configured.
  EXPECT_EQ(Json::parse(CadixFinanceLedgerFieldMapping{}.encode()),
            Json::parse(R"({"defaultAccountRef": "", "defaultTaxRef": "", "projectTrackingName": "",
                "projectTrackingValue": "", "costTypeTrackingName": "", "costTypeTrackingValues": {}})"));
  const auto objectSettings =
      CadixFinanceLedgerConnection::fromJson(Json::parse(R"({"settings": {"defaultAccountRef": "200"}})"));
  EXPECT_EQ(objectSettings.settings.defaultAccountRef, "200") << "an object is the document itself, kept for saving";
  // Settings may also arrive as JSON held in a text, which has to be decoded a second time.
  const auto textSettings =
      CadixFinanceLedgerConnection::fromJson(Json::parse(R"({"settings": "{\"defaultTaxRef\": \"GST\"}"})"));
  EXPECT_EQ(textSettings.settings.defaultTaxRef, "GST");
}

TEST(CadixFinanceLedgerTest, ACompanyRowReadsItsConnectionProjectAndHealthFromOneObject) {
  // The connection's members and the project id lie side by side in one flat object, and just the
  // health is nested. Its push count is accepted as text.
  const auto row = CadixFinanceCompanyLedgerConnection::fromJson(Json::parse(
      R"({"id": "lc-1", "provider": "xero", "projectId": "prj-1", "syncHealth": {"pushCount": "4", "lastSyncedAt": "2025-03-01T00:00:00Z"}})"));
  EXPECT_EQ(row.connection.id, "lc-1");
  EXPECT_EQ(row.projectId, "prj-1");
  EXPECT_EQ(row.syncHealth.pushCount, 4);
  EXPECT_EQ(row.syncHealth.lastSyncedAt, tessarel::DateTime::utc(2025, 3, 1));
  // Health that is no object reads as a push count of 0 and does not fail the row.
  EXPECT_EQ(CadixFinanceCompanyLedgerConnection::fromJson(Json::parse(R"({"syncHealth": 3})")).syncHealth.pushCount, 0);
}

}  // namespace
}  // namespace cadix::finance_approval_test
