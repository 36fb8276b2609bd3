// A whole-file citation of the assessment chat opens the file preview with the file and the assessment, fetched
// from the backend when the tender workspace does not list it.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/services/chat/assessment_chat_citation.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/router/router.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::assessment_chat_citation_flow_test {
namespace {

using Toasts = std::vector<std::pair<ChatNotifyLevel, std::string>>;

// Runs openWholeFileCitation() against a real router and a fake backend, recording toasts and
// counting fetches.
class AssessmentChatCitationFlowTest : public test::ProvidersTest {
 protected:
  AssessmentChatCitationFlowTest() {
    std::vector<platform::RouteEntry> routes;
    // The pages build nothing, as the tests look only at the router's location and payload.
    routes.emplace_back(platform::Route{.path = "/", .page = [](const platform::RouteState&) { return nullptr; }});
    routes.emplace_back(
        platform::Route{.path = "/file-preview", .page = [](const platform::RouteState&) { return nullptr; }});
    router_ = platform::Router::create(platform::RouterConfig{.routes = std::move(routes)});
    router_->start("/");
    // Answers for any file id, taken from the rest of the path. "stored" gets a usable object,
    // "blank" one whose key is a single space, "broken" a 400, and any other id, such as "bare", a
    // file without an object.
    backend_.onPrefix("GET", "/go-api/assessment-files/", [this](const test::FakeRequest& request) {
      ++fetches;
      const std::string id = request.path.substr(std::string("/go-api/assessment-files/").size());
      if (id == "broken") return test::FakeResponse{.status = 400, .body = R"({"error":"no"})"};
      Json file = {{"id", id}, {"name", "plan.pdf"}};
      if (id == "stored") file["file"] = {{"id", "o1"}, {"bucket", "b"}, {"key", "content/sha256/ab"}};
      if (id == "blank") file["file"] = {{"id", "o2"}, {"bucket", "b"}, {"key", " "}};
      return test::FakeResponse{.body = file.dump()};
    });
  }

  // Returns only when the whole flow is over, fetch included, so callers can check the results
  // directly.
  void open(const std::string& fileId) {
    LineItemCitation citation;
    citation.fileId = fileId;
    const AssessmentChatView view{
        .ref = providerRef(),
        .toast = [this](ChatNotifyLevel level, const std::string& message) { toasts.emplace_back(level, message); },
        .gone = viewScope.token()};
    test::runUntilComplete(openWholeFileCitation("a1", citation, platform::Navigator(router_), view));
  }

  // Compares beginnings only, because the line for a failed fetch goes on with the error's text.
  [[nodiscard]] bool loggedLine(const std::string& start) const {
    for (const std::string& message : loggedMessages()) {
      if (message.starts_with(start)) return true;
    }
    return false;
  }

  std::shared_ptr<platform::Router> router_;
  // Its token tells the flow that the view is gone; cancelling it plays the closing of the chat.
  platform::CancellationScope viewScope;
  Toasts toasts;
  int fetches = 0;
};

TEST_F(AssessmentChatCitationFlowTest, AStoredFilePushesThePreviewWithTheItemAndTheAssessment) {
  // The id comes with spaces around it, yet the payload holds plain "stored": it is trimmed before
  // it is used.
  open(" stored ");
  // Asserted first, because the payload below is read from the current page and exists only if the
  // preview was pushed.
  ASSERT_EQ(router_->location(), "/file-preview");
  const auto& payload = std::any_cast<const platform::RoutePayloadMap&>(router_->currentPage()->state.payload);
  // The cast names the exact stored type, a shared_ptr to a non-const FileViewerItem. Putting
  // another type into the payload, even a const one, makes any_cast throw.
  const auto item = std::any_cast<std::shared_ptr<FileViewerItem>>(payload.at("item"));
  ASSERT_TRUE(item && item->sourceFile);
  EXPECT_EQ(item->sourceFile->id, "stored");
  EXPECT_EQ(item->id, "stored");
  EXPECT_EQ(std::any_cast<std::string>(payload.at("assessmentId")), "a1");
  EXPECT_TRUE(toasts.empty());
  EXPECT_FALSE(container_.exists(tenderAssessmentControllerProvider("a1"))) << "no tender workspace is opened";
}

// Three different causes lead to the same toast, and only the log tells them apart. A key of
// blanks is treated like a missing object.
TEST_F(AssessmentChatCitationFlowTest, AFileWithoutStoredObjectOrAFailedFetchTellsTheFileIsUnavailable) {
  const struct {
    const char* id;
    const char* log;
  } cases[] = {
      {"bare", "Whole-file citation bare has no S3 object"},
      {"blank", "Whole-file citation blank has no S3 object"},
      {"broken", "Failed to open whole-file citation broken: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The rows share one fixture, so the toast of the row before must go or the exact comparison
    // would fail.
    toasts.clear();
    open(c.id);
    EXPECT_EQ(router_->location(), "/");
    EXPECT_EQ(toasts, (Toasts{{ChatNotifyLevel::error, "Citation file is unavailable"}}));
    EXPECT_TRUE(loggedLine(c.log));
  }
}

TEST_F(AssessmentChatCitationFlowTest, NoFileIdOrAViewGoneDoesNothing) {
  // An id of blanks is empty once trimmed, so the flow stops before it asks the backend.
  open("  ");
  EXPECT_EQ(fetches, 0);
  // Cancelled before the call, so even a file that could be opened neither moves the router nor
  // shows a toast.
  viewScope.cancel();
  open("stored");
  EXPECT_EQ(router_->location(), "/");
  EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace tessarel::assessment_chat_citation_flow_test
