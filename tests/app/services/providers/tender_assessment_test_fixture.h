#pragma once

// The frame of the tender controller's tests: the assessment backend of "a1" as a tender, with its file summaries,
// its summary and its todos, and the controller kept alive as the tender screen would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "shared/src/models/assessment_file.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"

namespace tessarel::test {

inline constexpr const char* kFileSummariesPath = "/go-api/assessment/a1/file-summaries";
inline constexpr const char* kSummaryPath = "/go-api/assessment/a1/summary";

// A file as the backend lists it.
inline Json fileJson(const std::string& id, const char* status = "SUCCEEDED") {
  return Json{{"id", id}, {"name", id + ".pdf"}, {"status", status}};
}

class TenderAssessmentTest : public AssessmentBackendTest {
 protected:
  TenderAssessmentTest() {
    assessmentAnswer.body = R"({"id":"a1","category":"TENDERASSESSMENT","name":"Depot"})";
    backend_.on("GET", kFileSummariesPath, [this](const FakeRequest&) {
      return FakeResponse{.body = Json{{"summaries", fileSummaries}}.dump()};
    });
    backend_.on("GET", kSummaryPath, [this](const FakeRequest&) { return summaryAnswer; });
    backend_.respond("GET", kTodosPath, 200, R"({"todos":[]})");
  }
  ~TenderAssessmentTest() override { listening_.close(); }

  // The controller of "a1", kept alive as the tender screen would.
  TenderAssessmentController& tender() {
    if (!listening_.isActive()) listening_ = watch(tenderAssessmentControllerProvider("a1"));
    return container_.notifier(tenderAssessmentControllerProvider("a1"));
  }
  [[nodiscard]] const TenderAssessmentState& state() { return tender().current(); }

  void load(const std::string& id = "a1") {
    runUntilComplete(tender().loadAssessment(std::make_shared<Assessment>(id)));
    settle();
  }
  // The screen goes away; the controller is disposed at the end of the turn.
  void closeScreen(TenderAssessmentController& held) {
    listening_.close();
    ASSERT_TRUE(runLoopUntil([&held] { return held.isDisposed(); }));
  }
  // Keeps the line-item tree watched, as the line-item tab does.
  void watchTree() { tree_ = watch(assessmentLineItemsProvider("a1")); }

  [[nodiscard]] std::vector<std::string> fileIds() {
    std::vector<std::string> ids;
    for (const auto& file : state().files) ids.push_back(file->id.value_or("-"));
    return ids;
  }
  [[nodiscard]] std::string selectedFileId() {
    return state().selectedFile ? state().selectedFile->id.value_or("-") : "none";
  }

  Json fileSummaries = Json::object();
  FakeResponse summaryAnswer{.body = R"({"summary":"The depot needs a new roof."})"};

 private:
  platform::ProviderSubscription listening_;
  platform::ProviderSubscription tree_;
};

}  // namespace tessarel::test
