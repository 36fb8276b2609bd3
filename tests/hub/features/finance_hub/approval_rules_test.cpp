/*
 * Checks the rules behind approval routes, from editing to deciding. Step drafts are validated by
 * firstRouteProblem and turned into a request by approvalRouteInputOf, while stored steps,
 * statuses and audit events are parsed from JSON and turned into summaries, labels and block
 * reasons. Typed bounds are texts in whole currency units, whereas the parsed and sent thresholds
 * are integer cents. The last test changes the process time zone and puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/features/finance_hub/approvals/approval_rail_rules.h"
#include "hub/features/finance_hub/approvals/approval_step_summary.h"
#include "hub/models/cadix_finance_approval.h"
#include "hub/models/cadix_project_membership.h"
#include "hub/providers/approval_route_draft.h"
#include "shared/src/models/assessment.h"

namespace cadix::approval_rules_test {
namespace {

using tessarel::Json;

CadixFinanceApprovalStep stepOf(const char* text) { return CadixFinanceApprovalStep::fromJson(Json::parse(text)); }

TEST(ApprovalStepSummaryTest, SaysWhoDecidesTheBandAndTheMode) {
  // A summary has three parts: who decides, the amount band, the mode. The rows leave keys out to
  // reach the defaults. A thresholdMin of 0 beside an upper bound is still a bound and prints as
  // $0.00, and a named approver takes precedence over the role. The exact spelling "Approver"
  // means any project member, while "approver" is treated as a real role.
  const struct {
    const char* label;
    const char* step;
    const char* summary;
  } cases[] = {
      {"the default role, no bounds", R"({"approverRole": "Approver"})",
       "any project member \u00b7 any amount \u00b7 Any approver"},
      {"a blank role", R"({"approverRole": "  "})", "any project member \u00b7 any amount \u00b7 Any approver"},
      {"a named approver with both bounds",
       R"({"approver": {"id": "pm-1"}, "approverRole": "MANAGER", "thresholdMin": 0,
        "thresholdMax": 500000})",
       "a named approver \u00b7 $0.00\u2013$5,000.00 \u00b7 Any approver"},
      {"a lower bound alone", R"({"approverRole": "MANAGER", "thresholdMin": 500001})",
       "Manager \u00b7 from $5,000.01 \u00b7 Any approver"},
      {"an upper bound alone", R"({"thresholdMax": 500000})",
       "any project member \u00b7 up to $5,000.00 \u00b7 Any approver"},
      {"every approver", R"({"approverRole": "Owner", "mode": "all"})", "Owner \u00b7 any amount \u00b7 All approvers"},
      {"a role in lower case is a role", R"({"approverRole": "approver"})",
       "Approver \u00b7 any amount \u00b7 Any approver"},
      {"a wire role reads in words", R"({"approverRole": "SITE_MANAGER"})",
       "Site manager \u00b7 any amount \u00b7 Any approver"},
      {"a role a person named stays as named", R"({"approverRole": "Site Lead"})",
       "Site Lead \u00b7 any amount \u00b7 Any approver"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(approvalStepSummary(stepOf(c.step)), c.summary);
  }
}

// Builds a draft whose chosen value lands in the field that its kind uses. For an anyone step the
// value is dropped, and leaving it out gives a role or person step that names nobody, which the
// validation rows rely on.
ApprovalStepDraft draftOf(ApprovalApproverKind kind, std::string from = {}, std::string upTo = {},
                          std::optional<std::string> chosen = std::nullopt) {
  ApprovalStepDraft draft;
  draft.kind = kind;
  if (kind == ApprovalApproverKind::role) draft.role = chosen;
  if (kind == ApprovalApproverKind::person) draft.person = chosen;
  draft.from = std::move(from);
  draft.upTo = std::move(upTo);
  return draft;
}

// Validation stops at the first problem, so several rows hold more than one: the blank name also
// has a role step without a role, and "abc" comes with "zzz", yet just the earlier problem is
// reported. Step numbers in the messages count from 1.
TEST(ApprovalRouteDraftTest, RefusesTheFirstProblemInTheFormsOrder) {
  using Kind = ApprovalApproverKind;
  const struct {
    const char* label;
    const char* name;
    std::vector<ApprovalStepDraft> drafts;
    const char* problem;
  } cases[] = {
      {"a blank name comes before everything", "  ", {draftOf(Kind::role)}, "A route needs a name."},
      {"no steps", "Subbies", {}, "A route needs at least one step."},
      {"a role step without a role",
       "Subbies",
       {draftOf(Kind::anyone), draftOf(Kind::role)},
       "Step 2 asks for a role but names none."},
      {"a person step without a person", "Subbies", {draftOf(Kind::person)}, "Step 1 names no approver."},
      {"letters in from",
       "Subbies",
       {draftOf(Kind::anyone, "abc", "zzz")},
       "Step 1: \u201cfrom\u201d is not an amount."},
      {"letters in up to",
       "Subbies",
       {draftOf(Kind::anyone, "10", "ten")},
       "Step 1: \u201cup to\u201d is not an amount."},
      {"a bound past the cent",
       "Subbies",
       {draftOf(Kind::anyone, "10.005", "")},
       "Step 1: a bound takes at most two decimals."},
      {"a band that runs backwards",
       "Subbies",
       {draftOf(Kind::anyone, "500", "100")},
       "Step 1: the band runs backwards, so nothing falls in it."},
      {"a later step's problem after a good one",
       "Subbies",
       {draftOf(Kind::role, "", "", "MANAGER"), draftOf(Kind::person, "1", "2")},
       "Step 2 names no approver."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The expected text is wrapped in an optional because a route without problems gives nullopt.
    EXPECT_EQ(firstRouteProblem(c.name, c.drafts), std::optional<std::string>(c.problem));
  }
}

// A blank bound, even one made of spaces, leaves that side open. Equal bounds are allowed since
// both ends belong to the band, so "1,000" to "1,000" still catches exactly $1,000.00. Thousands
// separators and a leading dollar sign are accepted.
TEST(ApprovalRouteDraftTest, AcceptsOpenBandsAndABandOfOneAmount) {
  using Kind = ApprovalApproverKind;
  const struct {
    const char* label;
    ApprovalStepDraft draft;
  } cases[] = {
      {"both bounds blank", draftOf(Kind::anyone, " ", "")},
      {"the same amount in both bounds", draftOf(Kind::anyone, "1,000", "1,000")},
      {"from alone", draftOf(Kind::person, "$5,000.01", "", "pm-1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The padded route name passes, as spaces around a name do not make it blank.
    EXPECT_EQ(firstRouteProblem(" Subbies ", {c.draft}), std::nullopt);
  }
}

TEST(ApprovalRouteDraftTest, SendsOnlyWhatEachKindOfStepNames) {
  using Kind = ApprovalApproverKind;
  ApprovalStepDraft anyone = draftOf(Kind::anyone);
  anyone.role = "MANAGER";  // left over: an anyone step sends neither
  // "1,000" becomes 100000 cents, and "2.5" in the person step below becomes 250.
  ApprovalStepDraft role = draftOf(Kind::role, "1,000", "1,000", "MANAGER");
  role.mode = CadixFinanceApprovalMode::all;
  const ApprovalStepDraft person = draftOf(Kind::person, "", "2.5", "pm-1");
  // The name is trimmed on the way out, and the entity type is filled in although no draft carries
  // it.
  const CadixFinanceApprovalRouteInput input = approvalRouteInputOf("  Subbies ", {anyone, role, person});
  // Comparing the whole JSON also catches keys that should be absent: blank bounds send no
  // threshold, and the leftover role of the anyone step must not appear.
  EXPECT_EQ(input.toJson(), Json::parse(R"({"name": "Subbies", "entityType": "Invoice", "steps": [
      {"mode": "any"},
      {"approverRole": "MANAGER", "thresholdMin": 100000, "thresholdMax": 100000, "mode": "all"},
      {"approverId": "pm-1", "thresholdMax": 250, "mode": "any"}]})"));
}

// setKind clears earlier choices, so a person picked before a detour through role does not come
// back when the kind returns to person.
TEST(ApprovalRouteDraftTest, ChangingTheKindForgetsTheChosenRoleAndPerson) {
  ApprovalStepDraft draft = draftOf(ApprovalApproverKind::person, "", "", "pm-1");
  draft.setKind(ApprovalApproverKind::role);
  EXPECT_EQ(draft.person, std::nullopt);
  // A role is set by hand so that the next switch has something to forget.
  draft.role = "OWNER";
  draft.setKind(ApprovalApproverKind::person);
  EXPECT_EQ(draft.role, std::nullopt);
  EXPECT_EQ(draft.person, std::nullopt);
}

tessarel::Assessment projectOf(const char* text) { return tessarel::Assessment::fromJson(Json::parse(text)); }

// The rows differ in one respect at a time: r1 has a padded first name, r2 a user without a name,
// r3 is not active, r4 repeats a role and has just a last name, r5 has no user.
TEST(ApprovalRouteDraftTest, OffersTheProjectsActiveRolesAndNamedMembers) {
  const tessarel::Assessment project = projectOf(R"({"id": "p1", "userRoles": [
      {"id": "r1", "role": "MANAGER", "status": "ACTIVE", "user": {"id": "u1", "firstName": " Ana ", "lastName": "Ruiz"}},
      {"id": "r2", "role": "OWNER", "status": "ACTIVE", "user": {"id": "u2"}},
      {"id": "r3", "role": "ADMIN", "status": "PENDING", "user": {"id": "u3", "firstName": "Pending"}},
      {"id": "r4", "role": "MANAGER", "status": "ACTIVE", "user": {"id": "u4", "lastName": "Tane"}},
      {"id": "r5", "role": "USER", "status": "ACTIVE"}]})");
  // MANAGER is listed once though two rows hold it. USER counts even though its row has no user,
  // and ADMIN is left out because its row is pending.
  EXPECT_EQ(approvalProjectRoles(&project), (std::vector<std::string>{"MANAGER", "OWNER", "USER"}));
  // A choice carries the id of the role row, such as r1, and not the user id u1. A member without
  // a name is labelled by role alone, and r5 is skipped because there is no user to pick.
  EXPECT_EQ(approvalProjectMembers(&project),
            (std::vector<ApprovalMemberChoice>{
                {"r1", "Ana Ruiz \u00b7 MANAGER"}, {"r2", "OWNER"}, {"r4", "Tane \u00b7 MANAGER"}}));
  // A null project, for which there is nothing to offer, gives empty lists instead of failing.
  EXPECT_TRUE(approvalProjectRoles(nullptr).empty());
  EXPECT_TRUE(approvalProjectMembers(nullptr).empty());
}

CadixFinanceApprovalStatus statusOf(const char* text) {
  return CadixFinanceApprovalStatus::fromJson(Json::parse(text));
}

// A USD invoice of $7,500.00 on a ladder whose first step stops at $5,000.00 and whose second asks a MANAGER.
constexpr const char* kLadder = R"({"amount": 750000, "currentStepId": "s2", "ownerId": "u-raiser", "route": {
    "id": "r1", "name": "Subbies", "steps": [
      {"id": "s1", "thresholdMax": 500000, "approverRole": "Approver"},
      {"id": "s2", "thresholdMin": 500001, "approverRole": "MANAGER"}]}})";

TEST(ApprovalRailRulesTest, TheCurrentStepSaysWhoMayDecideIt) {
  const CadixFinanceApprovalStatus status = statusOf(kLadder);
  const CadixFinanceApprovalStep* current = approvalCurrentStep(status);
  // Stops the test here if no step matches currentStepId, since the pointer is dereferenced below.
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->id, "s2");
  const CadixProjectMembership user({"pm-user"}, {"USER"});
  const CadixProjectMembership manager({"pm-manager"}, {"MANAGER"});
  // The membership is held by reference, so user and manager have to be declared before the table
  // and outlive it. A reason of nullopt means the person may decide.
  const struct {
    const char* label;
    std::optional<std::string> userId;
    const CadixProjectMembership& membership;
    std::optional<std::string> reason;
  } cases[] = {
      {"a USER member", "u-user", user, "This step is for Manager."},
      {"the raiser, even as a MANAGER", "u-raiser", manager,
       "You raised this invoice, so someone else has to approve it."},
      {"a MANAGER", "u-manager", manager, std::nullopt},
      {"nobody signed in: only the role counts", std::nullopt, manager, std::nullopt},
  };
  // The raiser row shows that holding the required role does not lift the block on one's own
  // invoice: its user id equals the ownerId of the ladder. Without a user id that comparison
  // cannot match, so the role alone settles it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(approvalBlockedReason(status, *current, c.userId, c.membership), c.reason);
  }
}

TEST(ApprovalRailRulesTest, TheApproveLabelNamesTheAmountUnlessSeveralStepsWait) {
  const CadixFinanceApprovalStatus one = statusOf(kLadder);
  const auto applicable = approvalApplicableSteps(*one.route, one.amount);
  // The amount 750000 is above the first step's upper bound of 500000 and above the second's lower
  // bound of 500001, which leaves s2 alone.
  ASSERT_EQ(applicable.size(), 1u);
  EXPECT_EQ(applicable.front()->id, "s2");
  EXPECT_EQ(approvalApproveLabel(applicable, one.amount, "USD"), "Approve \u2014 posts $7,500.00 as actual cost");
  // At 500000 both a, which starts there, and b, which ends there, apply. With two steps waiting,
  // approving one does not yet post the cost, so the label names no amount.
  const CadixFinanceApprovalStatus two = statusOf(R"({"amount": 500000, "currentStepId": "a", "route": {"steps": [
      {"id": "a", "thresholdMin": 500000}, {"id": "b", "thresholdMax": 500000}, {"id": "c", "status": "approved"}]}})");
  EXPECT_EQ(approvalApproveLabel(approvalApplicableSteps(*two.route, two.amount), two.amount, ""), "Approve this step")
      << "both ends of a band are inside it";
  // With no applicable step the label still names the amount, and an empty currency code gives a
  // plain dollar sign.
  EXPECT_EQ(approvalApproveLabel({}, 1234, ""), "Approve \u2014 posts $12.34 as actual cost");
}

TEST(ApprovalRailRulesTest, StepWordsAndTheRouteChip) {
  // The second argument tells whether the step is the current one. It turns a pending step into
  // NEXT but leaves other states alone, so a queried current step still reads QUERIED.
  EXPECT_EQ(approvalStepStatusText(stepOf(R"({"status": "pending"})"), true), "NEXT");
  EXPECT_EQ(approvalStepStatusText(stepOf(R"({"status": "pending"})"), false), "PENDING");
  EXPECT_EQ(approvalStepStatusText(stepOf(R"({"status": "queried"})"), true), "QUERIED");
  EXPECT_EQ(approvalStepStatusText(stepOf(R"({"status": "PENDING_APPROVAL"})"), false), "PENDING APPROVAL");
  // Posted wins over fully approved when both flags are set, and a status with neither flag reads
  // PENDING.
  EXPECT_EQ(approvalRouteChipText(statusOf(R"({"posted": true, "fullyApproved": true})")), "POSTED");
  EXPECT_EQ(approvalRouteChipText(statusOf(R"({"fullyApproved": true})")), "FULLY APPROVED");
  EXPECT_EQ(approvalRouteChipText(statusOf("{}")), "PENDING");
}

TEST(ApprovalRailRulesTest, TrailLinesNameTheActorAndTheLocalMinute) {
  const char* zone = std::getenv("TZ");
  // Copied before TZ is changed, because the text getenv points to may not survive a later setenv.
  // After that the pointer serves just to tell whether TZ was set.
  const std::string saved = zone ? zone : "";
  // A fixed zone makes the expected minutes the same on every machine. Auckland also covers both
  // offsets: 01:30 UTC in March is 14:30 at UTC+13, and midnight UTC in July is 12:00 at UTC+12.
  setenv("TZ", "Pacific/Auckland", 1);
  // Makes the C library take up the new TZ value before a time is formatted.
  tzset();
  // The actor falls back from name to e-mail to "someone", and an event without createdAt ends
  // after the actor, with no trailing separator.
  const struct {
    const char* label;
    const char* event;
    const char* line;
  } cases[] = {
      {"a named actor", R"({"action": "approve", "createdAt": "2026-03-05T01:30:00Z",
        "actor": {"user": {"firstName": "Ana", "lastName": "Ruiz"}}})",
       "Approve \u00b7 Ana Ruiz \u00b7 2026-03-05 14:30"},
      {"a dotted action", R"({"action": "invoice.submitted", "actor": {"user": {"firstName": "Ana"}}})",
       "Invoice submitted \u00b7 Ana"},
      {"an e-mail only", R"({"action": "query", "actor": {"user": {"email": "ops@example.com"}}})",
       "Query \u00b7 ops@example.com"},
      {"no actor", R"({"action": "submit", "createdAt": "2026-07-01T00:00:00Z"})",
       "Submit \u00b7 someone \u00b7 2026-07-01 12:00"},
      {"an actor without a user", R"({"action": "reject", "actor": {"role": "OWNER"}})", "Reject \u00b7 someone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A failed expectation does not leave the test, so the loop still reaches the code that
    // restores TZ.
    EXPECT_EQ(approvalTrailLine(CadixFinanceAuditEvent::fromJson(Json::parse(c.event))), c.line);
  }
  // An unset TZ is removed again rather than set to an empty text, since the C library treats the
  // two differently.
  if (zone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace cadix::approval_rules_test
