/*
 * Turns approval models into the words and choices the rail shows. The functions keep no state and
 * only read their arguments. The step pointers they return point into the route or status passed
 * in, so the caller must keep that object alive and unchanged while using them.
 */
#include "hub/features/finance_hub/approvals/approval_rail_rules.h"

#include <algorithm>
#include <cstdio>

#include "hub/models/cadix_finance_approval.h"
#include "hub/models/cadix_project_membership.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace cadix {
namespace {

std::optional<std::string> railCurrency(std::string_view currency) {
  if (currency.empty()) return std::nullopt;
  return std::string(currency);
}

// "2026-03-05 14:30" in local time.
std::string trailMinute(const tessarel::DateTime& time) {
  // A time without local fields gives an empty string, which approvalTrailLine treats like a
  // missing time and leaves out with its separator.
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(time);
  if (!fields) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", fields->year, fields->month, fields->day, fields->hour,
                fields->minute);
  return text;
}

}  // namespace

std::vector<const CadixFinanceApprovalStep*> approvalApplicableSteps(const CadixFinanceApprovalRoute& route,
                                                                     std::int64_t amount) {
  std::vector<const CadixFinanceApprovalStep*> applicable;
  for (const CadixFinanceApprovalStep& step : route.steps) {
    if (step.covers(amount)) applicable.push_back(&step);
  }
  return applicable;
}

// No route, an empty id and an id that matches no step all give nullptr.
const CadixFinanceApprovalStep* approvalCurrentStep(const CadixFinanceApprovalStatus& status) {
  if (!status.route || status.currentStepId.empty()) return nullptr;
  for (const CadixFinanceApprovalStep& step : status.route->steps) {
    if (step.id == status.currentStepId) return &step;
  }
  return nullptr;
}

std::string approvalApproveLabel(const std::vector<const CadixFinanceApprovalStep*>& applicable, std::int64_t amount,
                                 std::string_view currency) {
  // Two pending steps mean that another approval must follow, so the label promises no posting.
  // With one or none pending it names the amount: 750000 cents reads as 7,500.00.
  const auto pending = std::ranges::count_if(applicable, [](const auto* step) { return step->isPending(); });
  if (pending > 1) return "Approve this step";
  return "Approve \u2014 posts " + tessarel::Money::format(amount, railCurrency(currency)) + " as actual cost";
}

std::optional<std::string> approvalBlockedReason(const CadixFinanceApprovalStatus& status,
                                                 const CadixFinanceApprovalStep& step,
                                                 const std::optional<std::string>& userId,
                                                 const CadixProjectMembership& membership) {
  // Tested before the step's own rule, so the raiser gets this line even when their role could
  // decide the step. An empty owner id matches nobody.
  if (userId && !status.ownerId.empty() && status.ownerId == *userId) {
    return "You raised this invoice, so someone else has to approve it.";
  }
  return step.undecidableReason(membership.roleNames(), membership.roleIds());
}

std::string approvalStepStatusText(const CadixFinanceApprovalStep& step, bool current) {
  const std::string status = tessarel::upperText(step.status);
  // Compared in upper case, so "pending" counts too. A current step with another status keeps its
  // own word.
  if (current && status == "PENDING") return "NEXT";
  return tessarel::upperText(tessarel::wireValueWords(step.status));
}

std::string approvalRouteChipText(const CadixFinanceApprovalStatus& status) {
  // Posted goes first, so an invoice that is both posted and fully approved reads "POSTED".
  if (status.posted) return "POSTED";
  if (status.fullyApproved) return "FULLY APPROVED";
  return "PENDING";
}

std::string approvalTrailLine(const CadixFinanceAuditEvent& event) {
  std::optional<std::string> name;
  if (event.actor && event.actor->user) name = event.actor->user->displayName();
  std::string line =
      tessarel::wireValueWords(event.action) + " \u00b7 " + (name && !name->empty() ? *name : std::string("someone"));
  if (event.createdAt) {
    const std::string minute = trailMinute(*event.createdAt);
    if (!minute.empty()) line += " \u00b7 " + minute;
  }
  return line;
}

}  // namespace cadix
