#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/models/cadix_finance_approval.h"
#include "hub/models/cadix_finance_requests.h"

namespace tessarel {
class Assessment;
}

namespace cadix {

// Who decides a step of a route being written.
enum class ApprovalApproverKind { anyone, role, person };
// In the order the route form offers them.
inline constexpr std::array<ApprovalApproverKind, 3> kApprovalApproverKinds = {
    ApprovalApproverKind::anyone, ApprovalApproverKind::role, ApprovalApproverKind::person};
// "Any project member", "Anyone with a role", "A named person".
[[nodiscard]] std::string_view label(ApprovalApproverKind kind);

// One step of the route form as typed: the bounds stay text until the save.
struct ApprovalStepDraft {
  ApprovalApproverKind kind = ApprovalApproverKind::anyone;
  std::optional<std::string> role;
  // A member record id of the project.
  std::optional<std::string> person;
  CadixFinanceApprovalMode mode = CadixFinanceApprovalMode::any;
  std::string from;
  std::string upTo;

  // A new kind forgets the role and the person chosen for the old one.
  void setKind(ApprovalApproverKind next);
};

// The first thing that keeps the route from being saved, in this order: a blank name ("A route needs a name."), no
// steps, then per step (n from 1) a role step without a role, a person step without a person, a "From" or "Up to"
// that is not blank and no amount, and a band whose upper bound is below its lower one; none when it can be saved.
// Equal bounds make a band of one amount.
[[nodiscard]] std::optional<std::string> firstRouteProblem(std::string_view name,
                                                           const std::vector<ApprovalStepDraft>& drafts);

// What the form sends for drafts that passed firstRouteProblem: the trimmed name and per draft its role only for a
// role step, its person only for a person step, the parsed bounds (none for blank) and its mode.
[[nodiscard]] CadixFinanceApprovalRouteInput approvalRouteInputOf(std::string_view name,
                                                                  const std::vector<ApprovalStepDraft>& drafts);

// The project's roles a step may ask for: the distinct role names of its active member records, upper case, blanks
// dropped, ascending. No project gives none.
[[nodiscard]] std::vector<std::string> approvalProjectRoles(const tessarel::Assessment* project);

struct ApprovalMemberChoice {
  std::string id;
  std::string label;

  friend bool operator==(const ApprovalMemberChoice&, const ApprovalMemberChoice&) = default;
};
// The project's active member records that have a user, in project order, as "Ana Ruiz · MANAGER", the name or the
// role alone when the other is missing, and "Member" without either.
[[nodiscard]] std::vector<ApprovalMemberChoice> approvalProjectMembers(const tessarel::Assessment* project);

}  // namespace cadix
