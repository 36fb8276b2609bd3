#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// The approval records around a project's money: routes with their amount bands and approvers, an invoice's place
// in its route, and the finance audit trail, with the rules the approval view applies. Read leniently
// (cadix_finance_json.h) except where a comment says that a field fails the read. Amounts are integer cents.

enum class CadixFinanceApprovalMode { any, all };
// In the order the route form offers them.
inline constexpr std::array<CadixFinanceApprovalMode, 2> kCadixFinanceApprovalModes = {CadixFinanceApprovalMode::any,
                                                                                       CadixFinanceApprovalMode::all};

// The text trimmed, compared with "any" and "all" without regard to case (a step that needs every approver must
// never read as the laxer rule); anything else is `any`.
[[nodiscard]] CadixFinanceApprovalMode cadixFinanceApprovalModeFromJson(std::string_view text);
[[nodiscard]] std::string_view wireValue(CadixFinanceApprovalMode mode);
// "Any approver", "All approvers".
[[nodiscard]] std::string_view label(CadixFinanceApprovalMode mode);
// "CadixFinanceApprovalMode.all".
[[nodiscard]] std::string toString(CadixFinanceApprovalMode mode);

struct CadixFinanceApprovalStep {
  std::string id;
  // "Approver" stands for anyone on the project.
  std::string approverRole = "Approver";
  // The named approver's project role-assignment id; empty when the step names a role instead.
  std::string approverId;
  std::string status = "PENDING";
  // None leaves the band open on that side; both bounds are inclusive.
  std::optional<std::int64_t> thresholdMin;
  std::optional<std::int64_t> thresholdMax;
  // Kept as sent; read as a mode only for its label.
  std::string mode = "any";
  std::optional<tessarel::DateTime> decidedAt;
  std::optional<std::string> decisionNote;

  [[nodiscard]] static CadixFinanceApprovalStep fromJson(const tessarel::Json& json);
  [[nodiscard]] bool covers(std::int64_t amount) const;
  [[nodiscard]] bool isPending() const;
  [[nodiscard]] std::string_view modeLabel() const;
  // Whether the signed-in user, with these upper-case role names and role-assignment ids on the project, may
  // decide the step.
  [[nodiscard]] bool isDecidableBy(const std::set<std::string>& roleNames,
                                   const std::set<std::string>& roleAssignmentIds) const;
  // None when decidable; else the sentence the approval view shows in place of the approve action.
  [[nodiscard]] std::optional<std::string> undecidableReason(const std::set<std::string>& roleNames,
                                                             const std::set<std::string>& roleAssignmentIds) const;
};

struct CadixFinanceApprovalRoute {
  std::string id;
  std::string name = "Route";
  // Routes are created with "Invoice".
  std::string entityType;
  // "steps" must be an array or absent: another kind fails the read.
  std::vector<CadixFinanceApprovalStep> steps;

  [[nodiscard]] static CadixFinanceApprovalRoute fromJson(const tessarel::Json& json);
  // Some step's band holds the amount; a route without steps covers nothing.
  [[nodiscard]] bool coversAmount(std::int64_t amount) const;
  // The first route in list order that covers the amount, or nullptr; it points into `routes`.
  [[nodiscard]] static const CadixFinanceApprovalRoute* recommendedForAmount(
      const std::vector<CadixFinanceApprovalRoute>& routes, std::int64_t amount);
};

struct CadixFinanceApprovalStatus {
  std::optional<CadixFinanceApprovalRoute> route;
  std::string invoiceId;
  std::string invoiceStatus = "DRAFT";
  std::int64_t amount = 0;
  // Empty when no step is waiting.
  std::string currentStepId;
  bool fullyApproved = false;
  bool posted = false;
  std::string ownerId;

  [[nodiscard]] static CadixFinanceApprovalStatus fromJson(const tessarel::Json& json);
};

struct CadixFinanceAuditActorUser {
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> email;

  [[nodiscard]] static CadixFinanceAuditActorUser fromJson(const tessarel::Json& json);
  // First and last name joined and trimmed; when empty, the e-mail (which may be none).
  [[nodiscard]] std::optional<std::string> displayName() const;
};

struct CadixFinanceAuditActor {
  std::optional<std::string> role;
  std::optional<CadixFinanceAuditActorUser> user;

  [[nodiscard]] static CadixFinanceAuditActor fromJson(const tessarel::Json& json);
};

struct CadixFinanceAuditEvent {
  std::string id;
  std::string action;
  std::string entityId;
  std::string entityType;
  std::optional<tessarel::DateTime> createdAt;
  // As sent, null when absent.
  tessarel::Json before;
  tessarel::Json after;
  std::optional<CadixFinanceAuditActor> actor;
  // The invoice's number, else the purchase order's reference, the variation's title, the subcontract claim's
  // status or the contingency draw's reason.
  std::optional<std::string> entityLabel;

  [[nodiscard]] static CadixFinanceAuditEvent fromJson(const tessarel::Json& json);
};

}  // namespace cadix
