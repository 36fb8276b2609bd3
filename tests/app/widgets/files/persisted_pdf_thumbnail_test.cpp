// The gallery picture of a PDF without a stored thumbnail, in a real window: the red badge while page 1 renders and
// persists, then the stored thumbnail; the rendered page when it cannot be attached; the badge when nothing renders.

#include "app/widgets/files/persisted_pdf_thumbnail.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include "app/services/pdf_thumbnail_persistence.h"
#include "platform/state/global_provider_container.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/pdf_fixture.h"

namespace tessarel::test {
namespace {

// The bytes sit in the object itself, so the tests script no download and choose by these bytes
// whether a page can be rendered.
std::shared_ptr<S3Object> heldObject(std::string id, std::string key, std::vector<std::uint8_t> bytes) {
  auto object = std::make_shared<S3Object>(std::move(id), "bucket", std::move(key));
  object->bytes = std::make_shared<const S3Object::Bytes>(std::move(bytes));
  return object;
}

class PersistedPdfThumbnailTest : public UploadTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
  }
  void TearDown() override { window_.reset(); }

  // The window takes over the widget, which therefore has to be a managed one. A null view fails
  // here before it is dereferenced.
  void show(Gtk::Widget* content) {
    ASSERT_TRUE(content);
    window_->set_default_size(240, 180);
    window_->add(*content);
    window_->show_all();
  }
  Gtk::Widget* find(const std::string& name) { return findWidgetByName(*window_, name); }
  // Stricter than find(): the widget must also be mapped. Checks for absence use find(), so that
  // even a widget that exists unmapped fails them.
  bool shows(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget != nullptr && widget->get_mapped();
  }

  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(PersistedPdfThumbnailTest, ThePdfBadgeGivesWayToTheAttachedThumbnailOnceStored) {
  // The handler and its answer carry copies, yet held() and release() on this one act on the same
  // waiting answer. That stops the test between render and attach, a moment that would otherwise
  // pass unseen.
  FakeHold hold;
  backend_.on("PATCH", "/go-api/assessment-files/f-1/thumbnail", [hold](const FakeRequest&) {
    return FakeResponse{.body = R"({"id":"f-1","thumbnail":{"id":"object-1","bucket":"b","key":"thumbs/1.png"}})",
                        .hold = hold};
  });
  // The key has no extension here while the name does, so the file must count as a PDF without
  // help from the key.
  const AssessmentFile file(heldObject("S3-1", "files/plan", makePdf(1)), "f-1", "plan.pdf");
  show(tessarelPersistingPdfThumbnailBuilder(*window_, file));

  // The page has rendered and waits for the attach: the badge shows until then.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_TRUE(shows("persisted_pdf_thumbnail_placeholder"));
  hold.release();
  // The widget's name ends in the id from the PATCH answer, object-1, which shows that the picture
  // comes from the stored thumbnail.
  ASSERT_TRUE(runLoopUntil([&] { return find("file_grid_persisted_thumb_object-1") != nullptr; }));
  EXPECT_EQ(find("persisted_pdf_thumbnail_rendered"), nullptr);
}

TEST_F(PersistedPdfThumbnailTest, WithoutTheApplicationsContainerTheRenderedPageIsShown) {
  // Cleared before the view is built, so there is nothing to attach the thumbnail through and no
  // PATCH may be sent.
  platform::clearGlobalProviderContainer();
  const AssessmentFile file(heldObject("S3-1", "files/plan.pdf", makePdf(1)), "f-1", "plan.pdf");
  show(tessarelPersistingPdfThumbnailBuilder(*window_, file));

  // Being mapped is not enough: the image loads over several turns, and error() tells the outcome
  // only once loading has ended.
  ASSERT_TRUE(runLoopUntil([&] {
    auto* picture = dynamic_cast<CachedS3Image*>(find("persisted_pdf_thumbnail_rendered"));
    return picture != nullptr && picture->get_mapped() && !picture->isLoading();
  }));
  EXPECT_FALSE(dynamic_cast<CachedS3Image*>(find("persisted_pdf_thumbnail_rendered"))->error());
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/assessment-files/f-1/thumbnail"), 0u);
  ASSERT_TRUE(waitForPaintedFrame(*window_));
  EXPECT_TRUE(saveScreenshot(*window_, "persisted_pdf_thumbnail_rendered"));
}

TEST_F(PersistedPdfThumbnailTest, APdfThatCannotBeRenderedKeepsTheBadgeAndOtherKindsGetNoView) {
  // Two bytes that are no PDF make the rendering fail. No widget announces that, so the test runs
  // until idle and checks that the badge is still there.
  const AssessmentFile broken(heldObject("S3-1", "files/broken.pdf", {'n', 'o'}), "f-1", "broken.pdf");
  show(tessarelPersistingPdfThumbnailBuilder(*window_, broken));
  runUntilIdle();
  EXPECT_TRUE(shows("persisted_pdf_thumbnail_placeholder"));
  EXPECT_EQ(find("persisted_pdf_thumbnail_rendered"), nullptr);
  // Attaching needs a rendered page, so a failed rendering sends nothing at all.
  EXPECT_TRUE(backend_.requests().empty());

  const AssessmentFile word(heldObject("S3-2", "files/scope.docx", {}), "f-2", "scope.docx");
  // Null is the builder's answer for a kind it does not handle, so callers have to expect it.
  EXPECT_EQ(tessarelPersistingPdfThumbnailBuilder(*window_, word), nullptr);
  const AssessmentFile drawing(heldObject("S3-3", "files/site.dxf", {}), "f-3", "site.dxf");
  EXPECT_EQ(tessarelPersistingPdfThumbnailBuilder(*window_, drawing), nullptr);
}

TEST_F(PersistedPdfThumbnailTest, AnotherFileRendersAfreshAndTheSameIdsChangeNothing) {
  // Without the container a successful rendering ends in the rendered page, which makes "rendered
  // again" visible as one widget.
  platform::clearGlobalProviderContainer();
  const AssessmentFile broken(heldObject("S3-1", "files/broken.pdf", {'n', 'o'}), "f-1", "broken.pdf");
  // Built directly and not through the builder, because update() needs the concrete type. The
  // window owns it once shown.
  auto* view = Gtk::make_managed<PersistedPdfThumbnail>(broken, broken.file);
  show(view);
  runUntilIdle();
  // The same ids with other bytes: nothing renders again.
  const AssessmentFile sameIds(heldObject("S3-1", "files/broken.pdf", makePdf(1)), "f-1", "broken.pdf");
  // These bytes could be rendered, so the missing page proves that the ids decide and not the
  // content.
  view->update(sameIds, sameIds.file);
  runUntilIdle();
  EXPECT_EQ(find("persisted_pdf_thumbnail_rendered"), nullptr);

  const AssessmentFile other(heldObject("S3-2", "files/plan.pdf", makePdf(1)), "f-2", "plan.pdf");
  // Both the file id and the object id differ now, from f-1 and S3-1 to f-2 and S3-2.
  view->update(other, other.file);
  ASSERT_TRUE(runLoopUntil([&] { return shows("persisted_pdf_thumbnail_rendered"); }));
}

}  // namespace
}  // namespace tessarel::test
