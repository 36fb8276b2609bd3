/*
 * Runs the create-project controller against a fake backend and fake upload storage, from a
 * filled-in draft to the requests that leave for the server. The fixture answers project creation
 * with "prj-new", counts the file registrations and can refuse one of them by number. Tests fill
 * the draft through the controller's setters, submit it, run the loop until the future completes,
 * then compare the recorded requests with the controller's state. Together they pin down that a
 * project is created before its attachments are registered, and that a retry continues the same
 * project.
 */
#include "hub/providers/create_project_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hub/providers/project_notifier.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/assessment.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::create_project_controller_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;

// Holds the id that the fixture's creation answer gives, so the two must change together.
constexpr const char* kFiles = "/go-api/assessments/prj-new/files";
constexpr const char* kImages = "/go-api/assessment-images";

// Writes a real file under the sandbox so that an upload has bytes to read. The same name gives
// the same path, so a second call overwrites the first file.
tessarel::PlatformFile attachment(const std::string& name) {
  const std::filesystem::path path = tessarel::test::sandboxDir() / "create_project" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "bytes of " << name;
  return tessarel::PlatformFile(path.string());
}

// Signed in by default; a test that needs the signed-out state signs out itself. The project list
// is loaded before the test body starts, so a new project is added to an existing empty list.
class CreateProjectControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  CreateProjectControllerTest() {
    backend_.respond("GET", "/go-api/pm/projects", 200, "[]");
    backend_.respond("GET", "/go-api/pm/attention", 200, R"({"contractVersion": 1, "items": []})");
    backend_.respond("POST", "/go-api/pm/projects", 201, R"({"id": "prj-new", "name": "Storm repairs"})");
    // The count goes up before the comparison, so attempts are numbered from 1 and a failingFile
    // of 0 refuses none. A refused attempt still uses up its number: with failingFile at 2, the
    // retry is attempt 3 and succeeds.
    backend_.on("POST", kFiles, [this](const FakeRequest&) {
      ++fileRegistrations;
      if (fileRegistrations == failingFile) return FakeResponse{.status = 500, .body = R"({"message": "disk full"})"};
      return FakeResponse{.status = 201, .body = R"({"id": "file-)" + std::to_string(fileRegistrations) + "\"}"};
    });
    // Image registrations have their own path and do not move fileRegistrations.
    backend_.respond("POST", kImages, 201, R"({"id": "image-1"})");
    (void)runUntilComplete(container_.future(projectProvider));
  }

  // Gives the body of the last project creation, or a null Json if none was sent.
  Json createdBody() const {
    Json body;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "POST" && request.path == "/go-api/pm/projects") body = Json::parse(request.body);
    }
    return body;
  }
  // Each registration as "<path> <body>", in the order sent.
  std::vector<std::string> registrations() const {
    std::vector<std::string> sent;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "POST" && (request.path == kFiles || request.path == kImages)) {
        Json body = Json::parse(request.body);
        // The stored-object ids are the fake record store's; only that one is named matters here.
        for (const char* key : {"file", "image"}) {
          // Replaces a generated id with a fixed word so that whole bodies can be compared as
          // text; an empty id becomes "missing" and fails the comparison.
          if (body.contains(key)) body[key]["id"] = body[key]["id"].get<std::string>().empty() ? "missing" : "object";
        }
        sent.push_back(request.path + " " + body.dump());
      }
    }
    return sent;
  }

  // Counts attempts, refused ones included.
  int fileRegistrations = 0;
  int failingFile = 0;
  tessarel::test::FakeUploadStorage storage_{backend_};
  // The dialog's draft set to `draft`, as typed and picked.
  CreateProjectController& drafted(CreateProjectDraft draft) {
    // Goes through the setters one by one, as the controller is given no draft as a whole. Old
    // attachments are taken out first because addAttachments would otherwise be adding to those of
    // an earlier call in the same test.
    CreateProjectController& controller = *bound_;
    controller.setName(std::move(draft.name));
    controller.setDescription(std::move(draft.description));
    controller.setStatus(draft.status);
    while (!controller.draft().attachments.empty()) controller.removeAttachment(0);
    controller.addAttachments(std::move(draft.attachments));
    return controller;
  }
  // Returns the pending future; the caller has to run the loop to complete it.
  tessarel::platform::Future<CreateProjectController::Project> submit(CreateProjectDraft draft) {
    return drafted(std::move(draft)).submit();
  }

  // Declared last so that it is destroyed first, while the storage and the base's container still
  // exist.
  test::BoundController<tessarel::platform::NotifierProvider<CreateProjectController>> bound_{
      container_, createProjectControllerProvider};
};

// A blank name ends in a null project, not in a failure, and sends no request. Blank means
// whitespace of any kind here: spaces, a tab and a newline are tried.
TEST_F(CreateProjectControllerTest, ABlankNameDoesNothingAndABlankDescriptionIsNotSent) {
  EXPECT_FALSE(drafted({.name = " \t "}).accepts());
  EXPECT_EQ(runUntilComplete(submit({.name = "  \n"})), nullptr);
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/pm/projects"), 0u);

  // The name loses its outer spaces, and a description of whitespace leaves no key in the body at
  // all, rather than an empty text.
  const auto project = runUntilComplete(
      submit({.name = "  Storm repairs ", .description = " \n  ", .status = tessarel::ProcessingStatus::inProgress}));
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->id, "prj-new");
  EXPECT_EQ(createdBody(), Json::parse(R"({"name": "Storm repairs", "status": "IN_PROGRESS"})"));
  EXPECT_EQ(container_.read(projectProvider).value()->front()->id, "prj-new") << "the new project goes first";
  EXPECT_FALSE(bound_->submitting());
  // Taking the created project hands it over once; the second call gives null, so a listener that
  // runs again cannot act on the same project twice.
  EXPECT_EQ(bound_->takeCreated(), project) << "the dialog closes with it";
  EXPECT_EQ(bound_->takeCreated(), nullptr) << "once";
}

// The three names cover an upper-case picture extension, an ordinary document and a name without
// an extension. The last two are both plain files.
TEST_F(CreateProjectControllerTest, PicturesRegisterAsImagesAndOtherFilesAsFilesOneAfterAnotherInListOrder) {
  const auto project = runUntilComplete(
      submit({.name = "Storm repairs",
              .description = "Roof and gutters",
              .attachments = {attachment("PHOTO.JPG"), attachment("scope.pdf"), attachment("README")}}));
  ASSERT_NE(project, nullptr);
  // The draft sets no status here, so NOT_STARTED is its default.
  EXPECT_EQ(createdBody(),
            Json::parse(R"({"name": "Storm repairs", "description": "Roof and gutters", "status": "NOT_STARTED"})"));
  // The image path is shared by all projects, so the body has to name the project; the file path
  // already carries the id. Comparing the whole vector also checks the order across both paths.
  EXPECT_EQ(registrations(),
            (std::vector<std::string>{
                std::string(kImages) + R"( {"assessment":{"id":"prj-new"},"name":"PHOTO.JPG","image":{"id":"object"}})",
                std::string(kFiles) + R"( {"name":"scope.pdf","file":{"id":"object"}})",
                std::string(kFiles) + R"( {"name":"README","file":{"id":"object"}})"}));
}

// The project exists once its creation is answered, even if an attachment then fails. The
// controller has to remember both the project and the attachments already registered, or a retry
// would duplicate them.
TEST_F(CreateProjectControllerTest, ASubmitAfterAFailedUploadCreatesNoSecondProjectAndSendsOnlyWhatIsLeft) {
  // Refuses b.pdf on its first attempt, as a.pdf takes number 1.
  failingFile = 2;
  tessarel::test::useTelemetryInThisTest("test");
  const CreateProjectDraft draft{.name = "Storm repairs",
                                 .attachments = {attachment("a.pdf"), attachment("b.pdf"), attachment("c.pdf")}};
  // Turns the expected failure into a value, so that the test can look at the exception instead of
  // being ended by it.
  const std::exception_ptr failure = runUntilComplete(tessarel::platform::failureOf(submit(draft)));
  ASSERT_NE(failure, nullptr);
  EXPECT_TRUE(CreateProjectController::failureText(failure).starts_with("Failed to create project: "));
  EXPECT_EQ(tessarel::test::matchingLogRecords({.level = "error", .holds = {"Failed to create project: "}}).size(), 1u);
  EXPECT_FALSE(bound_->submitting());
  EXPECT_EQ(fileRegistrations, 2) << "c.pdf waits behind the failed b.pdf";
  const std::vector<ControllerNotice> said = bound_->takeNotices();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, CreateProjectController::failureText(failure)) << "the dialog shows the failure";
  EXPECT_EQ(bound_->draft().attachments.size(), 3u) << "and keeps its inputs";

  // Submits the controller directly, since the helper would remove and add every attachment again
  // and so no longer test the inputs that were kept.
  const auto project = runUntilComplete(bound_->submit());
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/pm/projects"), 1u);
  // Holds both rounds: a.pdf and the refused b.pdf from the first, then b.pdf and c.pdf from the
  // second. a.pdf appears once because it was already registered.
  const std::vector<std::string> sent = registrations();
  EXPECT_EQ(sent, (std::vector<std::string>{std::string(kFiles) + R"( {"name":"a.pdf","file":{"id":"object"}})",
                                            std::string(kFiles) + R"( {"name":"b.pdf","file":{"id":"object"}})",
                                            std::string(kFiles) + R"( {"name":"b.pdf","file":{"id":"object"}})",
                                            std::string(kFiles) + R"( {"name":"c.pdf","file":{"id":"object"}})"}));
}

// The refusal comes before any creation request. The text shows how failureText puts its own
// prefix before the exception's type and message.
TEST_F(CreateProjectControllerTest, SignedOutTheProjectIsRefusedWithTheNotifiersMessage) {
  container_.notifier(tessarel::test::fakeAuthControllerProvider).signOut();
  // Lets the sign-out reach its listeners before the submit starts.
  tessarel::test::pumpEvents();
  const std::exception_ptr failure = runUntilComplete(tessarel::platform::failureOf(submit({.name = "Storm repairs"})));
  EXPECT_EQ(CreateProjectController::failureText(failure),
            "Failed to create project: AuthRequiredException: Cannot create project: no authenticated user.");
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/pm/projects"), 0u);
}

}  // namespace
}  // namespace cadix::create_project_controller_test
