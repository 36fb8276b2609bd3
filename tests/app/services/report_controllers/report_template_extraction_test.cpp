/*
 * Drives a ReportTemplateExtraction against a fake backend through uploading, staging, deleting
 * and starting an extraction, then checks the helpers that word the page from a file count. The
 * fixture answers the posts under /go-api/files/, and each upload test scripts the registration at
 * /go-api/user/files, whose assessment_file_uid becomes the id of the staged row. The delete and
 * extract tests upload first because they act on a file that is already staged. Asynchronous calls
 * run to their end through test::runUntilComplete before their results are checked.
 */
#include "app/services/report_controllers/report_template_extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/widgets/chat/screen_chat_adapters.h"
#include "shared/src/errors/api_error.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel {
namespace {

class ReportTemplateExtractionTest : public test::UploadTest {
 protected:
  ReportTemplateExtractionTest() {
    // Posts under this prefix get a 202, so a test that uploads has to script nothing but the
    // registration. The registration path, /go-api/user/files, does not start with this prefix, so
    // the two handlers do not overlap.
    backend_.onPrefix("POST", "/go-api/files/",
                      [](const test::FakeRequest&) { return test::FakeResponse{.status = 202, .body = "{}"}; });
  }
  // Gives the ids in the order of pendingFiles(), so comparing the result checks the order of the
  // rows as well as which files are staged.
  std::vector<std::string> stagedIds() const {
    std::vector<std::string> ids;
    for (const StagedTemplateFile& file : extraction_.pendingFiles()) ids.push_back(file.id);
    return ids;
  }

  // Declared before extraction_, whose callback increments it: members are built in this order and
  // destroyed in reverse, so the counter outlives the object that calls back into it.
  int changes_ = 0;
  ReportTemplateExtraction extraction_{container_, [this] { ++changes_; }};
};

TEST_F(ReportTemplateExtractionTest, UploadedFilesAreStagedUnderTheirIdsAndAFailedOneIsSkipped) {
  int registered = 0;
  backend_.on("POST", "/go-api/user/files", [&registered](const test::FakeRequest& request) {
    const Json body = Json::parse(request.body);
    // Refused before the counter moves, so the four files get f1 (roof.pdf), f1 again
    // (again.docx), no id (broken.csv) and f3 (sheet.xlsx).
    if (body["name"] == "broken.csv") return test::FakeResponse{.status = 400, .body = R"({"error":"no"})"};
    // The second upload answers the first id again: the later file keeps the one row.
    const std::string id = ++registered == 2 ? "f1" : "f" + std::to_string(registered);
    EXPECT_EQ(body["folder"], "report-templates");
    return test::FakeResponse{.status = 200, .body = R"({"assessment_file_uid":")" + id + R"("})"};
  });
  const std::size_t uploaded =
      test::runUntilComplete(extraction_.uploadFiles({fileWith("roof.pdf", "pdf"), fileWith("again.docx", "doc"),
                                                      fileWith("broken.csv", "x,y"), fileWith("sheet.xlsx", "xlsx")}));
  // This counts files that got an id, not rows: three were registered, yet two rows remain because
  // two of the files share f1.
  EXPECT_EQ(uploaded, 3U);
  EXPECT_EQ(stagedIds(), (std::vector<std::string>{"f1", "f3"}));
  EXPECT_EQ(extraction_.pendingFiles()[0].file.name(), "again.docx");
  EXPECT_FALSE(extraction_.uploading());
  EXPECT_TRUE(extraction_.canExtract());
  const auto messages = loggedMessages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.rfind("[registerUserFile] Error registering ", 0) == 0;
  })) << "a registration that gives no id is skipped";
}

TEST_F(ReportTemplateExtractionTest, AnyTwoHundredDeletesTheFileAndAFailureKeepsItStaged) {
  backend_.respond("POST", "/go-api/user/files", 200, R"({"assessment_file_uid":"f1"})");
  (void)test::runUntilComplete(extraction_.uploadFiles({fileWith("roof.pdf", "pdf")}));
  ASSERT_EQ(stagedIds(), (std::vector<std::string>{"f1"}));

  // A failed delete still yields an outcome: its toast names the file, the row stays and the
  // deleting mark is cleared, so the same id can be tried again below.
  backend_.respond("DELETE", "/go-api/user/files/f1", 500, R"({"error":"down"})");
  auto failed = test::runUntilComplete(extraction_.deleteFile("f1"));
  ASSERT_TRUE(failed.has_value());
  EXPECT_FALSE(failed->succeeded);
  EXPECT_EQ(failed->toast, "Could not delete \"roof.pdf\"");
  EXPECT_EQ(stagedIds(), (std::vector<std::string>{"f1"}));
  EXPECT_FALSE(extraction_.isDeleting("f1"));

  backend_.respond("DELETE", "/go-api/user/files/f1", 200, R"({"deleted":true})");
  auto deleted = test::runUntilComplete(extraction_.deleteFile("f1"));
  ASSERT_TRUE(deleted.has_value());
  EXPECT_TRUE(deleted->succeeded) << "a 200 is a success";
  EXPECT_EQ(deleted->toast, "Deleted \"roof.pdf\"");
  EXPECT_TRUE(stagedIds().empty());
  const auto& last = backend_.requests().back();
  EXPECT_EQ(last.method, "DELETE");
  EXPECT_EQ(last.path, "/go-api/user/files/f1");
}

TEST_F(ReportTemplateExtractionTest, OnlyAnExpiredTokenGetsTheSecondDeleteAttempt) {
  EXPECT_TRUE(ReportTemplateExtraction::shouldRetryTemplateFileDelete(AuthenticationError("expired", "TOKEN_EXPIRED")));
  EXPECT_FALSE(ReportTemplateExtraction::shouldRetryTemplateFileDelete(AuthenticationError("bad", "INVALID_TOKEN")));
  // The code alone is not enough. A plain ApiError with TOKEN_EXPIRED gets no retry, just as an
  // AuthenticationError with another code gets none.
  EXPECT_FALSE(ReportTemplateExtraction::shouldRetryTemplateFileDelete(ApiError("down", "TOKEN_EXPIRED")));
}

TEST_F(ReportTemplateExtractionTest, AnExtractionThatCannotStartKeepsTheFiles) {
  backend_.respond("POST", "/go-api/user/files", 200, R"({"assessment_file_uid":"f1"})");
  (void)test::runUntilComplete(extraction_.uploadFiles({fileWith("roof.pdf", "pdf")}));
  const ReportActionOutcome outcome =
      test::runUntilComplete(extraction_.extract(std::make_shared<TemplateChatAdapter>(std::nullopt)));
  EXPECT_FALSE(outcome.succeeded);
  // Compares the fixed start of the toast and leaves the reason after it open; the streamed toast
  // shows that reason if the check fails.
  EXPECT_EQ(outcome.toast.rfind("Could not start extraction: ", 0), 0U) << outcome.toast;
  EXPECT_EQ(stagedIds(), (std::vector<std::string>{"f1"}));
}

TEST(ReportTemplateExtractionTextsTest, StatusButtonHintAndToastCountTheFiles) {
  struct Case {
    std::size_t count;
    const char* status;
    const char* button;
    const char* hint;
  };
  const Case cases[] = {
      {0, "Complete step 1 to start the extraction.", "Extract template",
       "Choose at least one source file to continue."},
      {1, "1 file ready. The agent will open in chat and build the template.", "Extract template from 1 file",
       "Follow progress and answer any questions in the chat."},
      {2, "2 files ready. The agent will open in chat and build the template.", "Extract template from 2 files",
       "Follow progress and answer any questions in the chat."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(extractionStatusLine(c.count), c.status) << c.count;
    EXPECT_EQ(extractionButtonLabel(c.count), c.button) << c.count;
    EXPECT_EQ(extractionHint(c.count), c.hint) << c.count;
  }
  // The last extension decides and its case does not matter: "Report.PDF" counts as pdf,
  // "a.tar.csv" as csv, and a name without a dot gets the generic text icon.
  EXPECT_EQ(stagedFileIcon("Report.PDF"), "x-office-document-symbolic");
  EXPECT_EQ(stagedFileIcon("a.docx"), "x-office-document-symbolic");
  EXPECT_EQ(stagedFileIcon("a.tar.csv"), "x-office-spreadsheet-symbolic");
  EXPECT_EQ(stagedFileIcon("notes"), "text-x-generic-symbolic");
}

}  // namespace
}  // namespace tessarel
