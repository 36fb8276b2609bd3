#include "hub/models/cadix_finance_approval.h"

#include <algorithm>

#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::findValue;
using tessarel::Json;

constexpr std::string_view kAnyApprover = "Approver";

}  // namespace

CadixFinanceApprovalMode cadixFinanceApprovalModeFromJson(std::string_view text) {
  return tessarel::lowerText(tessarel::trimText(text)) == "all" ? CadixFinanceApprovalMode::all
                                                                : CadixFinanceApprovalMode::any;
}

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
  return {.id = financeText(findValue(json, "id")),
          .approverRole = financeText(findValue(json, "approverRole"), kAnyApprover),
          .approverId = financeEdgeId(findValue(json, "approver")),
          .status = financeText(findValue(json, "status"), "PENDING"),
          .thresholdMin = financeIntOrNull(findValue(json, "thresholdMin")),
          .thresholdMax = financeIntOrNull(findValue(json, "thresholdMax")),
          .mode = financeText(findValue(json, "mode"), "any"),
          .decidedAt = financeDate(findValue(json, "decidedAt")),
          .decisionNote = financeTextOrNull(findValue(json, "decisionNote"))};
}

bool CadixFinanceApprovalStep::covers(std::int64_t amount) const {
  return (!thresholdMin || amount >= *thresholdMin) && (!thresholdMax || amount <= *thresholdMax);
}

bool CadixFinanceApprovalStep::isPending() const { return tessarel::upperText(status) == "PENDING"; }

std::string_view CadixFinanceApprovalStep::modeLabel() const { return label(cadixFinanceApprovalModeFromJson(mode)); }

bool CadixFinanceApprovalStep::isDecidableBy(const std::set<std::string>& roleNames,
                                             const std::set<std::string>& roleAssignmentIds) const {
  const std::string approver = financeTrimmed(approverId);
  if (!approver.empty()) return roleAssignmentIds.contains(approver);
  const std::string role = financeTrimmed(approverRole);
  if (role.empty() || role == kAnyApprover) return true;
  const std::string wanted = tessarel::upperText(role);
  return std::ranges::any_of(roleNames, [&wanted](const std::string& name) {
    return tessarel::upperText(tessarel::trimText(name)) == wanted;
  });
}

std::optional<std::string> CadixFinanceApprovalStep::undecidableReason(
    const std::set<std::string>& roleNames, const std::set<std::string>& roleAssignmentIds) const {
  if (isDecidableBy(roleNames, roleAssignmentIds)) return std::nullopt;
  if (!financeTrimmed(approverId).empty()) return "This step names another approver.";
  return "This step is for " + financeTrimmed(approverRole) + ".";
}

CadixFinanceApprovalRoute CadixFinanceApprovalRoute::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .name = financeText(findValue(json, "name"), "Route"),
          .entityType = financeText(findValue(json, "entityType")),
          .steps = financeObjectsUnder<CadixFinanceApprovalStep>(json, "steps")};
}

bool CadixFinanceApprovalRoute::coversAmount(std::int64_t amount) const {
  return std::ranges::any_of(steps, [amount](const CadixFinanceApprovalStep& step) { return step.covers(amount); });
}

const CadixFinanceApprovalRoute* CadixFinanceApprovalRoute::recommendedForAmount(
    const std::vector<CadixFinanceApprovalRoute>& routes, std::int64_t amount) {
  const auto found = std::ranges::find_if(
      routes, [amount](const CadixFinanceApprovalRoute& route) { return route.coversAmount(amount); });
  return found == routes.end() ? nullptr : &*found;
}

CadixFinanceApprovalStatus CadixFinanceApprovalStatus::fromJson(const Json& json) {
  const Json* route = financeObjectOrNull(findValue(json, "route"));
  return {.route = route ? std::optional(CadixFinanceApprovalRoute::fromJson(*route)) : std::nullopt,
          .invoiceId = financeText(findValue(json, "invoiceId")),
          .invoiceStatus = financeText(findValue(json, "invoiceStatus"), "DRAFT"),
          .amount = financeInt(findValue(json, "amount")),
          .currentStepId = financeText(findValue(json, "currentStepId")),
          .fullyApproved = financeBool(findValue(json, "fullyApproved")),
          .posted = financeBool(findValue(json, "posted")),
          .ownerId = financeText(findValue(json, "ownerId"))};
}

CadixFinanceAuditActorUser CadixFinanceAuditActorUser::fromJson(const Json& json) {
  return {.firstName = financeTextOrNull(findValue(json, "firstName")),
          .lastName = financeTextOrNull(findValue(json, "lastName")),
          .email = financeTextOrNull(findValue(json, "email"))};
}

std::optional<std::string> CadixFinanceAuditActorUser::displayName() const {
  const std::string joined = firstName.value_or("") + " " + lastName.value_or("");
  const std::string_view name = tessarel::trimText(joined);
  if (!name.empty()) return std::string(name);
  return email;
}

CadixFinanceAuditActor CadixFinanceAuditActor::fromJson(const Json& json) {
  const Json* user = financeObjectOrNull(findValue(json, "user"));
  return {.role = financeTextOrNull(findValue(json, "role")),
          .user = user ? std::optional(CadixFinanceAuditActorUser::fromJson(*user)) : std::nullopt};
}

CadixFinanceAuditEvent CadixFinanceAuditEvent::fromJson(const Json& json) {
  constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"invoice", "invoiceNumber"},   {"purchaseOrder", "reference"}, {"variation", "title"},
      {"subcontractClaim", "status"}, {"contingencyDraw", "reason"},
  };
  std::optional<std::string> entityLabel;
  for (const auto& [key, field] : kLabels) {
    entityLabel = financeNestedField(findValue(json, key), field);
    if (entityLabel) break;
  }
  const Json* before = findValue(json, "before");
  const Json* after = findValue(json, "after");
  const Json* actor = financeObjectOrNull(findValue(json, "actor"));
  return {.id = financeText(findValue(json, "id")),
          .action = financeText(findValue(json, "action")),
          .entityId = financeText(findValue(json, "entityId")),
          .entityType = financeText(findValue(json, "entityType")),
          .createdAt = financeDate(findValue(json, "createdAt")),
          .before = before ? *before : Json(),
          .after = after ? *after : Json(),
          .actor = actor ? std::optional(CadixFinanceAuditActor::fromJson(*actor)) : std::nullopt,
          .entityLabel = std::move(entityLabel)};
}

}  // namespace cadix
