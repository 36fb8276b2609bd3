// The policy page over the development backend's two policies of the demo user, as scripts/run shows it.

#include "app/screens/settings/policy_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::policy_detail_screen_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Drives the policy page in a signed-in window against the fake backend and reads the outcome from
// widget names, toasts and recorded requests. The fixture installs a file selector over a
// transport that answers for the user, so a test sets the chosen files or the save path first and
// clicks the action afterwards. Replies reach the page through the run loop, so a test waits for a
// sign of the new state before it reads texts that depend on it. Backend replies are replaced
// where a test needs a failure or a request held midway.
constexpr const char* kHome = "/settings/policies/policy-home";

class PolicyDetailScreenTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    SignedInWindowTest::SetUp();
    InstalledFileSelector::install(&selector_);
  }
  // The base is torn down while the selector is still installed. The installed pointer is then
  // cleared before selector_ is destroyed with the fixture, so it does not outlive its object.
  void TearDown() override {
    SignedInWindowTest::TearDown();
    InstalledFileSelector::install(nullptr);
  }
  // A null result reads as "(none)", so a failed comparison shows a value instead of crashing, and
  // a polling condition simply stays false until the label appears.
  std::string text(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? label->get_text().raw() : "(none)";
  }
  // A failed ASSERT here returns from this helper alone; the calling test carries on with its next
  // statement.
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
  // Writes a small real file for the upload to read. The stream is a temporary, closed at the end
  // of its statement, so the content is on disk before the path is returned.
  std::string file(const std::string& name) {
    const std::filesystem::path path = test::sandboxDir() / "picked" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "%PDF-1.4 " << name;
    return path.string();
  }

  // Declared before selector_, which is constructed from it: members are built in declaration
  // order and destroyed in reverse.
  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
};

TEST_F(PolicyDetailScreenTest, APolicyShowsItsOverviewAndDocumentsWithItsTopBarActions) {
  for (const int width : {1280, 599}) {
    show(kHome, false, width);
    shown("policy_overview_card");
    EXPECT_EQ(text("policy_name"), "Home and contents");
    EXPECT_EQ(text("policy_description"), "Cover for the house at 12 Kauri Rd and everything in it.");
    // Day comes before month, and day, month and hour are not padded while minutes keep two
    // digits: 5 March at 9:07 reads "5/3/2024 at 9:07".
    EXPECT_EQ(text("policy_created"), "5/3/2024 at 9:07");
    EXPECT_EQ(text("policy_updated"), "20/11/2025 at 16:45");
    EXPECT_EQ(text("policy_documents_line"), "2 documents attached");
    shown("policy_document_schedule.pdf");
    shown("policy_document_wording.docx");
    shown("policy_edit_action");
    // A narrow top bar shows a page's first action alone.
    if (width == 1280) shown("policy_upload_action");
    screenshot("policy_detail_" + std::to_string(width) + ".png");
  }
}

TEST_F(PolicyDetailScreenTest, APolicyWithoutDocumentsOffersTheUploadAndAnUnknownIdLeadsBackToSettings) {
  show("/settings/policies/policy-liability", false, 1280);
  shown("policy_documents_empty");
  EXPECT_EQ(text("policy_documents_line"), "0 documents attached");
  EXPECT_EQ(find("policy_updated"), nullptr) << "no update time, no row";

  // Goes through the router in the window already open, so the page has to move from a policy it
  // found to an id it cannot find.
  container_.read(authRouterProvider)->go("/settings/policies/nowhere");
  shown("policy_not_found");
  EXPECT_EQ(text("policy_not_found_title"), "Policy not found");
  screenshot("policy_detail_not_found_1280.png");
  ASSERT_TRUE(clickOnScreenUntil("policy_not_found_back", [this] { return location() == "/settings"; }));
}

TEST_F(PolicyDetailScreenTest, AFailedListReadsItsErrorAndRetryFetchesItAgain) {
  // The handler captures this pointer by value, so the test and the handler share one flag:
  // flipping it changes the next reply without registering the route again.
  auto failing = std::make_shared<bool>(true);
  const std::string listed = R"({"policies": [{"id": "policy-home", "name": "Home and contents", "documents": []}]})";
  backend_.rest().on("GET", "/go-api/policies", [failing, listed](const test::FakeRequest&) {
    // The status is a success and the body is empty, so the error has to come from reading the
    // body, not from the status code.
    if (*failing) return test::FakeResponse{.status = 200, .body = ""};
    return test::FakeResponse{.status = 200, .body = listed};
  });
  show(kHome, false, 1280);
  shown("policy_detail_error");
  // rfind with position 0 tests for a prefix: it gives 0 when the text starts with it. The rest of
  // the message is left open.
  EXPECT_EQ(text("policy_detail_error_text").rfind("Error loading policy: Exception: Failed to fetch policies: ", 0),
            0U)
      << text("policy_detail_error_text");
  screenshot("policy_detail_error_1280.png");
  *failing = false;
  ASSERT_TRUE(clickOnScreenUntil("policy_detail_retry", [this] { return laidOut("policy_overview_card"); }));
  // The list served after the retry has no creation time, which is shown as "Unknown".
  EXPECT_EQ(text("policy_created"), "Unknown");
}

TEST_F(PolicyDetailScreenTest, TheEditDialogNeedsANameAndSavesBothTexts) {
  show(kHome, false, 1280);
  ASSERT_TRUE(clickOnScreenUntil("policy_edit_action", [this] { return laidOut("policy_edit_dialog"); }));
  auto* name = findAs<Gtk::Entry>("policy_edit_name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->get_text(), "Home and contents");
  // Spaces rather than an empty string, so a check for emptiness alone would let this name through
  // and fail the test.
  name->set_text("   ");
  // Cleared and recording before the click, so the zero PATCH count below speaks for this refused
  // save.
  backend_.rest().clearRequests();
  backend_.rest().setRecording(true);
  ASSERT_TRUE(clickOnScreenUntil("policy_edit_save", [this] { return toasted("Policy name is required"); }));
  EXPECT_TRUE(laidOut("policy_edit_dialog"));
  EXPECT_EQ(backend_.rest().requestCount("PATCH", "/go-api/policies/policy-home"), 0U);
  // The outer spaces must be gone when the name is shown again as "Home cover".
  name->set_text("  Home cover ");
  findAs<Gtk::TextView>("policy_edit_description")->get_buffer()->set_text("House and contents");
  ASSERT_TRUE(clickOnScreenUntil("policy_edit_save", [this] { return toasted("Policy updated successfully"); }));
  ASSERT_TRUE(runLoopUntil([this] { return find("policy_edit_dialog") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return text("policy_name") == "Home cover"; }, kBound))
      << "the list is fetched again";
  EXPECT_EQ(text("policy_description"), "House and contents");
}

TEST_F(PolicyDetailScreenTest, DocumentsUploadDownloadAndDelete) {
  show(kHome, false, 1280);
  shown("policy_document_schedule.pdf");
  // Set before the click, because the transport answers the picker from this list. Two files on
  // top of the policy's two documents give the 4 awaited below.
  transport_.chosen = {file("claim.pdf"), file("photos.pdf")};
  ASSERT_TRUE(
      clickOnScreenUntil("policy_upload_action", [this] { return toasted("Successfully uploaded 2 document(s)"); }));
  ASSERT_TRUE(runLoopUntil([this] { return text("policy_documents_line") == "4 documents attached"; }, kBound));

  transport_.savePath = (test::sandboxDir() / "saved.pdf").string();
  ASSERT_TRUE(clickOnScreenUntil("policy_document_download_schedule.pdf",
                                 [this] { return toasted("schedule.pdf downloaded successfully"); }));
  EXPECT_TRUE(std::filesystem::exists(*transport_.savePath)) << *transport_.savePath;
  // The record holds the document's own name, although the file was written under the name
  // saved.pdf.
  EXPECT_EQ(transport_.saved, (std::vector<std::string>{"schedule.pdf"}));

  ASSERT_TRUE(clickOnScreenUntil("policy_document_delete_wording.docx",
                                 [this] { return laidOut("policy_document_delete_confirm_confirm"); }));
  EXPECT_EQ(text("policy_document_delete_confirm_message"), "Are you sure you want to delete \"wording.docx\"?");
  ASSERT_TRUE(clickOnScreenUntil("policy_document_delete_confirm_confirm",
                                 [this] { return toasted("Document deleted successfully"); }));
  ASSERT_TRUE(runLoopUntil([this] { return find("policy_document_wording.docx") == nullptr; }, kBound));
  // Four documents after the upload, less the deleted one.
  EXPECT_EQ(text("policy_documents_line"), "3 documents attached");

  // A run of three whose second fails: the first is attached, the third never sent; the top bar spins meanwhile.
  test::FakeHold hold;
  const std::string documents = "/go-api/policies/policy-home/documents";
  // Replies are used in order: the first POST waits on the hold, which keeps the uploading state
  // in place while it is inspected, and the second is refused.
  backend_.rest().script("POST", documents,
                         {test::FakeResponse{.status = 200, .body = "{}", .hold = hold},
                          test::FakeResponse{.status = 400, .body = R"({"message": "too large"})"}});
  // Drops earlier requests so that the uploads at the start of this test cannot add to the final
  // count.
  backend_.rest().clearRequests();
  backend_.rest().setRecording(true);
  transport_.chosen = {file("one.pdf"), file("two.pdf"), file("three.pdf")};
  // Waits for the held request instead of a toast, since none is due while the first file is still
  // on its way.
  ASSERT_TRUE(clickOnScreenUntil("policy_upload_action", [&hold] { return hold.held() == 1; }));
  ASSERT_TRUE(runLoopUntil([this] { return find("policy_add_document") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [this] { return laidOut("policy_upload_action") && !find("policy_upload_action")->get_sensitive(); }, kBound))
      << "uploading, the top bar's action is a disabled spinner";
  screenshot("policy_detail_uploading_1280.png");
  hold.release();
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Failed to upload documents: "); }, kBound));
  // The add button is gone during the run, so its return marks the end and the count below is not
  // taken too early.
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("policy_add_document"); }, kBound));
  EXPECT_EQ(backend_.rest().requestCount("POST", documents), 2U) << "the third is not sent";
}

}  // namespace
}  // namespace tessarel::policy_detail_screen_test
