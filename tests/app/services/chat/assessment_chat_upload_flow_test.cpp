// The assessment chat's attachment upload against the fake backend and the fake object store: images and documents
// go up into the assessment, the files are refreshed whatever happens, and a view that goes stops it all.

#include "app/services/chat/assessment_chat_upload_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/services/providers/assessment_files_provider.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/record_kinds.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/published_changes.h"
#include "tests/support/sandbox.h"

namespace tessarel::assessment_chat_upload_flow_test {
namespace {

using test::runLoopUntil;
using Toasts = std::vector<std::pair<ChatNotifyLevel, std::string>>;

// Writes a real file under the sandbox and hands out its path. The directories come first because
// an ofstream does not create them, and the temporary stream closes at the end of its statement,
// so the contents are on disk before the path is used. Binary mode keeps the bytes exact, which
// matters where the content's key is computed from the same text.
PlatformFile pickedFile(const std::string& name, const std::string& contents) {
  const std::filesystem::path path = test::sandboxDir() / "chat" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
  return PlatformFile(path.string());
}

// Answers the upload's requests and records what was sent. The handlers read failingName and
// indexStatus when a request arrives, so a test may set them at any time before it uploads.
class AssessmentChatUploadFlowTest : public test::AssessmentDetailTest {
 protected:
  AssessmentChatUploadFlowTest() {
    backend_.on("POST", "/go-api/assessment-images", [this](const test::FakeRequest& request) {
      const Json body = Json::parse(request.body);
      imageBodies.push_back(body);
      // The id is the count of image posts so far: the first image becomes img-1, the second
      // img-2.
      return test::FakeResponse{.body = Json{{"id", "img-" + std::to_string(imageBodies.size())},
                                             {"name", body["name"]},
                                             {"status", "NOT_STARTED"}}
                                            .dump()};
    });
    backend_.on("POST", test::kFilesPath, [this](const test::FakeRequest& request) {
      const Json body = Json::parse(request.body);
      fileBodies.push_back(body);
      // The body is recorded before the refusal, so fileBodies also holds attempts that failed.
      if (body["name"] == failingName) return test::FakeResponse{.status = 400, .body = R"({"error":"bad file"})"};
      // Accepted documents all get the id f9, so a test that tells documents apart by id can
      // upload just one.
      return test::FakeResponse{.body = Json{{"id", "f9"}, {"name", body["name"]}}.dump()};
    });
    // Matched by prefix because the path goes on with the file's id, as in f9/index.
    backend_.onPrefix("POST", "/go-api/assessment/a1/file/", [this](const test::FakeRequest&) {
      return test::FakeResponse{.status = indexStatus, .body = R"({"ok":true})"};
    });
  }

  // The view's token comes from viewScope, so cancelling that scope stops an upload started with
  // this view. The toast callback captures the fixture.
  AssessmentChatView view() {
    return {.ref = providerRef(),
            .toast = [this](ChatNotifyLevel level, const std::string& message) { toasts.emplace_back(level, message); },
            .gone = viewScope.token()};
  }

  // For uploads that run to their end. The test that interrupts one calls
  // uploadAssessmentChatFiles itself, because it needs the future while it is still pending.
  std::vector<ChatAttachment> upload(AssessmentChatContext context, std::vector<PlatformFile> files) {
    return withTimePassing(uploadAssessmentChatFiles(std::move(context), std::move(files), view()));
  }

  static AssessmentChatContext primary() { return {.assessmentId = "a1", .mode = ChatPanelMode::primary}; }

  // Matches the start of a message, so a test can leave out the error text that follows.
  [[nodiscard]] bool loggedLine(const std::string& start) const {
    for (const std::string& message : loggedMessages()) {
      if (message.starts_with(start)) return true;
    }
    return false;
  }

  test::FakeUploadStorage storage{backend_};
  platform::CancellationScope viewScope;
  std::vector<Json> imageBodies;
  std::vector<Json> fileBodies;
  std::string failingName;
  // A failing status here breaks indexing alone: the post that creates the file record has its own
  // handler and still succeeds.
  int indexStatus = 200;
  Toasts toasts;
};

TEST_F(AssessmentChatUploadFlowTest, AnImageAndAFailingDocumentTellOneUploadAndTheFailure) {
  load();
  failingName = "notes.pdf";
  // Created after load(), so the changes it holds come from the upload and not from opening the
  // workspace.
  const test::PublishedChanges published(container_);
  // A baseline, since loading may already have fetched the list.
  const std::size_t listings = requestsTo("GET", test::kFilesPath);

  const std::vector<ChatAttachment> attachments =
      upload(primary(), {pickedFile("roof.jpg", "roof"), pickedFile("notes.pdf", "notes")});

  ASSERT_EQ(imageBodies.size(), 1u);
  EXPECT_EQ(imageBodies[0].dump(),
            R"({"name":"roof.jpg","isChecked":false,"status":"NOT_STARTED","image":{"id":"object-1"},)"
            R"("assessment":{"id":"a1"}})");
  // Asserted rather than expected, because the lines below index into the vector.
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0], (std::pair{ChatNotifyLevel::info, std::string("Uploaded 1 file successfully.")}));
  EXPECT_EQ(toasts[1].first, ChatNotifyLevel::error);
  ASSERT_TRUE(toasts[1].second.starts_with("Some files failed to upload: "));
  // The error's wording is not fixed here. It is cut out of the toast and then required in the log
  // line, which ties the two to the same error.
  const std::string error = toasts[1].second.substr(std::string("Some files failed to upload: ").size());
  EXPECT_TRUE(loggedLine("AssessmentChatAdapter: error uploading file notes.pdf: " + error));
  settle();
  EXPECT_GT(requestsTo("GET", test::kFilesPath), listings) << "the files are fetched again";
  // One change for the whole batch, although two files were tried and one of them failed.
  EXPECT_EQ(published.all(), (std::vector<platform::RecordChange>{{record_kinds::assessmentFiles, "a1"}}));
  EXPECT_EQ(idsOf(state().images), std::vector<std::string>{"img-1"}) << "the workspace shows the new image";
  // The refused document gives no attachment, while its failure does not cost the image its own.
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments[0].uid, "img-1");
  EXPECT_EQ(attachments[0].name, "roof.jpg");
  EXPECT_TRUE(attachments[0].isImage);
}

TEST_F(AssessmentChatUploadFlowTest, AHeicGoesAsAnIndexedDocumentWhoseIndexFailureOnlyWarns) {
  load();
  // The listing already holds f9 under the picked name. A document's attachment is found through
  // the listing, so without this entry the result would be empty, as for c.pdf in the next test.
  files = Json::array({Json{{"id", "f9"}, {"name", "plan.heic"}}});
  const platform::ProviderSubscription listed = watch(assessmentFilesProvider("a1"));
  settle();
  // Set after the list has settled, so the failure falls on the index request of the upload.
  indexStatus = 500;

  const std::vector<ChatAttachment> attachments = upload(primary(), {pickedFile("plan.heic", "plan")});

  EXPECT_TRUE(imageBodies.empty());
  ASSERT_EQ(fileBodies.size(), 1u);
  EXPECT_EQ(fileBodies[0].dump(), R"({"name":"plan.heic","isChecked":false,"file":{"id":"object-1"}})");
  // At least one, so the test does not fix how often a failing index request is sent.
  EXPECT_GE(requestsTo("POST", "/go-api/assessment/a1/file/f9/index"), 1u);
  EXPECT_TRUE(loggedLine("AssessmentChatAdapter: indexing failed for f9: "));
  // The full toast list is compared: the failed indexing is logged but adds no error toast, and
  // the file counts as uploaded.
  EXPECT_EQ(toasts, (Toasts{{ChatNotifyLevel::info, "Uploaded 1 file successfully."}}));
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments[0].uid, "f9");
  EXPECT_FALSE(attachments[0].isImage);
}

// The toast counts what went up, the attachments what can be referred to: three uploads give the
// text for 3 files but two attachments. The images come back without a listing, through the
// records their posts returned.
TEST_F(AssessmentChatUploadFlowTest, ADocumentNotYetListedGivesNoAttachmentAndTwoImagesAreCounted) {
  load();
  const std::vector<ChatAttachment> attachments =
      upload(primary(), {pickedFile("a.png", "a"), pickedFile("b.png", "b"), pickedFile("c.pdf", "c")});
  EXPECT_EQ(toasts, (Toasts{{ChatNotifyLevel::info, "Uploaded 3 files successfully."}}));
  ASSERT_EQ(attachments.size(), 2u) << "c.pdf went up but is not listed yet";
  EXPECT_EQ(attachments[0].uid, "img-1");
  EXPECT_EQ(attachments[1].uid, "img-2");
}

TEST_F(AssessmentChatUploadFlowTest, AnAssessmentThatCannotBeResolvedUploadsNothing) {
  // Both the fixture's own assessment answer and the one for zz are 404, so neither lookup can
  // supply an assessment.
  assessmentAnswer = test::FakeResponse{.status = 404, .body = R"({"error":"no such assessment"})"};
  backend_.on("GET", "/go-api/assessments/zz", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 404, .body = R"({"error":"no such assessment"})"};
  });
  const std::vector<ChatAttachment> attachments =
      upload({.assessmentId = "zz", .mode = ChatPanelMode::document}, {pickedFile("a.png", "a")});
  EXPECT_TRUE(attachments.empty());
  EXPECT_TRUE(loggedLine("AssessmentChatAdapter: could not resolve assessment"));
  EXPECT_TRUE(imageBodies.empty());
  // The caller learns of this through the empty result and the log alone; no toast is shown.
  EXPECT_TRUE(toasts.empty());
}

// The view goes while the object's hash is being looked up: nothing more is sent, shown or logged.
TEST_F(AssessmentChatUploadFlowTest, AViewThatGoesMidUploadStopsIt) {
  load();
  // Holds the hash lookup open until the test writes and closes it, which gives a fixed point in
  // the middle of the upload. It is declared before the handler that captures it by reference.
  test::FakeStream lookUp;
  backend_.onPrefix("GET", "/go-api/s3-objects/by-hash/", [&lookUp](const test::FakeRequest&) {
    test::FakeResponse response = test::FakeResponse::streaming(lookUp, "application/json");
    // Not found means the object is not stored yet, so an upload that was still wanted would go on
    // to send the contents.
    response.status = 404;
    return response;
  });
  const test::PublishedChanges published(container_);
  const std::size_t logged = loggedMessages().size();
  platform::Future<std::vector<ChatAttachment>> uploading =
      uploadAssessmentChatFiles(primary(), {pickedFile("roof.jpg", "roof")}, view());
  // Waits until the lookup is in flight; cancelling earlier would test an upload that had not
  // begun its requests.
  ASSERT_TRUE(runLoopUntil([&lookUp] { return lookUp.connected(); }));
  const std::size_t listings = requestsTo("GET", test::kFilesPath);

  // The cancel comes before the answer, so the upload has its reply at hand and must still not act
  // on it.
  viewScope.cancel();
  lookUp.write(R"({"error":"not found"})");
  lookUp.close();
  ASSERT_TRUE(runLoopUntil([&uploading] { return uploading.isReady(); }));
  settle();

  // The future ends with a cancellation error, not with an empty list, so a caller can tell a view
  // that went from an upload without attachments.
  EXPECT_TRUE(platform::isCancellation(uploading.error()));
  EXPECT_TRUE(imageBodies.empty());
  // The object would have been put under the key of its contents, so this path shows that no bytes
  // were sent.
  EXPECT_EQ(requestsTo("PUT", "/" + Config::bucket() + "/" + test::contentKeyOf("roof")), 0u);
  EXPECT_EQ(requestsTo("GET", test::kFilesPath), listings);
  EXPECT_EQ(published.of(record_kinds::assessmentFiles), 0U);
  EXPECT_TRUE(toasts.empty());
  // Other work of the workspace (its change stream) may still log; the upload itself says nothing more.
  const std::vector<std::string> messages = loggedMessages();
  // Starts at the count taken before the upload, so messages from load() are left out.
  for (std::size_t index = logged; index < messages.size(); ++index) {
    EXPECT_EQ(messages[index].find("AssessmentChatAdapter"), std::string::npos) << messages[index];
    // Without its first letter the word matches both "Upload" and "upload".
    EXPECT_EQ(messages[index].find("pload"), std::string::npos) << messages[index];
  }
}

}  // namespace
}  // namespace tessarel::assessment_chat_upload_flow_test
