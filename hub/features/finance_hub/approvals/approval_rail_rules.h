#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadix {

class CadixProjectMembership;
struct CadixFinanceApprovalRoute;
struct CadixFinanceApprovalStatus;
struct CadixFinanceApprovalStep;
struct CadixFinanceAuditEvent;

// What the approval rail says, decided without a window.

// The route's steps whose band holds the amount, in route order.
[[nodiscard]] std::vector<const CadixFinanceApprovalStep*> approvalApplicableSteps(
    const CadixFinanceApprovalRoute& route, std::int64_t amount);
// The route's step (covering the amount or not) whose id is the status's current step id; nullptr for none.
[[nodiscard]] const CadixFinanceApprovalStep* approvalCurrentStep(const CadixFinanceApprovalStatus& status);

// "Approve this step" while more than one applicable step is pending, else "Approve — posts $7,500.00 as actual
// cost".
[[nodiscard]] std::string approvalApproveLabel(const std::vector<const CadixFinanceApprovalStep*>& applicable,
                                               std::int64_t amount, std::string_view currency);

// Why the signed-in user may not decide `step`: the raiser line when the user raised the invoice, else the step's
// undecidable reason; none when the user may. No user skips the raiser check.
[[nodiscard]] std::optional<std::string> approvalBlockedReason(const CadixFinanceApprovalStatus& status,
                                                               const CadixFinanceApprovalStep& step,
                                                               const std::optional<std::string>& userId,
                                                               const CadixProjectMembership& membership);

// The right-hand word of a step row: its status upper case, "NEXT" for the current pending step.
[[nodiscard]] std::string approvalStepStatusText(const CadixFinanceApprovalStep& step, bool current);

// "Invoices over $5,000" chip: "POSTED", else "FULLY APPROVED", else "PENDING".
[[nodiscard]] std::string approvalRouteChipText(const CadixFinanceApprovalStatus& status);

// "approve · Ana Ruiz · 2026-03-05 14:30": the action, the actor's display name ("someone" without one) and the
// creation time in local time to the minute, when there is one.
[[nodiscard]] std::string approvalTrailLine(const CadixFinanceAuditEvent& event);

}  // namespace cadix
