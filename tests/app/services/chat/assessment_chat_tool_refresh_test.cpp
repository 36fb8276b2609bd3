/*
 * Checks what a chat tool makes stale, in two stages. The first test pins the pure mapping from a
 * tool's name to its change flags; the fixture tests then run refreshAfterAssessmentTool on a
 * provider container and look at the effects: version counters, published record changes, the
 * pending summary edit and the claim events. The last test leaves the tools aside and follows the
 * files list through a probe provider, to see when event-triggered delivery has to wait.
 */
#include "app/services/chat/assessment_chat_tool_refresh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/chat/assessment_chat_context.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/providers/claim_events_provider.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/reports_version_provider.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "shared/src/models/event.h"
#include "shared/src/models/record_kinds.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/published_changes.h"

namespace tessarel::assessment_chat_tool_refresh_test {
namespace {

using Changes = AssessmentToolChanges;

TEST(AssessmentToolChangesTest, EachToolRefreshesWhatItChanges) {
  // Each expected value names just the flags that must be set; the rest keep their defaults, which
  // the last row of the table expects for names that match no tool.
  const Changes lineItems{.lineItems = true};
  const Changes damage{.damageItems = true};
  const Changes files{.files = true};
  const Changes reports{.reports = true};
  const Changes summary{.summaryEditDone = true};
  const Changes measurements{.measurements = true};
  const Changes claim{.claimEvents = true};
  const struct {
    std::vector<std::string> tools;
    Changes changes;
  } cases[] = {
      {{"create_line_items", "update_line_items", "delete_line_items", "move_line_items", "clone_line_items"},
       lineItems},
      {{"link_element_geometry"}, {.lineItems = true, .measurements = true}},
      {{"create_damage_items", "update_damage_items", "delete_damage_items", "clone_damage_items"}, damage},
      {{"save_file", "update_file"}, files},
      {{"create_report", "update_report", "get_reports"}, reports},
      {{"edit_assessment_summary", "write_assessment_summary"}, summary},
      {{"save_pdf_measurement", "save_image_measurement"}, measurements},
      {{"save_property_address", "save_property_owner", "save_policy_details", "save_contact_info",
        "save_incident_description", "save_date_of_loss", "save_claim_type", "save_vehicle_details", "save_driver_info",
        "save_accident_location", "save_other_party_info", "save_item_details", "save_theft_details",
        "update_claim_step", "mark_claim_ready_for_submission", "save_image_analysis"},
       claim},
      // Must change nothing: unknown tools and near misses.
      {{"", "get_line_items", "read_file", "save_files", "Create_line_items", "save_pdf_measurements"}, {}},
  };
  // The whole struct is compared, so a tool that sets one flag too many fails just like one that
  // sets too few.
  for (const auto& c : cases) {
    for (const std::string& tool : c.tools) EXPECT_EQ(assessmentToolChanges(tool), c.changes) << "tool: " << tool;
  }
}

class AssessmentToolRefreshTest : public test::ProvidersTest {
 protected:
  // The counters start at 0 and a fixture is built for each test, so the value read is the number
  // of bumps the test has caused.
  int version(const platform::StateProvider<int>& counter) { return container_.read(counter); }

  // Built after the base class, so container_ exists by then, and before the test body, so a
  // change published by the first tool call is already recorded.
  test::PublishedChanges published_{container_};
};

// This tool is the one in the table with two flags, so it shows that a single call can apply
// several changes.
TEST_F(AssessmentToolRefreshTest, LinkingGeometryRefreshesLineItemsAndMeasurementsOnly) {
  refreshAfterAssessmentTool(providerRef(), "a1", "link_element_geometry");
  EXPECT_EQ(version(lineItemsVersionProvider), 1);
  EXPECT_EQ(version(measurementVersionProvider), 1);
  EXPECT_EQ(version(damageItemsVersionProvider), 0);
  // File changes are published as records instead of counted, so their absence is checked on the
  // recorder.
  EXPECT_EQ(published_.of(record_kinds::assessmentFiles), 0U);
  EXPECT_EQ(version(reportsVersionProvider), 0);
}

TEST_F(AssessmentToolRefreshTest, FileReportAndDamageToolsBumpTheirCounters) {
  backend_.respond("GET", "/go-api/assessments/a1/files", 200, R"({"images":[],"files":[]})");
  refreshAfterAssessmentTool(providerRef(), "a1", "save_file");
  // A tool named like a read still bumps the reports counter, as the mapping table sets reports
  // for it.
  refreshAfterAssessmentTool(providerRef(), "a1", "get_reports");
  refreshAfterAssessmentTool(providerRef(), "a1", "clone_damage_items");
  // Comparing the full list also proves that the report and damage tools published nothing: their
  // effect is the counters alone.
  EXPECT_EQ(published_.all(), (std::vector<platform::RecordChange>{{record_kinds::assessmentFiles, "a1"}}));
  EXPECT_EQ(version(reportsVersionProvider), 1);
  EXPECT_EQ(version(damageItemsVersionProvider), 1);
  EXPECT_EQ(version(lineItemsVersionProvider), 0);
}

TEST_F(AssessmentToolRefreshTest, WritingTheSummaryClearsThePendingEditOfThatAssessmentOnly) {
  // Both assessments get a pending edit, so a clear that ignored the id would show up as a2 losing
  // its own.
  for (const char* id : {"a1", "a2"}) {
    container_.notifier(assessmentSummaryEditScopeProvider(id))
        .set(AssessmentSummaryAnchoredEdit("Shorter", "text", AssessmentSummaryEditConstraint(id, "b1")));
  }
  refreshAfterAssessmentTool(providerRef(), "a1", "write_assessment_summary");
  EXPECT_FALSE(container_.read(assessmentSummaryEditScopeProvider("a1")).has_value());
  EXPECT_TRUE(container_.read(assessmentSummaryEditScopeProvider("a2")).has_value());
}

TEST_F(AssessmentToolRefreshTest, AClaimToolReloadsTheClaimEvents) {
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  using Events = platform::AsyncValue<std::vector<std::shared_ptr<Event>>>;
  int loads = 0;
  // Counts the loading states the listener is told of. The returned handle has to stay in scope,
  // or the listening would end.
  auto listening = container_.listen(eventsProvider, [&](const Events*, const Events& next) {
    if (next.isLoading()) ++loads;
  });
  // The first value must be in before the tool runs, so that a loading state seen afterwards is a
  // reload and not the tail of the first load.
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(eventsProvider).hasValue(); }));
  refreshAfterAssessmentTool(providerRef(), "a1", "save_claim_type");
  ASSERT_TRUE(test::runLoopUntil([&] { return loads == 1; }));
}

// eventTriggerPending needs a Ref, which a provider's body supplies. Wrapping it also lets the
// test see the answer recomputed when the files it depends on change.
inline const auto pendingProbeProvider = platform::Provider<bool>("pendingProbeProvider", [](platform::Ref& ref) {
  return AssessmentChatContext{.assessmentId = "a1"}.eventTriggerPending(ref);
});

// The probe is expected to go false, true, false: no list yet, then f1 with NOT_STARTED, then f1
// with SUCCEEDED.
TEST_F(AssessmentToolRefreshTest, EventTriggeredDeliveryWaitsWhileAFileIsIndexed) {
  backend_.respond("GET", "/go-api/assessments/a1/files", 200,
                   R"({"images":[],"files":[{"id":"f1","status":"NOT_STARTED"}]})");
  auto watching = watch(pendingProbeProvider);
  EXPECT_FALSE(container_.read(pendingProbeProvider)) << "false until a list has arrived";
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(pendingProbeProvider); }));
  // Replaces the earlier answer before the change is published, so the fetch that follows finds
  // the finished file. In the other order it could still read the old status.
  backend_.respond("GET", "/go-api/assessments/a1/files", 200,
                   R"({"images":[],"files":[{"id":"f1","status":"SUCCEEDED"}]})");
  // Nothing polls here: the published change is what makes the list be read again.
  platform::publishChange(container_, {record_kinds::assessmentFiles, "a1"});
  ASSERT_TRUE(test::runLoopUntil([&] { return !container_.read(pendingProbeProvider); }));
}

}  // namespace
}  // namespace tessarel::assessment_chat_tool_refresh_test
