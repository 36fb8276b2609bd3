// The save of the measurements drawn on a PDF page, driven while the document viewer is rebuilt as the estimation tab
// rebuilds it across its breakpoints: the save goes once, the page's record shown now takes it, and the drawing and
// the tool picked stay with the viewer built again.

#include "tests/app/screens/assessments/tender/views/document_viewer_measure_fixture.h"

#include "platform/async/clock.h"
#include "tests/support/rebuild_during_write.h"

namespace tessarel::document_viewer_rebuild_during_write_test {
namespace {

constexpr const char* kSavedResults = "/go-api/image-measurement-results";

class DocumentViewerRebuildDuringWriteTest : public DocumentViewerMeasureTest {
 protected:
  void SetUp() override {
    DocumentViewerMeasureTest::SetUp();
    backend_.on("POST", "/go-api/pdf-pages", [](const test::FakeRequest&) {
      return test::FakeResponse{.body = R"({"id": "P1", "pageNumber": 1})"};
    });
    extraction(1, {.body = R"({"success": true, "scale_denominator": 100, "paper_format": "A3"})"});
  }

  // The estimation tab builds its viewer again in one turn: the new one is made before the old goes.
  void rebuildViewer() {
    overlay_->remove();
    auto next = std::make_unique<DocumentViewer>(inputs_);
    overlay_->add(*next);
    viewer_ = std::move(next);
    window_->show_all();
    test::pumpEvents();
  }
  [[nodiscard]] std::string drawnAndPicked() {
    if (!viewer_->measureMode()) return "not measuring";
    PdfMeasurementEditorController& editor = viewer_->editor();
    return std::to_string(editor.annotations().size()) + " drawn, " +
           (editor.tool() == PdfMeasureTool::rectangle ? "rectangle" : "another tool");
  }

  platform::VirtualClock clock_{1'767'000'000'000};
  platform::ScopedClock scoped_{clock_};
};

TEST_F(DocumentViewerRebuildDuringWriteTest, AnEditSavedWhileTheViewerIsBuiltAgainIsSavedOnceAndItsDrawingStays) {
  test::runRebuildDuringWrite(
      backend_,
      {.name = "measurement edit save",
       .method = "POST",
       .path = kSavedResults,
       .reply = {.body = R"({"id": "R1", "annotations": []})"},
       .open =
           [this] {
             show();
             enterMeasureMode();
             waitUntilDetected();
           },
       // The user's edit: a line drawn on the page, saved a second later. The viewer built again finds it drawn.
       .press =
           [this] {
             PdfMeasurementEditorController& editor = viewer_->editor();
             if (!editor.annotations().empty()) return;
             editor.setTool(PdfMeasureTool::line);
             editor.beginDraft({0.1, 0.2});
             editor.updateDraft({0.6, 0.2});
             editor.commitDraft();
           },
       .rebuild = [this] { rebuildViewer(); },
       .typeOn = [this] { viewer_->editor().setTool(PdfMeasureTool::rectangle); },
       .typed = [this] { return drawnAndPicked(); },
       .typedAfter = "1 drawn, rectangle",
       .outcomesShown =
           [this] {
             const std::shared_ptr<const PdfPageOverlayData> page = viewer_->pageOverlay(1);
             return page && page->resultId == "R1" ? 1 : 0;
           }});
}

}  // namespace
}  // namespace tessarel::document_viewer_rebuild_during_write_test
