// The payload records of the agent's stream events against golden files: each fixture in golden/fixtures/ is read
// (also with every key null, and refused where it must be) and what the record keeps is recorded with its
// defaults. TESSAREL_UPDATE_GOLDEN=1 rewrites the golden files from the current code.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/services/chat/go_agent_event_payloads.h"
#include "tests/shared/src/models/golden_file_support.h"

namespace tessarel::event_payload_golden_test {
namespace {

using test::GoldenCase;

// The kept() overloads choose which fields reach the golden file. A field added to a record but
// not here can change without a golden file showing it.
Json kept(const ChatTriggerStateEventData& data) {
  // An absent state is written as a default Json value, so the key stays in the record and the
  // missing state is visible.
  return {{"id", data.id}, {"state", data.state ? Json(data.state->toString()) : Json()}};
}
Json kept(const AssessmentEntityChangedEventData& data) {
  return {{"assessmentId", data.assessmentId},
          {"entityType", data.entityType},
          {"action", data.action},
          {"entityIds", data.entityIds}};
}
Json kept(const ImageAnalysisEventData& data) {
  return {{"imageId", data.imageId}, {"analysisType", data.analysisType}, {"status", data.status}};
}
Json kept(const PermissionRequestPayload& payload) {
  return {{"id", payload.id}, {"kind", payload.kind}, {"data", payload.data}, {"suggestedRule", payload.suggestedRule}};
}
Json kept(const PermissionResultPayload& payload) { return {{"id", payload.id}, {"decision", payload.decision}}; }
Json kept(const CompactionEventData& data) {
  return {{"originalCount", data.originalCount},
          {"compactedCount", data.compactedCount},
          {"currentContextTokens", data.currentContextTokens}};
}
Json kept(const AssessmentStatusEvent& event) { return {{"sessionId", event.sessionId}, {"status", event.status}}; }

// A new kept() overload has to stand above this template. Ordinary lookup sees what is declared
// before it, and argument-dependent lookup searches the record's own namespace, not this nested
// one.
template <class T>
GoldenCase readCase(std::string name) {
  return test::decodedCase<T>(std::move(name), [](const T& record) { return kept(record); });
}

// Each row ties a record type to its case name. A record without a row here gets no test from this
// suite, even if kept() accepts it.
std::vector<GoldenCase> payloadCases() {
  return {
      readCase<ChatTriggerStateEventData>("chat_trigger_state_event_data"),
      readCase<AssessmentEntityChangedEventData>("assessment_entity_changed_event_data"),
      readCase<ImageAnalysisEventData>("image_analysis_event_data"),
      readCase<PermissionRequestPayload>("permission_request_payload"),
      readCase<PermissionResultPayload>("permission_result_payload"),
      readCase<CompactionEventData>("compaction_event_data"),
      readCase<AssessmentStatusEvent>("assessment_status_event"),
  };
}

const std::filesystem::path kGoldenDir = std::filesystem::path(TESSAREL_TEST_DATA_DIR) / "golden";

class EventPayloadGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(EventPayloadGoldenTest, WireFormsMatchTheGoldenFile) { test::expectGoldenFile(kGoldenDir, GetParam()); }

// GoogleTest makes one test from each case and takes its suffix from goldenCaseName, which must
// give distinct names within the suite.
INSTANTIATE_TEST_SUITE_P(Payloads, EventPayloadGoldenTest, testing::ValuesIn(payloadCases()), test::goldenCaseName);

}  // namespace
}  // namespace tessarel::event_payload_golden_test
