/*
 * Drives the viewer's measure mode from its buttons down to the requests it sends: detecting a
 * scale, finding a saved one, setting one by hand, the toolbar's state, and destruction while a
 * reply is still out. Canned replies are set before the step that asks for them, then the viewer
 * is shown and put into measure mode. A FakeHold keeps a reply back so that the state in between
 * can be checked. Results are read from the widgets, the editor, the recorded requests and the
 * log.
 */
#include "tests/app/screens/assessments/tender/views/document_viewer_measure_fixture.h"

namespace tessarel {
namespace {

TEST_F(DocumentViewerMeasureTest, EnteringDetectsTheScaleOnceWithTheToolsOffUntilItIsUsable) {
  test::FakeHold hold;
  // The reply stays on hold until release(), which gives the test time to see the detecting text
  // and the disabled tools.
  extraction(1, {.body = R"({"success": true, "scale_denominator": 100, "paper_format": "Unknown"})", .hold = hold});
  pageRecord(1, "");
  show();
  enterMeasureMode();
  EXPECT_EQ(cleared_, 1);
  EXPECT_TRUE(viewer_->measureMode());
  EXPECT_FALSE(viewer_->pageView()->gesturesEnabled());
  EXPECT_EQ(button("document_viewer_measure")->get_tooltip_text(), "Exit measure mode");
  EXPECT_FALSE(shown("document_viewer_show_all"));
  // One held reply means the request has reached the backend. Checking the widgets before this
  // point would race with the page lookup that comes first.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  test::pumpEvents();
  EXPECT_TRUE(shown("pdf_measure_scale_detecting"));
  EXPECT_EQ(text("pdf_measure_scale_detecting"), "Detecting scale...");
  EXPECT_FALSE(toolsEnabled());
  hold.release();
  waitUntilDetected();
  EXPECT_EQ(text("pdf_measure_scale_chip"), "1:100 · Unknown");
  EXPECT_EQ(button("pdf_measure_scale_chip")->get_tooltip_text(), "Edit drawing scale");
  EXPECT_TRUE(toolsEnabled());
  EXPECT_EQ(viewer_->editor().pdfPageId(), "P1");
  EXPECT_EQ(sent("POST", pagePath(1, "/extract-scale")), 1u);
  EXPECT_EQ(sent("PUT", pagePath(1, "/scale")), 0u) << "a detected scale is not written to the page";

  // Another page while measuring is only loaded: no extraction of its own.
  DocumentViewerInputs next = inputs_;
  // currentPage counts from zero, while the editor, the overlays and the request paths count pages
  // from one: index 1 is page 2.
  next.currentPage = 1;
  viewer_->setInputs(next);
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().pageNumber() == 2; }));
  // Looked up with its neighbours at the start, then once more for a scale saved since.
  ASSERT_TRUE(runLoopUntil([this] { return sent("GET", pagePath(2)) == 2 && shown("pdf_measure_detect_scale"); }));
  // This text means that no detection was tried. After a failed one the same widget reads "Could
  // not detect scale".
  EXPECT_EQ(text("pdf_measure_set_scale"), "Set scale");
  EXPECT_FALSE(toolsEnabled());
  EXPECT_EQ(sent("POST", pagePath(2, "/extract-scale")), 0u);

  // Coming back to page 1 must use the page kept in memory. The last check of the test counts the
  // extraction requests again and still finds one.
  next.currentPage = 0;
  viewer_->setInputs(next);
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().pageNumber() == 1; }));
  test::pumpEvents();
  EXPECT_EQ(text("pdf_measure_scale_chip"), "1:100 · Unknown") << "the cached page keeps its scale";
  button("pdf_measure_done")->clicked();
  test::pumpEvents();
  EXPECT_FALSE(viewer_->measureMode());
  EXPECT_TRUE(viewer_->pageView()->gesturesEnabled());
  EXPECT_FALSE(shown("pdf_measure_toolbar"));
  // The viewer's own chip takes over from the toolbar's chip, with the detected scale, although
  // that scale was never put to the page.
  EXPECT_EQ(text("document_viewer_scale_chip"), "1:100 · Unknown");
  EXPECT_EQ(sent("POST", pagePath(1, "/extract-scale")), 1u);
}

TEST_F(DocumentViewerMeasureTest, AFailedOrEmptyDetectionOffersDetectScaleAndSaysSo) {
  // A denominator of 0 counts as a failure even when the reply says success, so the three rows end
  // in the same texts and the same single warning.
  const struct {
    const char* label;
    test::FakeResponse reply;
  } cases[] = {
      {"denominator 0", {.body = R"({"success": true, "scale_denominator": 0, "paper_format": "A1"})"}},
      {"no success", {.body = R"({"success": false, "error": "No title block"})"}},
      {"server error", {.status = 500, .body = "boom"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // The log buffer runs on from row to row, so the count of warnings starts at its present size.
    const std::size_t first = AppLoggingService::instance().bufferedRecords().size();
    extraction(1, row.reply);
    show();
    enterMeasureMode();
    waitUntilDetected();
    EXPECT_TRUE(shown("pdf_measure_detect_scale"));
    EXPECT_EQ(text("pdf_measure_set_scale"), "Could not detect scale");
    EXPECT_FALSE(toolsEnabled());
    EXPECT_EQ(test::matchingLogRecords({"warn", "Scale extraction failed: ", {}}, first).size(), 1u);
    // The viewer is destroyed so that the next row starts with a new one, without the page state
    // this row left behind.
    overlay_->remove();
    viewer_.reset();
  }
}

TEST_F(DocumentViewerMeasureTest, ACachedOverlayWithoutAScaleAsksForTheSavedScaleBeforeDetecting) {
  pageRecord(1, R"(, "PDFPage.scaleDenominator": 50, "PDFPage.paperFormat": "A1")");
  show();
  // An overlay with a page id but no scale. Having it in memory must not be taken as proof that
  // the page has no saved scale.
  auto overlay = std::make_shared<PdfPageOverlayData>();
  overlay->pdfPageId = "P1";
  viewer_->setPageOverlay(1, overlay);
  enterMeasureMode();
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().scaleDenominator() == 50.0; }));
  test::pumpEvents();
  EXPECT_EQ(text("pdf_measure_scale_chip"), "1:50 · A1");
  EXPECT_EQ(sent("POST", pagePath(1, "/extract-scale")), 0u);
  // The scale looked up goes into the viewer's overlay as well as the editor, so the two agree on
  // 1:50.
  EXPECT_EQ(viewer_->pageOverlay(1)->scaleDenominator, 50.0);
}

TEST_F(DocumentViewerMeasureTest, ASetScaleIsPutToThePageLoggedAndShownAfterDone) {
  // The failing detection leaves the page without a scale, which brings up the button that opens
  // the scale dialog.
  extraction(1, {.status = 500});
  show();
  enterMeasureMode();
  waitUntilDetected();
  // From here on the lookup finds a page record, whose id the editor is to take after the save.
  // The record holds no scale, so the 1:200 shown later comes from the dialog.
  pageRecord(1, "");
  button("pdf_measure_set_scale")->clicked();
  test::pumpEvents();
  auto* field = findWidgetAs<Gtk::Entry>(*window_, "scale_edit_dialog_denominator");
  ASSERT_NE(field, nullptr);
  field->set_text("200");
  findWidgetAs<Gtk::ComboBoxText>(*window_, "scale_edit_dialog_paper_format")->set_active_id("A2");
  screenshots("document_viewer_scale_dialog");
  button("scale_edit_dialog_apply")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return !test::logRecords("Saved scale 1:200.0 (A2) for page 1").empty(); }));
  ASSERT_EQ(sent("PUT", pagePath(1, "/scale")), 1u);
  for (const test::RecordedRequest& request : backend_.requests()) {
    if (request.method != "PUT") continue;
    EXPECT_EQ(Json::parse(request.body), Json::parse(R"({"scale_denominator": 200.0, "paper_format": "A2"})"));
    // The comparison above treats 200 and 200.0 as equal, so the number's type is checked on its
    // own: it must be sent as a float.
    EXPECT_TRUE(Json::parse(request.body)["scale_denominator"].is_number_float());
  }
  // The page id arrives by a lookup that follows the save, so the chip is read after it.
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().pdfPageId() == "P1"; }));
  test::pumpEvents();
  EXPECT_EQ(text("pdf_measure_scale_chip"), "1:200 · A2");
  EXPECT_TRUE(toolsEnabled());
  button("pdf_measure_done")->clicked();
  test::pumpEvents();
  EXPECT_EQ(text("document_viewer_scale_chip"), "1:200 · A2");
}

TEST_F(DocumentViewerMeasureTest, TheToolbarFollowsTheEditor) {
  show();
  auto overlay = std::make_shared<PdfPageOverlayData>();
  overlay->pdfPageId = "P1";
  overlay->scaleDenominator = 100;
  overlay->paperFormat = "A1";
  // The two ids stand for the two states of an annotation: "0x1a" is stored on the backend,
  // "local-1" is not. The link button is offered for the first and hidden for the second.
  overlay->annotations = {line("0x1a", 0.2), line("local-1", 0.3)};
  viewer_->setPageOverlay(1, overlay);
  enterMeasureMode();
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().annotations().size() == 2; }));
  test::pumpEvents();
  EXPECT_TRUE(toolsEnabled());
  EXPECT_TRUE(shown("pdf_measurement_edit_overlay"));
  screenshots("document_viewer_measuring");
  PdfMeasurementEditorController& editor = viewer_->editor();
  EXPECT_FALSE(button("pdf_measure_rename")->get_sensitive());
  EXPECT_FALSE(button("pdf_measure_delete")->get_sensitive());
  EXPECT_FALSE(shown("pdf_measure_link"));
  editor.select(0);
  test::pumpEvents();
  EXPECT_TRUE(shown("pdf_measure_link")) << "saved on the backend";
  EXPECT_EQ(button("pdf_measure_link")->get_tooltip_text(), "Link to line item");
  EXPECT_TRUE(button("pdf_measure_rename")->get_sensitive());
  editor.select(1);
  test::pumpEvents();
  EXPECT_FALSE(shown("pdf_measure_link")) << "not saved yet";
  // Deletes the selected "local-1", which leaves one annotation and one step to undo. Nothing has
  // been undone yet, so redo stays off.
  button("pdf_measure_delete")->clicked();
  EXPECT_EQ(editor.annotations().size(), 1u);
  EXPECT_TRUE(button("pdf_measure_undo")->get_sensitive());
  EXPECT_FALSE(button("pdf_measure_redo")->get_sensitive());

  findWidgetAs<Gtk::ToggleButton>(*window_, "pdf_measure_tool_polygon")->clicked();
  EXPECT_EQ(editor.tool(), PdfMeasureTool::polygon);
  EXPECT_TRUE(findWidgetAs<Gtk::ToggleButton>(*window_, "pdf_measure_tool_polygon")->get_active());
  EXPECT_FALSE(findWidgetAs<Gtk::ToggleButton>(*window_, "pdf_measure_tool_select")->get_active());
  // A polygon needs three corners before it can be finished: the button is still hidden after two
  // and appears with the third.
  editor.addPolygonVertex({0.1, 0.1});
  editor.addPolygonVertex({0.4, 0.1});
  test::pumpEvents();
  EXPECT_FALSE(shown("pdf_measure_finish"));
  editor.addPolygonVertex({0.4, 0.4});
  test::pumpEvents();
  EXPECT_TRUE(shown("pdf_measure_finish"));
  button("pdf_measure_finish")->clicked();
  // The finished polygon joins the one line left, making two, and the corners are cleared so that
  // the next polygon starts empty.
  EXPECT_EQ(editor.annotations().size(), 2u);
  EXPECT_TRUE(editor.polygonVertices().empty());
  test::pumpEvents();
  EXPECT_FALSE(shown("pdf_measure_finish"));
  EXPECT_TRUE(shown("pdf_measure_color"));
}

TEST_F(DocumentViewerMeasureTest, DestroyedWhileDetectingItSendsAndLogsNothingMore) {
  test::FakeHold hold;
  extraction(1, {.body = R"({"success": true, "scale_denominator": 100, "paper_format": "A1"})", .hold = hold});
  show();
  enterMeasureMode();
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  // Both counts are taken with the extraction request already sent, so anything above them was
  // caused after the viewer went.
  const std::size_t requests = backend_.requests().size();
  const std::size_t first = AppLoggingService::instance().bufferedRecords().size();
  overlay_->remove();
  viewer_.reset();
  // The reply is let go after the viewer is destroyed, so whatever waits for it must cope with the
  // viewer being gone.
  hold.release();
  test::pumpEvents();
  // The hold falls back to 0 once the reply has left it. The events pumped next give a late
  // continuation its chance to run and be noticed.
  EXPECT_TRUE(runLoopUntil([&] { return hold.held() == 0; }));
  test::pumpEvents();
  EXPECT_EQ(backend_.requests().size(), requests);
  EXPECT_TRUE(test::logLines(first).empty()) << testing::PrintToString(test::logLines(first));
}

TEST_F(DocumentViewerMeasureTest, DestroyedWhileSavingAScaleTheScaleStillLandsAndNothingMoreIsAsked) {
  extraction(1, {.status = 500});
  test::FakeHold hold;
  // The handler keeps a copy of the hold. Copies share their state, so the test's own `hold` sees
  // the held reply and can release it.
  backend_.on("PUT", pagePath(1, "/scale"),
              [hold](const test::FakeRequest&) { return test::FakeResponse{.body = "{}", .hold = hold}; });
  show();
  enterMeasureMode();
  waitUntilDetected();
  button("pdf_measure_set_scale")->clicked();
  test::pumpEvents();
  findWidgetAs<Gtk::Entry>(*window_, "scale_edit_dialog_denominator")->set_text("200");
  findWidgetAs<Gtk::ComboBoxText>(*window_, "scale_edit_dialog_paper_format")->set_active_id("A2");
  button("scale_edit_dialog_apply")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  const std::size_t requests = backend_.requests().size();
  const std::size_t first = AppLoggingService::instance().bufferedRecords().size();
  overlay_->remove();
  viewer_.reset();
  hold.release();
  // With the viewer gone there is no widget to watch, so the log record is the sign that the save
  // has completed.
  ASSERT_TRUE(runLoopUntil([] { return !test::logRecords("Saved scale 1:200.0 (A2) for page 1").empty(); }));
  test::pumpEvents();
  EXPECT_EQ(backend_.requests().size(), requests) << "no page lookup after the save";
  // That one line is the record of the save waited for above. A second one would mean that
  // something else went on after the viewer was destroyed.
  EXPECT_EQ(test::logLines(first).size(), 1u) << testing::PrintToString(test::logLines(first));
}

}  // namespace
}  // namespace tessarel
