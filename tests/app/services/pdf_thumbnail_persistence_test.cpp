/*
 * Runs PdfThumbnailPersistence against the fake backend and object store that the UploadTest
 * fixture supplies. A test passes renderAndPersist a file id and a stored object, drives the
 * returned future to its end, then checks both the result and the requests that went out. The two
 * parts of the result are separate: rendered holds the page image and persisted the object
 * attached to the file, so the first can be there without the second. Which files were attached is
 * remembered beyond a single test, so that memory is cleared after each one; otherwise a later
 * test that uses f-1 would see its attach skipped.
 */
#include "app/services/pdf_thumbnail_persistence.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/shared_state_reset.h"

namespace tessarel::test {
namespace {

using Thumbnails = UploadTest;

// A stored PDF whose bytes are held already, as after an earlier load.
std::shared_ptr<S3Object> heldPdf(std::vector<std::uint8_t> bytes, std::string id = "S3-plan") {
  auto object = std::make_shared<S3Object>(std::move(id), "bucket", "files/plan.pdf");
  object->contentType = "application/pdf";
  // With the bytes set here a render needs no download, which is why tests can compare the whole
  // request list with an empty one.
  object->bytes = std::make_shared<const S3Object::Bytes>(std::move(bytes));
  return object;
}

// What one test attached is not attached for the next.
const bool kAttachedFilesForgotten = resetAfterEachTest(&PdfThumbnailPersistence::forgetAttachedFiles);

// Belongs to file f-1 only; a test that attaches another file has to set up that file's own path.
constexpr const char* kThumbnailPath = "/go-api/assessment-files/f-1/thumbnail";

TEST_F(Thumbnails, ARenderedPageIsStoredUnderItsHashAndAttachedAsTheFilesThumbnail) {
  // The key in this reply differs from the content key of the upload, so the check on persisted
  // can tell which of the two objects was taken.
  backend_.respond("PATCH", kThumbnailPath, 200,
                   Json({{"id", "f-1"}, {"thumbnail", {{"id", "object-1"}, {"key", "content/sha256/x"}}}}).dump());

  const PdfThumbnailPersistence::Result result =
      runUntilComplete(PdfThumbnailPersistence::renderAndPersist("f-1", heldPdf(makePdf(2))));

  ASSERT_TRUE(result.rendered);
  // The key is worked out from the returned bytes, so finding an object under it shows that the
  // image handed back is the image that was stored.
  const std::string key = contentKeyOf(std::string(result.rendered->begin(), result.rendered->end()));
  ASSERT_TRUE(store_.object(Config::bucket(), key));
  EXPECT_NE(requestsTo("POST", "/go-api/s3-objects").at(0).body.find(R"("contentType":"image/png")"),
            std::string::npos);
  const auto attaches = requestsTo("PATCH", kThumbnailPath);
  ASSERT_EQ(attaches.size(), 1u);
  // The body is compared whole: the attach sends the object's id and no other field.
  EXPECT_EQ(attaches[0].body, R"({"thumbnail":{"id":"object-1"}})");
  ASSERT_TRUE(result.persisted);
  EXPECT_EQ(result.persisted->key, "content/sha256/x") << "the reply's thumbnail";
  EXPECT_FALSE(PdfThumbnailPersistence::isPersisting("f-1"));

  // Attached once, the file is not attached again by a later view, whose listing may not carry the thumbnail yet.
  backend_.clearRequests();
  // A new object with the same file id. The render still happens, but there is neither an upload
  // nor an attach.
  const PdfThumbnailPersistence::Result later =
      runUntilComplete(PdfThumbnailPersistence::renderAndPersist("f-1", heldPdf(makePdf(2))));
  EXPECT_TRUE(later.rendered);
  EXPECT_FALSE(later.persisted);
  EXPECT_EQ(requestLines(), std::vector<std::string>{});

  // A reply without a thumbnail leaves the uploaded object as the file's.
  backend_.respond("PATCH", "/go-api/assessment-files/f-2/thumbnail", 200, Json({{"id", "f-2"}}).dump());
  // This object has the same id and bytes as the one attached to f-1, yet it is persisted, so the
  // memory of attached files goes by file id and not by object.
  const PdfThumbnailPersistence::Result other =
      runUntilComplete(PdfThumbnailPersistence::renderAndPersist("f-2", heldPdf(makePdf(2))));
  ASSERT_TRUE(other.persisted);
  EXPECT_EQ(other.persisted->key, contentKeyOf(std::string(other.rendered->begin(), other.rendered->end())));
}

TEST_F(Thumbnails, AtMostThreePagesRenderAtOnceAndTheOthersFollow) {
  // Five stored PDFs not yet loaded: their downloads are held, so each render that started waits on one.
  FakeHold hold;
  // The handler holds a copy of the hold, and copies share one state: the count read and the
  // release made below act on the requests answered here.
  backend_.onPrefix("GET", "/" + Config::bucket() + "/files/",
                    [hold](const FakeRequest&) { return FakeResponse{.body = "not a pdf", .hold = hold}; });
  // The futures are collected without waiting, so all five renders are asked for before the first
  // can end.
  std::vector<platform::Future<PdfThumbnailPersistence::Result>> renders;
  for (int i = 0; i < 5; ++i) {
    // No bytes are set on these objects, so each render has to download first and its start shows
    // as a held GET.
    auto object = std::make_shared<S3Object>("S3-" + std::to_string(i), Config::bucket(),
                                             "files/plan-" + std::to_string(i) + ".pdf");
    renders.push_back(PdfThumbnailPersistence::renderAndPersist("f-" + std::to_string(i), object));
  }
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 3; }));
  // Gives a fourth download the chance to start. Without this the count of three could pass simply
  // because the loop had stopped too early.
  runUntilIdle();
  EXPECT_EQ(hold.held(), 3u) << "two wait for a render to end";
  hold.release();
  // The downloaded body is no PDF, so each render ends without an image. The waiting two must
  // still get their turn after such an end.
  for (auto& render : renders) EXPECT_FALSE(runUntilComplete(std::move(render)).rendered);
  // Five GETs in all: three from the first group and one for each render that waited, with none
  // repeated.
  std::size_t downloads = 0;
  for (const auto& request : backend_.requests()) downloads += request.method == "GET" ? 1 : 0;
  EXPECT_EQ(downloads, 5u);
}

TEST_F(Thumbnails, TwoViewsOfOneFileAtOnceUploadAndAttachOnceAndTheOtherKeepsItsRender) {
  // The first view's attach is held until the second view's render has ended.
  FakeHold hold;
  // The reply has no thumbnail, so the first view's persisted object is the uploaded one.
  backend_.on("PATCH", kThumbnailPath,
              [hold](const FakeRequest&) { return FakeResponse{.body = R"({"id":"f-1"})", .hold = hold}; });
  platform::Future<PdfThumbnailPersistence::Result> first =
      PdfThumbnailPersistence::renderAndPersist("f-1", heldPdf(makePdf(1)));
  // One held PATCH means that the first view is past its upload and in the middle of its attach,
  // the moment at which the second view has to arrive.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  // This completes while the attach is still held, so the second view does not wait for the first
  // one.
  const PdfThumbnailPersistence::Result secondResult =
      runUntilComplete(PdfThumbnailPersistence::renderAndPersist("f-1", heldPdf(makePdf(1))));
  // Has to come before the wait on the first view, whose future cannot complete while its attach
  // is held.
  hold.release();
  const PdfThumbnailPersistence::Result firstResult = runUntilComplete(std::move(first));
  EXPECT_TRUE(firstResult.persisted);
  EXPECT_TRUE(secondResult.rendered);
  EXPECT_FALSE(secondResult.persisted);
  EXPECT_EQ(requestsTo("PATCH", kThumbnailPath).size(), 1u);
}

TEST_F(Thumbnails, NothingIsSentForAnEmptyIdOrAPageThatCannotBeRendered) {
  // An empty id does not stop the render; it only leaves the image without a file to attach it to.
  const PdfThumbnailPersistence::Result unnamed =
      runUntilComplete(PdfThumbnailPersistence::renderAndPersist("", heldPdf(makePdf(1))));
  EXPECT_TRUE(unnamed.rendered);
  EXPECT_FALSE(unnamed.persisted);

  const std::vector<std::uint8_t> notAPdf{'n', 'o', 't'};
  // Two ways to have no page: a PDF that contains none, and bytes that are not a PDF. Neither
  // throws; both give a result with both parts empty.
  for (const auto& bytes : {makePdfWithoutPages(), notAPdf}) {
    const PdfThumbnailPersistence::Result none =
        runUntilComplete(PdfThumbnailPersistence::renderAndPersist("f-1", heldPdf(bytes)));
    EXPECT_FALSE(none.rendered);
    EXPECT_FALSE(none.persisted);
  }
  // Covers all three calls above. The bytes were held, so not even a download may appear.
  EXPECT_EQ(requestLines(), std::vector<std::string>{});
}

TEST_F(Thumbnails, AFailedAttachIsLoggedAsAWarningAndTheRenderStaysToBeShown) {
  // Recording has to be on before the render starts, or the warning would be missed.
  startRecordingLogs();
  backend_.respond("PATCH", kThumbnailPath, 500, R"({"error":"broken"})");

  const PdfThumbnailPersistence::Result result =
      runUntilComplete(PdfThumbnailPersistence::renderAndPersist("f-1", heldPdf(makePdf(1))));

  EXPECT_TRUE(result.rendered);
  EXPECT_FALSE(result.persisted);
  // The prefix stops at the colon, so the wording of the cause is left open while the level, the
  // file id and the count of one are fixed.
  EXPECT_EQ(
      matchingLogRecords({.level = "warn", .startsWith = "Failed to persist generated PDF thumbnail for f-1: "}).size(),
      1u);
  EXPECT_FALSE(PdfThumbnailPersistence::isPersisting("f-1")) << "a later view may try again";
}

TEST(PdfThumbnailDocument, APdfGivesItsObjectADrawingItsRenditionAndOtherKindsNothing) {
  const auto object = [](std::string key, std::optional<std::string> type) {
    auto stored = std::make_shared<S3Object>("S3-1", "bucket", std::move(key));
    stored->contentType = std::move(type);
    return stored;
  };
  // Neither the key nor the content type says PDF here. The upper-case ending of the file name is
  // enough, so the match ignores case.
  AssessmentFile pdf(object("content/sha256/abc", "application/octet-stream"), "f-1", "Plans.PDF");
  EXPECT_EQ(PdfThumbnailPersistence::renderableDocument(pdf), pdf.file) << "the name decides";

  AssessmentFile drawing(object("files/site.dxf", std::nullopt), "f-2", "site.dxf");
  EXPECT_EQ(PdfThumbnailPersistence::renderableDocument(drawing), nullptr) << "without a rendition";
  // For a drawing, the PDF to render is the preview object and not the stored file itself.
  drawing.previewFile = object("files/site.pdf", "application/pdf");
  EXPECT_EQ(PdfThumbnailPersistence::renderableDocument(drawing), drawing.previewFile);

  const AssessmentFile word(object("files/scope.docx", std::nullopt), "f-3", "scope.docx");
  EXPECT_EQ(PdfThumbnailPersistence::renderableDocument(word), nullptr);
  // The name ends in .pdf, but there is no stored object to render, so the result is null.
  const AssessmentFile unstored(nullptr, "f-4", "plan.pdf");
  EXPECT_EQ(PdfThumbnailPersistence::renderableDocument(unstored), nullptr);
}

}  // namespace
}  // namespace tessarel::test
