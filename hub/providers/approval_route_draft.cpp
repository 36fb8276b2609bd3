/*
 * Checks and converts the text typed into an approval route form, and lists the roles and members
 * a step may choose from. firstRouteProblem has to pass before approvalRouteInputOf is called,
 * because the conversion parses the bounds again without reporting a bad one; both use draftBound,
 * so they agree on what a text is worth. The two project lists are computed afresh on each call
 * and share the same test for active members.
 */
#include "hub/providers/approval_route_draft.h"

#include <algorithm>
#include <set>

#include "shared/src/models/assessment.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Money;
using tessarel::trimText;

// None for a blank bound; the cents, or none again when the text is no amount (the caller tells the two apart).
std::optional<std::int64_t> draftBound(std::string_view text) {
  const std::string_view trimmed = trimText(text);
  if (trimmed.empty()) return std::nullopt;
  return Money::parseToCents(trimmed);
}

// Tells apart the two cases that draftBound reports as none: a blank text means no bound and is
// fine, while "abc" is a bad one.
bool isDraftBoundBad(std::string_view text) {
  return !trimText(text).empty() && !Money::parseToCents(trimText(text)).has_value();
}

// `text` brings its own leading space or colon: for n = 2, " names no approver." gives "Step 2
// names no approver."
std::string stepProblem(std::size_t n, std::string_view text) {
  return "Step " + std::to_string(n) + std::string(text);
}

bool isActiveMember(const tessarel::UserRole& role) { return role.status == tessarel::UserRoleStatus::active; }

}  // namespace

std::string_view label(ApprovalApproverKind kind) {
  switch (kind) {
    case ApprovalApproverKind::anyone:
      return "Any project member";
    case ApprovalApproverKind::role:
      return "Anyone with a role";
    case ApprovalApproverKind::person:
      break;
  }
  return "A named person";
}

// Both choices are dropped even when `next` is the kind already set.
void ApprovalStepDraft::setKind(ApprovalApproverKind next) {
  kind = next;
  role.reset();
  person.reset();
}

std::optional<std::string> firstRouteProblem(std::string_view name, const std::vector<ApprovalStepDraft>& drafts) {
  if (trimText(name).empty()) return "A route needs a name.";
  if (drafts.empty()) return "A route needs at least one step.";
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    const ApprovalStepDraft& draft = drafts[i];
    const std::size_t n = i + 1;
    if (draft.kind == ApprovalApproverKind::role && !draft.role)
      return stepProblem(n, " asks for a role but names none.");
    if (draft.kind == ApprovalApproverKind::person && !draft.person) return stepProblem(n, " names no approver.");
    if (isDraftBoundBad(draft.from)) return stepProblem(n, ": \u201cfrom\u201d is not an amount.");
    if (isDraftBoundBad(draft.upTo)) return stepProblem(n, ": \u201cup to\u201d is not an amount.");
    // At this point both bounds are blank or parse as amounts. A text such as "10.005" is refused
    // here, so that no amount is saved that differs from what was typed.
    if (Money::cutsDecimals(draft.from) || Money::cutsDecimals(draft.upTo)) {
      return stepProblem(n, ": a bound takes at most two decimals.");
    }
    const std::optional<std::int64_t> low = draftBound(draft.from);
    const std::optional<std::int64_t> high = draftBound(draft.upTo);
    // Compared only when both ends are given, since a blank end sets no limit. A band from 100.00
    // to 50.00 compares 5000 with 10000 cents and is refused.
    if (low && high && *high < *low) return stepProblem(n, ": the band runs backwards, so nothing falls in it.");
  }
  return std::nullopt;
}

CadixFinanceApprovalRouteInput approvalRouteInputOf(std::string_view name,
                                                    const std::vector<ApprovalStepDraft>& drafts) {
  CadixFinanceApprovalRouteInput input;
  input.name = std::string(trimText(name));
  for (const ApprovalStepDraft& draft : drafts) {
    CadixFinanceApprovalStepInput step;
    // The kind decides what is sent. A role or person left over in the draft, for example after
    // `kind` was assigned without setKind(), doesn't reach the request.
    if (draft.kind == ApprovalApproverKind::role) step.approverRole = draft.role;
    if (draft.kind == ApprovalApproverKind::person) step.approverId = draft.person;
    // A text that is no amount would become "no bound" here and widen the step, which is why the
    // drafts must have passed the check first.
    step.thresholdMin = draftBound(draft.from);
    step.thresholdMax = draftBound(draft.upTo);
    step.mode = draft.mode;
    input.steps.push_back(std::move(step));
  }
  return input;
}

std::vector<std::string> approvalProjectRoles(const tessarel::Assessment* project) {
  if (project == nullptr) return {};
  // The set does both the removal of duplicates and the ascending order.
  std::set<std::string> names;
  for (const auto& member : project->userRoles) {
    if (!member || !isActiveMember(*member) || !member->role) continue;
    // Normalized before the insert, so that " manager" and "MANAGER" end up as one entry.
    std::string name = tessarel::upperText(trimText(member->role->toJson()));
    if (!name.empty()) names.insert(std::move(name));
  }
  return {names.begin(), names.end()};
}

std::vector<ApprovalMemberChoice> approvalProjectMembers(const tessarel::Assessment* project) {
  if (project == nullptr) return {};
  std::vector<ApprovalMemberChoice> members;
  for (const auto& member : project->userRoles) {
    if (!member || !isActiveMember(*member) || !member->user) continue;
    std::string personName;
    for (const std::optional<std::string>& part : {member->user->firstName, member->user->lastName}) {
      // `trimmed` is a view into this string, so the string needs a name: the temporary from
      // value_or would be gone by the next statement.
      const std::string whole = part.value_or("");
      const std::string_view trimmed = trimText(whole);
      if (trimmed.empty()) continue;
      // The space goes in only between two parts, so a member with a blank first or last name gets
      // no stray space.
      if (!personName.empty()) personName += " ";
      personName += trimmed;
    }
    const std::string role = member->role ? tessarel::upperText(trimText(member->role->toJson())) : std::string();
    std::string text = !personName.empty() && !role.empty() ? personName + " \u00b7 " + role
                       : !personName.empty()                ? personName
                       : !role.empty()                      ? role
                                                            : std::string("Member");
    members.push_back({member->id.value_or(""), std::move(text)});
  }
  return members;
}

}  // namespace cadix
