// An attachment upload belongs to the chat view that started it: the view going stops it. Real parts throughout:
// the file selection client over a plugin channel that answers with a real file, the upload service, the HTTP
// client and the storage client against the fake backend and the fake object store.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"
#include "app/services/providers/assessment_files_provider.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/record_kinds.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/published_changes.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

class AssessmentChatUploadCancellationTest : public test::AssessmentDetailTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    const std::filesystem::path path = test::sandboxDir() / "chat" / "roof.jpg";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "roof";
    transport_.chosen = {path.string()};
    InstalledFileSelector::install(&selector_);
    // The look-up by hash answers only when the test closes its stream, so the view can go meanwhile.
    backend_.onPrefix("GET", "/go-api/s3-objects/by-hash/", [this](const test::FakeRequest&) {
      test::FakeResponse response = test::FakeResponse::streaming(lookUp_, "application/json");
      response.status = 404;
      return response;
    });
    backend_.on("POST", "/go-api/assessment-images", [](const test::FakeRequest&) {
      return test::FakeResponse{.body = R"({"id":"img-1","name":"roof.jpg"})"};
    });
    view_ = std::make_unique<Gtk::Box>();
    window_.add(*view_);
    window_.show_all();
    load();
  }
  void TearDown() override {
    InstalledFileSelector::install(nullptr);
    if (view_) window_.remove();
  }

  // Presses attach in the chat view and waits for the look-up by hash to reach the backend.
  platform::Future<std::vector<ChatAttachment>> attachUntilTheLookUp() {
    const AssessmentChatAdapter adapter({.assessmentId = "a1", .mode = ChatPanelMode::primary}, &container_);
    platform::Future<std::vector<ChatAttachment>> uploading = adapter.pickAndUploadAttachments()(*view_, providerRef());
    EXPECT_TRUE(runLoopUntil([this] { return lookUp_.connected(); }));
    return uploading;
  }
  void answerTheLookUp() {
    lookUp_.write(R"({"error":"not found"})");
    lookUp_.close();
    ASSERT_TRUE(runLoopUntil([this] { return lookUp_.ended(); }));
    settle();
  }

  test::FakeUploadStorage storage_{backend_};
  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
  test::FakeStream lookUp_;
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  std::unique_ptr<Gtk::Box> view_;
};

TEST_F(AssessmentChatUploadCancellationTest, AnUploadWhoseViewStaysAttachesTheImage) {
  platform::Future<std::vector<ChatAttachment>> uploading = attachUntilTheLookUp();
  answerTheLookUp();
  ASSERT_TRUE(waitWithTimePassing([&uploading] { return uploading.isReady(); }));
  ASSERT_EQ(uploading.get().size(), 1u);
  EXPECT_EQ(uploading.get()[0].uid, "img-1");
  EXPECT_EQ(requestsTo("POST", "/go-api/assessment-images"), 1u);
}

TEST_F(AssessmentChatUploadCancellationTest, AViewDestroyedDuringAnUploadStopsItAndShowsNothing) {
  platform::Future<std::vector<ChatAttachment>> uploading = attachUntilTheLookUp();
  const test::PublishedChanges published(container_);
  const std::size_t listings = requestsTo("GET", test::kFilesPath);
  const std::size_t logged = loggedMessages().size();

  window_.remove();
  view_.reset();
  answerTheLookUp();

  ASSERT_TRUE(runLoopUntil([&uploading] { return uploading.isReady(); }));
  EXPECT_TRUE(platform::isCancellation(uploading.error()));
  EXPECT_EQ(requestsTo("POST", "/go-api/assessment-images"), 0u);
  EXPECT_EQ(requestsTo("PUT", "/" + Config::bucket() + "/" + test::contentKeyOf("roof")), 0u);
  EXPECT_EQ(requestsTo("GET", test::kFilesPath), listings);
  EXPECT_EQ(published.of(record_kinds::assessmentFiles), 0U);
  // Other work of the workspace (its change stream) may still log; the upload itself says nothing more.
  const std::vector<std::string> messages = loggedMessages();
  for (std::size_t index = logged; index < messages.size(); ++index) {
    EXPECT_EQ(messages[index].find("AssessmentChatAdapter"), std::string::npos) << messages[index];
    EXPECT_EQ(messages[index].find("pload"), std::string::npos) << messages[index];
  }
}

}  // namespace
}  // namespace tessarel
