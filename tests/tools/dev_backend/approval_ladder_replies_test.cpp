// The development backend's approval ladder over the seed: who may decide, how a ladder advances and posts, and
// what the trail records.

#include "tools/dev_backend/approval_ladder_replies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tessarel::devbackend::approval_ladder_replies_test {
namespace {

const Json kApprove = {{"decision", "approve"}};

// Each test gets a new fixture and loads the seed again, so a decision made in one test does not
// reach the next.
class ApprovalLadderRepliesTest : public testing::Test {
 protected:
  // Gives empty text alike when there is no status record, no such field, or a value that is not a
  // string. A cleared currentStepId therefore compares equal to "".
  std::string statusText(const std::string& invoiceId, const char* field) {
    const Json* status = store_.find("financeApprovalStatuses", "approval-" + invoiceId);
    const Json* value = status ? SeedStore::at(*status, field) : nullptr;
    return value && value->is_string() ? value->get<std::string>() : std::string();
  }
  // Keeps the order in which the store returns the events, since the tests compare the list as a
  // history. An event without an actor's first name reads "by nobody".
  std::vector<std::string> trailOf(const std::string& invoiceId) {
    std::vector<std::string> lines;
    for (const Json* event : store_.select("financeAuditEvents", {{"entityId", Json(invoiceId)}})) {
      const Json* first = SeedStore::at(*event, "actor.user.firstName");
      lines.push_back(event->at("action").get<std::string>() + " by " +
                      (first && first->is_string() ? first->get<std::string>() : std::string("nobody")));
    }
    return lines;
  }

  SeedStore store_ = SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
};

// The status tells the kinds of refusal apart: 403 for a person who may not decide, 409 for a step
// that is not the current one, 404 for an unknown step. The rows share one store, so a refusal
// must not advance the ladder for the rows after it.
TEST_F(ApprovalLadderRepliesTest, TheBackendRefusesTheRaiserAndAMemberWithoutTheStepsRole) {
  const struct {
    const char* label;
    const char* project;
    const char* step;
    const char* user;
    unsigned status;
  } cases[] = {
      {"the demo raised WE-1187", "prj-3001", "step-3001-large-2", "user-demo", 403},
      {"the demo is a USER on prj-3002, the step asks a MANAGER", "prj-3002", "step-3002-large-1", "user-demo", 403},
      {"a colleague who is no member of the approver's record", "prj-3001", "step-3001-large-2", "user-colleague", 403},
      {"a step that is not the current one", "prj-3001", "step-3001-usd-1", "user-demo", 409},
      {"no such step", "prj-3001", "step-gone", "user-demo", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(decideApprovalStep(store_, c.project, c.step, kApprove, std::string(c.user)).status, c.status);
  }
  // user-demo may decide this step, as the next test shows, so the 400 comes from the unknown
  // decision word.
  EXPECT_EQ(decideApprovalStep(store_, "prj-3001", "step-3001-usd-2", Json{{"decision", "maybe"}}, "user-demo").status,
            400u);
}

TEST_F(ApprovalLadderRepliesTest, ApprovingTheLastApplicableStepPostsTheInvoiceAndRecordsWhoDidIt) {
  // One approval does three things here: it marks the step at index 1 of the route, posts the
  // invoice and adds two events to the trail after the submission.
  const ApprovalLadderReply decided = decideApprovalStep(store_, "prj-3001", "step-3001-usd-2", kApprove, "user-demo");
  ASSERT_EQ(decided.status, 200u);
  EXPECT_EQ(decided.body->at("posted"), true);
  EXPECT_EQ(decided.body->at("fullyApproved"), true);
  EXPECT_EQ(decided.body->at("route").at("steps").at(1).at("status"), "APPROVED");
  EXPECT_EQ(store_.find("financeInvoices", "inv-3001-s11")->at("status"), "POSTED");
  EXPECT_EQ(trailOf("inv-3001-s11"), (std::vector<std::string>{"invoice.submitted by Jordan",
                                                               "approval.approved by Sam", "invoice.posted by Sam"}));
}

TEST_F(ApprovalLadderRepliesTest, ASubmittedInvoiceClimbsItsLadderStepByStep) {
  EXPECT_EQ(
      submitInvoiceForApproval(store_, "prj-3001", "inv-3001-s2", Json{{"routeId", "route-gone"}}, "user-demo").status,
      404u);
  const ApprovalLadderReply submitted =
      submitInvoiceForApproval(store_, "prj-3001", "inv-3001-s2", Json{{"routeId", "route-3001-large"}}, "user-demo");
  ASSERT_EQ(submitted.status, 200u);
  EXPECT_EQ(statusText("inv-3001-s2", "currentStepId"), "step-3001-large-1");
  // user-demo submits, yet ownerId stays user-colleague; submitting does not make the submitter
  // the owner.
  EXPECT_EQ(statusText("inv-3001-s2", "ownerId"), "user-colleague") << "the raiser stays who raised it";
  EXPECT_EQ(store_.find("financeInvoices", "inv-3001-s2")->at("status"), "PENDING_APPROVAL");
  // The same submission again is a conflict, because the invoice is already pending.
  EXPECT_EQ(
      submitInvoiceForApproval(store_, "prj-3001", "inv-3001-s2", Json{{"routeId", "route-3001-large"}}, "user-demo")
          .status,
      409u);

  ASSERT_EQ(decideApprovalStep(store_, "prj-3001", "step-3001-large-1", kApprove, "user-demo").status, 200u);
  EXPECT_EQ(statusText("inv-3001-s2", "currentStepId"), "step-3001-large-2");
  // A query stops the climb: the note is kept on the step, currentStepId is cleared and the
  // invoice becomes QUERIED instead of moving to a further step.
  const ApprovalLadderReply queried = decideApprovalStep(
      store_, "prj-3001", "step-3001-large-2", Json{{"decision", "query"}, {"note", "Which PO?"}}, "user-demo");
  ASSERT_EQ(queried.status, 200u);
  EXPECT_EQ(queried.body->at("route").at("steps").at(1).at("decisionNote"), "Which PO?");
  EXPECT_EQ(statusText("inv-3001-s2", "currentStepId"), "");
  EXPECT_EQ(store_.find("financeInvoices", "inv-3001-s2")->at("status"), "QUERIED");
  EXPECT_EQ(trailOf("inv-3001-s2"), (std::vector<std::string>{"invoice.submitted by Sam", "approval.approved by Sam",
                                                              "approval.queried by Sam"}));
}

// Without a stored status the reply is made from the invoice itself: its amount and status, an
// empty currentStepId and no route member. An invoice that has a stored status gets that one back,
// and an unknown invoice gives 404.
TEST_F(ApprovalLadderRepliesTest, AnInvoiceOnNoRouteYetTellsItsOwnAmountAndStatus) {
  const ApprovalLadderReply status = invoiceApprovalStatus(store_, "prj-3001", "inv-3001-s1");
  ASSERT_EQ(status.status, 200u);
  EXPECT_EQ(status.body->at("amount"), 1845000) << "what the rail says stays a proposal is the invoice's total";
  EXPECT_EQ(status.body->at("invoiceStatus"), "APPROVED");
  EXPECT_EQ(status.body->at("currentStepId"), "");
  EXPECT_FALSE(status.body->contains("route"));
  EXPECT_EQ(invoiceApprovalStatus(store_, "prj-3001", "inv-3001-s3").body->at("currentStepId"), "step-3001-large-2")
      << "a stored status is answered as stored";
  EXPECT_EQ(invoiceApprovalStatus(store_, "prj-3001", "inv-gone").status, 404u);
}

}  // namespace
}  // namespace tessarel::devbackend::approval_ladder_replies_test
