/*
 * Checks the texts and icons of a property's document cards, and what an upload, a delete and a
 * download report back. The pure helpers are compared with literals. Upload and delete go through
 * the fixture's fake backend and share one Property, whose documents list shows whether a call
 * changed the record. The download runs the file selector plugin and answers its GTK dialog while
 * the call is still pending. An outcome carries a saved flag and a message, which are checked
 * apart because a cancelled download counts as saved but has no text.
 */
#include "app/services/providers/property_documents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/properties_notifier.h"
#include "platform/async/cancellation_scope.h"
#include "platform/channels/file_selector_client.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

TEST(PropertyDocuments, ACardNamesDatesAndMarksItsDocument) {
  EXPECT_EQ(documentFileName(S3Object("d1", "b", "properties/p1/deed.pdf")), "deed.pdf");
  EXPECT_EQ(documentFileName(S3Object("d2", "b", "deed.pdf")), "deed.pdf");
  EXPECT_EQ(documentDeletionPrompt(S3Object("d1", "b", "a/deed.pdf")),
            "Are you sure you want to delete \"deed.pdf\"? This action cannot be undone.");

  // 23:30 UTC is already March 6 in zones east of UTC, New Zealand for one, so converting to local
  // time before formatting would fail here on such a machine.
  EXPECT_EQ(documentUploadDateText(DateTime::parse("2025-03-05T23:30:00Z")), "Uploaded on March 5, 2025")
      << "a zoned time keeps its UTC day";
  EXPECT_EQ(documentUploadDateText(DateTime::local(2024, 12, 31, 23, 59)), "Uploaded on December 31, 2024");
  EXPECT_EQ(documentUploadDateText(std::nullopt), "Upload date unknown");

  using Kind = DocumentIconKind;
  // The spreadsheetml type contains both "document" and "spreadsheet" and is expected to be a
  // document, so the order of the checks matters: the document test has to win. The two rows that
  // follow it hold no "document" and do reach the spreadsheet icon.
  const std::vector<std::pair<std::optional<std::string>, Kind>> icons = {
      {std::nullopt, Kind::document},
      {"image/png", Kind::image},
      {"application/pdf", Kind::document},
      {"application/msword", Kind::document},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", Kind::document},
      {"application/vnd.ms-excel", Kind::spreadsheet},
      {"text/spreadsheet", Kind::spreadsheet},
      {"video/mp4", Kind::video},
      {"text/plain", Kind::genericFile},
  };
  for (const auto& [type, kind] : icons) EXPECT_EQ(documentIconKind(type), kind) << type.value_or("none");
}

class PropertyDocumentsTest : public test::ProvidersTest {};

TEST_F(PropertyDocumentsTest, OnlyAPdfIsSentAndADeletedDocumentLeavesTheRecord) {
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  const auto watching = watch(propertiesProvider);
  auto property = std::make_shared<Property>("p1");
  property->documents = {std::make_shared<S3Object>("d1", "b", "a/deed.pdf"),
                         std::make_shared<S3Object>("d2", "b", "a/plan.pdf")};
  // Drops the requests recorded so far, so that the empty check after the refused .docx speaks of
  // the upload alone.
  backend_.clearRequests();
  PropertyWriteOutcome outcome =
      test::runUntilComplete(uploadPropertyDocument(container_, property, PlatformFile("/tmp/x.docx")));
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.message, "Please select a PDF file only.");
  EXPECT_TRUE(backend_.requests().empty());

  // With nobody signed in the upload is expected to fail. Its message differs from the PDF-only
  // one, which shows that "X.PDF" got past the extension check.
  signOutUser();
  outcome = test::runUntilComplete(uploadPropertyDocument(container_, property, PlatformFile("/tmp/X.PDF")));
  EXPECT_FALSE(outcome.saved) << "an upper-case extension passes the check and reaches the upload";
  EXPECT_TRUE(outcome.message.starts_with("Failed to upload document: ApiError: Failed to add document to property: "))
      << outcome.message;
  signInUser();

  // The replies are used in order: the first delete is refused with 400 and leaves both documents
  // in place, the second gets 204.
  backend_.script("DELETE", "/go-api/properties/p1/documents/d1",
                  {test::FakeResponse{.status = 400, .body = R"({"error":"no"})"}, test::FakeResponse{.status = 204}});
  outcome = test::runUntilComplete(deletePropertyDocument(container_, property, property->documents[0]));
  EXPECT_TRUE(outcome.message.starts_with("Failed to delete document: ")) << outcome.message;
  EXPECT_EQ(property->documents.size(), 2U);
  // Index 0 is still d1 because the refused delete removed nothing. After this call d2 moves to
  // index 0.
  outcome = test::runUntilComplete(deletePropertyDocument(container_, property, property->documents[0]));
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "Successfully deleted deed.pdf");
  ASSERT_EQ(property->documents.size(), 1U);
  EXPECT_EQ(property->documents[0]->id, "d2");
}

TEST(PropertyDocuments, ADownloadTellsASaveButNothingOfACancelledDialog) {
  // The dialog is a real GTK widget, so the test needs a display.
  TESSAREL_REQUIRE_DISPLAY();
  test::PluginHost host;
  host.registerPlugin(file_selector_plugin_register_with_registrar);
  platform::FileSelectorClient selector(host.transport());
  platform::CancellationScope scope;
  auto document = std::make_shared<S3Object>("d1", "b", "docs/2024/report.pdf");
  // Four bytes already held by the document. They are what the saved file's size of 4 is compared
  // with.
  document->bytes = std::make_shared<const S3Object::Bytes>(S3Object::Bytes{'%', 'P', 'D', 'F'});
  const std::string target = (test::sandboxDir() / "report.pdf").string();

  // The future is kept and not run to completion yet: it finishes after the dialog has been
  // answered, so waiting here would hang.
  auto saving = downloadPropertyDocument(selector, document, scope.token());
  GtkFileChooserDialog* dialog = test::PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  test::PluginHost::answer(dialog, target);
  PropertyWriteOutcome outcome = test::runUntilComplete(saving);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "report.pdf downloaded successfully");
  EXPECT_EQ(std::filesystem::file_size(target), 4U);

  auto cancelled = downloadPropertyDocument(selector, document, scope.token());
  dialog = test::PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  // Answering without a path cancels the dialog. The empty message, not the saved flag, tells this
  // from a finished download.
  test::PluginHost::answer(dialog);
  outcome = test::runUntilComplete(cancelled);
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.message, "") << "a cancelled save says nothing";
}

}  // namespace
}  // namespace tessarel
