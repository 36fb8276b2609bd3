/*
 * Checks how an anchored edit of a report is described, pinned and sent to the chat agent. The
 * fixture drives a send to its end through the provider container, and the tests then read what it
 * left behind: the edit pinned for report r1, the count of reveal calls and the message body the
 * fake agent received. Pin and message belong to the same send, so one whose session cannot be
 * created must send no message and take back its own pin.
 */
#include "app/screens/reports/report_anchored_edit_dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/report_edit_scope_provider.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "platform/state/provider.h"
#include "shared/src/models/report.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::report_anchored_edit_dispatch_test {
namespace {

// Hands out its own Ref as its value, which gives the tests a Ref to pass to
// sendReportAnchoredEdit.
inline const auto editRefProvider =
    platform::Provider<platform::Ref>("editRefProvider", [](platform::Ref& ref) { return ref; });

std::shared_ptr<const Report> reportOf(const char* json) {
  return std::make_shared<const Report>(Report::fromJson(Json::parse(json)));
}

// The passage is padded with spaces on purpose: the expected message quotes "the gutter" without
// them. The constraint names r1, so it fits the reports sent here.
ReportAnchoredEdit editOf(const std::string& block, const std::string& instruction) {
  return ReportAnchoredEdit(instruction, " the gutter ", ReportEditConstraint("r1", block));
}

class ReportAnchoredEditDispatchTest : public test::GoAgentSessionTest {
 protected:
  ReportAnchoredEditDispatchTest() {
    // Held in a member, so the ref provider has a listener for the whole test, also while a send
    // is still pending.
    holding_ = container_.listen(editRefProvider, [](const platform::Ref*, const platform::Ref&) {});
  }

  bool send(const std::shared_ptr<const Report>& report, const ReportAnchoredEdit& edit) {
    platform::Future<bool> sent =
        sendReportAnchoredEdit(container_.read(editRefProvider), report, edit, [this] { ++reveals; });
    // The future runs to its end before settling, so the assertions after send() see the state a
    // finished send leaves.
    const bool result = test::runUntilComplete(std::move(sent));
    settle();
    return result;
  }
  [[nodiscard]] const std::optional<ReportAnchoredEdit>& pinned() {
    return container_.read(reportEditScopeProvider("r1"));
  }

  int reveals = 0;

 private:
  platform::ProviderSubscription holding_;
};

TEST_F(ReportAnchoredEditDispatchTest, TheSubjectNamesTheReportByItsTrimmedNameOrItsIdAlone) {
  // " Roof " is trimmed to "Roof". A name of blanks trims to nothing and is treated like a missing
  // one.
  EXPECT_EQ(reportEditSubject(*reportOf(R"({"id":"r1","name":" Roof "})")), "report \"Roof\" (r1)");
  EXPECT_EQ(reportEditSubject(*reportOf(R"({"id":"r1","name":"  "})")), "report r1");
  EXPECT_EQ(reportEditSubject(*reportOf(R"({"id":"r1"})")), "report r1");
}

TEST_F(ReportAnchoredEditDispatchTest, AnEditIsPinnedAndSentWithTheReportsMetadataAndARegisteredReportAdapter) {
  const auto report = reportOf(R"({"id":"r1","name":"Roof","assessment":{"id":"a9"}})");
  EXPECT_TRUE(send(report, editOf("b2", "Make it shorter")));
  EXPECT_EQ(reveals, 1);
  ASSERT_TRUE(pinned().has_value());
  EXPECT_EQ(pinned()->anchor(), "b2");
  // The cast gives null both for a missing adapter and for one of another type, so this check
  // covers the two cases.
  EXPECT_NE(dynamic_cast<const ReportChatAdapter*>(registry().maybeAdapterFor("report:r1").get()), nullptr);
  const std::vector<Json> sent = agent_.bodies("POST", "s1", "/messages");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(
      sent[0]["content"],
      "Anchored edit on report \"Roof\" (r1). The user pointed at the pinned block \"b2\" \u2014 read that anchor "
      "first, then apply this instruction inside it and nowhere else: Make it shorter Inside that block the "
      "user selected this exact passage \u2014 confine the change to it: \"the gutter\".");
  // The object is compared as a whole, so an unexpected extra key fails as well.
  EXPECT_EQ(sent[0]["metadata"],
            (Json{{"report_id", "r1"},
                  {"assessment_id", "a9"},
                  {"tool_constraints", {{"report_edit", {{"reportUid", "r1"}, {"blockId", "b2"}}}}},
                  {"message_subtype", "report_anchored_edit"}}));
}

TEST_F(ReportAnchoredEditDispatchTest, AnUnlinkedReportSendsNoAssessmentId) {
  const Json metadata = reportAnchoredEditMetadata(*reportOf(R"({"id":"r1"})"), editOf("b1", "x"));
  EXPECT_FALSE(metadata.contains("assessment_id"));
  EXPECT_EQ(metadata["report_id"], "r1");
}

TEST_F(ReportAnchoredEditDispatchTest, AFailedSendUnpinsOnlyItsOwnEdit) {
  agent_.failCreations(500);
  const auto report = reportOf(R"({"id":"r1","name":"Roof"})");
  EXPECT_FALSE(send(report, editOf("b2", "Shorter")));
  EXPECT_FALSE(pinned().has_value());

  // A newer pin made while the first send was failing stays.
  platform::Future<bool> first =
      sendReportAnchoredEdit(container_.read(editRefProvider), report, editOf("b2", "Shorter"), [] {});
  // Set before the loop runs the first send to its end. That send pinned b2, finds b3 when it
  // fails and must leave it alone.
  container_.notifier(reportEditScopeProvider("r1")).set(editOf("b3", "Longer"));
  EXPECT_FALSE(test::runUntilComplete(std::move(first)));
  ASSERT_TRUE(pinned().has_value());
  EXPECT_EQ(pinned()->anchor(), "b3");
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/messages").empty());
}

}  // namespace
}  // namespace tessarel::report_anchored_edit_dispatch_test
