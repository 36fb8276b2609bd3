/*
 * Turns JSON into the approval and audit records and answers the approval view's questions about a
 * step: whether its band holds an amount and whether a user may decide it. Each fromJson hands its
 * record's field list to financeRecordOf, and nested records go through the fromJson of the inner
 * type, so a status reads its route and the route its steps. Role, status and mode stay as text
 * and are folded for case only where they are compared. An audit event also gets a label from a
 * nested entity, which its field list does not cover.
 */
#include "hub/models/cadix_finance_approval.h"

#include <algorithm>

#include "hub/models/cadix_finance_fields.h"
#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::field;
using tessarel::findValue;
using tessarel::Json;
using tessarel::recordFields;

// Both the fallback for a missing or blank role and the value that isDecidableBy takes as open to
// everyone. The view spans a whole literal, so data() ends in a null character, which the const
// char* fallback of the text rule needs.
constexpr std::string_view kAnyApprover = "Approver";

using ApprovalStep = CadixFinanceApprovalStep;
// An absent or null threshold stays none, which covers() treats as an open side and not as zero.
// The approver is read as a graph edge: {"id": "ra1"} gives the id "ra1", while a bare text gives
// the empty id, and the step then goes by its role.
constexpr auto kFinanceApprovalStepFields =
    recordFields(field("id", &ApprovalStep::id, financeTextField),
                 field("approverRole", &ApprovalStep::approverRole, financeTextField.orElse(kAnyApprover.data())),
                 field("approver", &ApprovalStep::approverId, financeEdgeIdField),
                 field("status", &ApprovalStep::status, financeTextField.orElse("PENDING")),
                 field("thresholdMin", &ApprovalStep::thresholdMin, financeIntField),
                 field("thresholdMax", &ApprovalStep::thresholdMax, financeIntField),
                 field("mode", &ApprovalStep::mode, financeTextField.orElse("any")),
                 field("decidedAt", &ApprovalStep::decidedAt, financeDateField),
                 field("decisionNote", &ApprovalStep::decisionNote, financeTextField));

using ApprovalRoute = CadixFinanceApprovalRoute;
// Elements of "steps" that are no objects are skipped, so the list can be shorter than the array
// sent.
constexpr auto kFinanceApprovalRouteFields =
    recordFields(field("id", &ApprovalRoute::id, financeTextField),
                 field("name", &ApprovalRoute::name, financeTextField.orElse("Route")),
                 field("entityType", &ApprovalRoute::entityType, financeTextField),
                 field("steps", &ApprovalRoute::steps, financeObjectsUnderField<CadixFinanceApprovalStep>));

using ApprovalStatus = CadixFinanceApprovalStatus;
// The amount goes through the same integer rule as the thresholds, so the two compare directly; a
// real such as 1250.5 is rounded to 1251.
constexpr auto kFinanceApprovalStatusFields =
    recordFields(field("route", &ApprovalStatus::route, financeRecordField<CadixFinanceApprovalRoute>),
                 field("invoiceId", &ApprovalStatus::invoiceId, financeTextField),
                 field("invoiceStatus", &ApprovalStatus::invoiceStatus, financeTextField.orElse("DRAFT")),
                 field("amount", &ApprovalStatus::amount, financeIntField),
                 field("currentStepId", &ApprovalStatus::currentStepId, financeTextField),
                 field("fullyApproved", &ApprovalStatus::fullyApproved, financeBoolField),
                 field("posted", &ApprovalStatus::posted, financeBoolField),
                 field("ownerId", &ApprovalStatus::ownerId, financeTextField));

using AuditActorUser = CadixFinanceAuditActorUser;
constexpr auto kFinanceAuditActorUserFields =
    recordFields(field("firstName", &AuditActorUser::firstName, financeTextField),
                 field("lastName", &AuditActorUser::lastName, financeTextField),
                 field("email", &AuditActorUser::email, financeTextField));

using AuditActor = CadixFinanceAuditActor;
constexpr auto kFinanceAuditActorFields =
    recordFields(field("role", &AuditActor::role, financeTextField),
                 field("user", &AuditActor::user, financeRecordField<CadixFinanceAuditActorUser>));

// A JSON value kept as received; none reads as null.
Json keptValue(const Json* value) { return value ? *value : Json(); }

using AuditEvent = CadixFinanceAuditEvent;
// The values before and after go through keptValue, so any JSON kind is copied whole, with no
// trimming or conversion. The entity label is not in this list because fromJson derives it.
constexpr auto kFinanceAuditEventFields =
    recordFields(field("id", &AuditEvent::id, financeTextField), field("action", &AuditEvent::action, financeTextField),
                 field("entityId", &AuditEvent::entityId, financeTextField),
                 field("entityType", &AuditEvent::entityType, financeTextField),
                 field("createdAt", &AuditEvent::createdAt, financeDateField),
                 field("before", &AuditEvent::before, FinanceValueRule<Json, &keptValue>{}),
                 field("after", &AuditEvent::after, FinanceValueRule<Json, &keptValue>{}),
                 field("actor", &AuditEvent::actor, financeRecordField<CadixFinanceAuditActor>));

}  // namespace

CadixFinanceApprovalMode cadixFinanceApprovalModeFromJson(std::string_view text) {
  return tessarel::lowerText(tessarel::trimText(text)) == "all" ? CadixFinanceApprovalMode::all
                                                                : CadixFinanceApprovalMode::any;
}

// cadixFinanceApprovalModeFromJson reads either text back to the same mode, so the two functions
// must change together.
std::string_view wireValue(CadixFinanceApprovalMode mode) {
  return mode == CadixFinanceApprovalMode::all ? "all" : "any";
}

std::string_view label(CadixFinanceApprovalMode mode) {
  return mode == CadixFinanceApprovalMode::all ? "All approvers" : "Any approver";
}

std::string toString(CadixFinanceApprovalMode mode) {
  return "CadixFinanceApprovalMode." + std::string(wireValue(mode));
}

CadixFinanceApprovalStep CadixFinanceApprovalStep::fromJson(const Json& json) {
  return financeRecordOf<kFinanceApprovalStepFields, CadixFinanceApprovalStep>(json);
}

// With a minimum of 10000 and no maximum, 10000 and 500000 are covered and 9999 is not. Without
// thresholds every amount is covered; a minimum above the maximum covers none.
bool CadixFinanceApprovalStep::covers(std::int64_t amount) const {
  return (!thresholdMin || amount >= *thresholdMin) && (!thresholdMax || amount <= *thresholdMax);
}

// Only case is folded here: fromJson has already trimmed the status and read a blank one as
// PENDING.
bool CadixFinanceApprovalStep::isPending() const { return tessarel::upperText(status) == "PENDING"; }

std::string_view CadixFinanceApprovalStep::modeLabel() const { return label(cadixFinanceApprovalModeFromJson(mode)); }

// A named approver settles the answer alone; the role counts only when there is none. With
// approver "ra7" and role "Approver", a user holding only "ra2" gets false, though the role by
// itself would admit anyone. Neither status nor amount is looked at, so a decided step can still
// give true.
bool CadixFinanceApprovalStep::isDecidableBy(const std::set<std::string>& roleNames,
                                             const std::set<std::string>& roleAssignmentIds) const {
  const std::string approver = financeTrimmed(approverId);
  // Ids are matched in their exact case, unlike role names.
  if (!approver.empty()) return roleAssignmentIds.contains(approver);
  const std::string role = financeTrimmed(approverRole);
  // This comparison is exact too: "APPROVER" is matched below as an ordinary role name.
  if (role.empty() || role == kAnyApprover) return true;
  const std::string wanted = tessarel::upperText(role);
  // Each name is trimmed and folded like the wanted role, so the set may hold any case; an empty
  // set matches no role.
  return std::ranges::any_of(roleNames, [&wanted](const std::string& name) {
    return tessarel::upperText(tessarel::trimText(name)) == wanted;
  });
}

// Asks isDecidableBy first, so the sentence and the permission cannot disagree. Once that has said
// no and no approver is named, the role is neither empty nor "Approver", so the last sentence
// always has a role to name.
std::optional<std::string> CadixFinanceApprovalStep::undecidableReason(
    const std::set<std::string>& roleNames, const std::set<std::string>& roleAssignmentIds) const {
  if (isDecidableBy(roleNames, roleAssignmentIds)) return std::nullopt;
  if (!financeTrimmed(approverId).empty()) return "This step names another approver.";
  return "This step is for " + tessarel::wireValueWords(financeTrimmed(approverRole)) + ".";
}

CadixFinanceApprovalRoute CadixFinanceApprovalRoute::fromJson(const Json& json) {
  return financeRecordOf<kFinanceApprovalRouteFields, CadixFinanceApprovalRoute>(json);
}

// Tests each band by itself, not the span from the lowest to the highest: bands 0 to 1000 and 5000
// to 9000 leave 3000 uncovered.
bool CadixFinanceApprovalRoute::coversAmount(std::int64_t amount) const {
  return std::ranges::any_of(steps, [amount](const CadixFinanceApprovalStep& step) { return step.covers(amount); });
}

// The pointer holds only while the vector lives and is not reallocated, so a temporary list must
// not be passed and the result kept. A route with an open band hides those after it.
const CadixFinanceApprovalRoute* CadixFinanceApprovalRoute::recommendedForAmount(
    const std::vector<CadixFinanceApprovalRoute>& routes, std::int64_t amount) {
  const auto found = std::ranges::find_if(
      routes, [amount](const CadixFinanceApprovalRoute& route) { return route.coversAmount(amount); });
  return found == routes.end() ? nullptr : &*found;
}

CadixFinanceApprovalStatus CadixFinanceApprovalStatus::fromJson(const Json& json) {
  return financeRecordOf<kFinanceApprovalStatusFields, CadixFinanceApprovalStatus>(json);
}

CadixFinanceAuditActorUser CadixFinanceAuditActorUser::fromJson(const Json& json) {
  return financeRecordOf<kFinanceAuditActorUserFields, CadixFinanceAuditActorUser>(json);
}

// Trimming removes the joining space when a part is missing: no first name and "Lee" give " Lee",
// then "Lee". With both missing only the space is left, which trims to nothing and leads to the
// e-mail. The trimmed view points into the joined text, hence the copy on return.
std::optional<std::string> CadixFinanceAuditActorUser::displayName() const {
  const std::string joined = firstName.value_or("") + " " + lastName.value_or("");
  const std::string_view name = tessarel::trimText(joined);
  if (!name.empty()) return std::string(name);
  return email;
}

CadixFinanceAuditActor CadixFinanceAuditActor::fromJson(const Json& json) {
  return financeRecordOf<kFinanceAuditActorFields, CadixFinanceAuditActor>(json);
}

CadixFinanceAuditEvent CadixFinanceAuditEvent::fromJson(const Json& json) {
  // Pairs of a nested object's key and the member to show, in order of preference. A blank member
  // does not end the search: an invoice with a blank number lets the purchase order's reference be
  // taken.
  constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"invoice", "invoiceNumber"},   {"purchaseOrder", "reference"}, {"variation", "title"},
      {"subcontractClaim", "status"}, {"contingencyDraw", "reason"},
  };
  std::optional<std::string> entityLabel;
  for (const auto& [key, field] : kLabels) {
    entityLabel = financeNestedField(findValue(json, key), field);
    if (entityLabel) break;
  }
  auto event = financeRecordOf<kFinanceAuditEventFields, CadixFinanceAuditEvent>(json);
  // Set after the read, because financeRecordOf builds a fresh record and knows nothing of the
  // label.
  event.entityLabel = std::move(entityLabel);
  return event;
}

}  // namespace cadix
