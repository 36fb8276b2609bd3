/*
 * Checks how edited measurements reach the backend, and how the answers come back into the page's
 * overlay and the editor. The handlers set up here play the result store: they return what was
 * posted with ids filled in. An edit is saved after a delay that runs on a virtual clock. The loop
 * normally jumps to the next timer, and tests that must stop inside the delay turn that off. The
 * last test renders the page and counts pixels to see which theme's blue was painted.
 */
#include "tests/app/screens/assessments/tender/views/document_viewer_measure_fixture.h"

#include <cairomm/surface.h>

#include <cstdlib>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Collection path for posting a new result. With "/" and an id added it addresses one result for
// reading, patching or deleting.
constexpr const char* kResults = "/go-api/image-measurement-results";

// The pixels of `image` drawn in `color`, within a few steps of each channel.
int documentViewerSavePixelsOf(const Cairo::RefPtr<Cairo::ImageSurface>& image, Color color) {
  int count = 0;
  // Compares one 8-bit channel, picked by `shift`. A wanted 0x40 accepts 0x3A to 0x46, a distance
  // of 6. The casts to int come before the subtraction, so a smaller value gives a negative
  // difference and does not wrap round.
  const auto near = [](std::uint32_t pixel, std::uint32_t wanted, int shift) {
    return std::abs(static_cast<int>((pixel >> shift) & 0xFFu) - static_cast<int>((wanted >> shift) & 0xFFu)) <= 6;
  };
  // A null image gives a count of 0, since the loop's condition tests it first.
  for (int y = 0; image && y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      const std::uint32_t pixel = test::pixelAt(image, x, y);
      // A pixel must be more than half opaque to count: alpha 0x81 passes and 0x80 does not.
      if ((pixel >> 24) > 0x80u && near(pixel, color.argb, 16) && near(pixel, color.argb, 8) &&
          near(pixel, color.argb, 0)) {
        ++count;
      }
    }
  }
  return count;
}

// Measuring in virtual time: the save of an edit runs when the loop jumps to its timer.
class DocumentViewerSaveTest : public DocumentViewerMeasureTest {
 protected:
  // The base set-up runs first, then the handlers the saves need are added to the backend.
  void SetUp() override {
    DocumentViewerMeasureTest::SetUp();
    // New annotations take "0x" ids in list order.
    backend_.on("POST", kResults, [this](const test::FakeRequest& request) {
      Json result = Json::parse(request.body);
      for (Json& annotation : result["annotations"]) {
        // An annotation that already has an id keeps it. The counter lasts for the whole test, so
        // a second save carries on from the first. The digits are decimal: the tenth id would be
        // "0x10".
        if (!annotation.contains("id")) annotation["id"] = "0x" + std::to_string(++annotationIds_);
      }
      result["id"] = "R1";
      return test::FakeResponse{.body = result.dump()};
    });
    // Answers the creation of a page record with the same id "P1" that the page lookups use.
    backend_.on("POST", "/go-api/pdf-pages", [](const test::FakeRequest&) {
      return test::FakeResponse{.body = R"({"id": "P1", "pageNumber": 1})"};
    });
    // Accepts the deletion of a result under any id, with an empty 204 reply.
    backend_.onPrefix("DELETE", std::string(kResults) + "/",
                      [](const test::FakeRequest&) { return test::FakeResponse{.status = 204}; });
  }

  // Page 1 with a scale and an agent result of three lines.
  void agentPage() {
    // The page lookup carries the scale and just an empty stub for the result. The annotations
    // themselves come from the second answer, set below for the page's own path.
    pageRecord(1, R"(, "PDFPage.scaleDenominator": 100, "PDFPage.paperFormat": "A3",
                     "PDFPage.imageMeasurementResults": [{}])");
    Json annotations = Json::array();
    // Makes the ids "0xa0", "0xa1" and "0xa2".
    for (int index = 0; index < 3; ++index)
      annotations.push_back(line("0xa" + std::to_string(index), 0.1 * (index + 1))->toJson());
    const Json page = {
        {"id", "P1"},
        {"pageNumber", 1},
        {"imageMeasurementResults",
         Json::array({{{"id", "X"}, {"method", "agent"}, {"source", "ai_agent"}, {"annotations", annotations}}})}};
    backend_.respond("GET", "/go-api/pdf-pages/P1", 200, page.dump());
  }

  // Waits for the page's entry before measuring, so the editor opens on the loaded overlay with
  // its saved scale and annotations.
  void showAndMeasure() {
    show();
    ASSERT_TRUE(runLoopUntil([this] { return viewer_->hasPageOverlayEntry(1); }));
    enterMeasureMode();
    ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().pageNumber() == 1; }));
  }

  std::vector<std::string> editorIds() {
    std::vector<std::string> ids;
    // An annotation without an id shows up as "?", which makes a failed comparison readable.
    for (const auto& annotation : viewer_->editor().annotations()) ids.push_back(annotation->id.value_or("?"));
    return ids;
  }

  // The clock is declared before its scope, so the scope is destroyed first and does not outlive
  // the clock it refers to.
  platform::VirtualClock clock_{1'767'000'000'000};
  platform::ScopedClock scoped_{clock_};
  int annotationIds_ = 0;
};

TEST_F(DocumentViewerSaveTest, TheAgentsAnnotationsAreCopiedAndTheFirstSaveStoresThemAndDeletesTheAgentResult) {
  agentPage();
  showAndMeasure();
  // The copies' ids end in the clock's milliseconds. At the starting time the first would be
  // "annotation_migrated_0_1767000000000".
  const std::string stamp = "_" + std::to_string(clock_.wallMillis());
  EXPECT_EQ(editorIds(), (std::vector<std::string>{"annotation_migrated_0" + stamp, "annotation_migrated_1" + stamp,
                                                   "annotation_migrated_2" + stamp}));
  EXPECT_EQ(viewer_->pageOverlay(1)->agentAnnotations.size(), 3u) << "listed beside the copies until the save";
  viewer_->editor().select(0);
  // Renaming is the edit that starts the save. Making the copies does not send anything by itself,
  // as the next test shows.
  viewer_->editor().renameSelected("Kitchen wall");
  ASSERT_TRUE(runLoopUntil([this] { return sent("DELETE", std::string(kResults) + "/X") == 1; }));
  // The DELETE being sent does not mean its reply has been handled, so the emptied agent list is
  // waited for separately.
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->pageOverlay(1)->agentAnnotations.empty(); }));
  EXPECT_EQ(sent("POST", kResults), 1u);
  EXPECT_EQ(test::logRecords("Deleted absorbed agent result X after migration to drawing_tool").size(), 1u);
  const std::shared_ptr<const PdfPageOverlayData> overlay = viewer_->pageOverlay(1);
  EXPECT_EQ(overlay->agentResultId, std::nullopt);
  EXPECT_EQ(overlay->resultId, "R1");
  // The copies were posted without their local ids, so the handler numbered them from 1, and the
  // editor took those ids over by order in the list.
  EXPECT_EQ(editorIds(), (std::vector<std::string>{"0x1", "0x2", "0x3"}));
  // The undo history must take the new ids too. Otherwise an undo would bring back an annotation
  // under an id the backend does not know.
  for (const auto& entry : viewer_->editor().undoStack()) {
    for (const auto& annotation : entry) EXPECT_TRUE(annotation->id->starts_with("0x")) << *annotation->id;
  }
}

TEST_F(DocumentViewerSaveTest, CopiesDeletedBeforeAnySaveSendNothingAndAreCopiedAgainNextTime) {
  agentPage();
  showAndMeasure();
  for (int copy = 0; copy < 3; ++copy) {
    // The list closes up after each deletion, so index 0 is the next copy every time round.
    viewer_->editor().select(0);
    viewer_->editor().deleteSelected();
  }
  button("pdf_measure_done")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return !viewer_->measureMode(); }));
  enterMeasureMode();
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().annotations().size() == 3; }));
  // The agent result was not deleted, so entering measure mode again makes three new copies and
  // the session names "X" as their source once more.
  EXPECT_EQ(viewer_->editor().session()->absorbedAgentResultId, "X");
  EXPECT_EQ(sent("POST", kResults), 0u);
  EXPECT_EQ(sent("DELETE", std::string(kResults) + "/X"), 0u);
}

TEST_F(DocumentViewerSaveTest, ClosingTheViewerHalfASecondAfterAnEditStillSendsTheSave) {
  extraction(1, {.body = R"({"success": true, "scale_denominator": 100, "paper_format": "A3"})"});
  show();
  enterMeasureMode();
  waitUntilDetected();
  // From here on time moves when the test moves it. It is switched off after the detection so that
  // the waits above could still run their timers.
  clock_.setAutoAdvance(false);
  PdfMeasurementEditorController& editor = viewer_->editor();
  editor.setTool(PdfMeasureTool::line);
  editor.beginDraft({0.1, 0.2});
  editor.updateDraft({0.6, 0.2});
  editor.commitDraft();
  // Half a second lies inside the save's delay, so nothing has been posted yet.
  clock_.advance(500ms);
  EXPECT_EQ(sent("POST", kResults), 0u);
  overlay_->remove();
  viewer_.reset();
  // The clock stands still after the viewer is closed, so the save seen here was sent because of
  // the closing and not by its timer.
  ASSERT_TRUE(runLoopUntil([] {
    return !test::matchingLogRecords({.level = "info", .startsWith = "PDF measurements saved: id=R1, page=1"}).empty();
  }));
  EXPECT_EQ(sent("POST", kResults), 1u);
  EXPECT_EQ(sent("POST", "/go-api/pdf-pages"), 1u);
}

TEST_F(DocumentViewerSaveTest, ClosingTheViewerAsAScaleIsSetStillPutsItAndSavesTheMeasurementsAgainAtIt) {
  std::string stored;
  // `stored` is captured by reference, so the reply is whatever it holds when the request comes.
  // It is filled further down, once the first save has been posted.
  backend_.on("GET", std::string(kResults) + "/R1",
              [&stored](const test::FakeRequest&) { return test::FakeResponse{.body = stored}; });
  backend_.on("PATCH", std::string(kResults) + "/R1", [](const test::FakeRequest& request) {
    Json result = Json::parse(request.body);
    result["id"] = "R1";
    return test::FakeResponse{.body = result.dump()};
  });
  extraction(1, {.status = 500});
  show();
  enterMeasureMode();
  waitUntilDetected();
  PdfMeasurementEditorController& editor = viewer_->editor();
  editor.setTool(PdfMeasureTool::line);
  editor.beginDraft({0.1, 0.2});
  editor.updateDraft({0.6, 0.2});
  editor.commitDraft();
  // The clock still jumps to its timers here, so the first save goes out and the measurements have
  // the result "R1" before the scale changes.
  ASSERT_TRUE(runLoopUntil([this] { return sent("POST", kResults) == 1u; }));
  // The newest request is the POST just waited for. Its body with the id added is what the backend
  // would now return for "R1".
  Json result = Json::parse(backend_.requests().back().body);
  result["id"] = "R1";
  stored = result.dump();
  test::pumpEvents();
  button("pdf_measure_set_scale")->clicked();
  test::pumpEvents();
  findWidgetAs<Gtk::Entry>(*window_, "scale_edit_dialog_denominator")->set_text("200");
  findWidgetAs<Gtk::ComboBoxText>(*window_, "scale_edit_dialog_paper_format")->set_active_id("A2");
  // Stops the clock before the scale is applied, so the delayed save at the new scale has not run
  // when the viewer goes.
  clock_.setAutoAdvance(false);
  button("scale_edit_dialog_apply")->clicked();
  test::runPendingEvents();
  // Gone at once: the scale and the measurements at it are the application's saves by now.
  overlay_->remove();
  viewer_.reset();
  ASSERT_TRUE(runLoopUntil([this] {
    return sent("PATCH", std::string(kResults) + "/R1") == 1u && sent("PUT", pagePath(1, "/scale")) == 1u;
  }));
  test::pumpEvents();
  EXPECT_EQ(sent("PUT", pagePath(1, "/scale")), 1u);
  // The second save patches "R1", so the count of posted results stays at one.
  EXPECT_EQ(sent("POST", kResults), 1u);
  for (const test::RecordedRequest& request : backend_.requests()) {
    if (request.method == "PATCH") {
      EXPECT_EQ(Json::parse(request.body)["scaleReferenceValue"], "1:200");
    }
  }
}

TEST_F(DocumentViewerSaveTest, DeletingOneMeasurementTakesItFromTheBackendTheRecordTheEditorAndTheHighlight) {
  struct Case {
    const char* name;
    unsigned status;
    const char* toast;
  };
  // The same deletion once accepted and once refused: the first must change the record, the editor
  // and the highlight, the second must leave them as they were.
  for (const Case& test :
       {Case{"deleted", 204, "Measurement deleted"}, Case{"refused", 400, "Failed to delete measurement"}}) {
    // The counts of requests below are for one case, so those of the case before are dropped.
    backend_.clearRequests();
    pageRecord(1, R"(, "PDFPage.scaleDenominator": 100, "PDFPage.paperFormat": "A3",
                     "PDFPage.imageMeasurementResults": [{}])");
    // A result drawn by hand is edited under its own ids, unlike the agent's, which is copied
    // first.
    const Json page = {
        {"id", "P1"},
        {"pageNumber", 1},
        {"imageMeasurementResults",
         Json::array({{{"id", "R1"},
                       {"method", "manual_drawing"},
                       {"source", "drawing_tool"},
                       {"annotations", Json::array({line("0xd1", 0.2)->toJson(), line("0xd2", 0.4)->toJson()})}}})}};
    backend_.respond("GET", "/go-api/pdf-pages/P1", 200, page.dump());
    backend_.respond("DELETE", "/go-api/annotations/0xd1", test.status, test.status == 204 ? "" : R"({"error": "no"})");
    showAndMeasure();
    std::vector<std::set<std::string>> highlighted;
    int refreshed = 0;
    DocumentViewerInputs next = inputs_;
    // These callbacks refer to locals of the loop body. The viewer holding them is destroyed at
    // the end of the same round, before the locals go.
    next.services.setHighlightedAnnotations = [&](std::set<std::string> ids) { highlighted.push_back(std::move(ids)); };
    next.services.refreshLineItems = [&] {
      ++refreshed;
      return platform::Future<void>::ready();
    };
    viewer_->setInputs(next);
    const std::size_t logged = test::logLines().size();
    (void)viewer_->deleteAnnotation("0xd1");
    // The case before may still show its toast: wait for this one's.
    ASSERT_TRUE(runLoopUntil([&] { return text("toast_text") == test.toast; }))
        << test.name << ": " << text("toast_text");
    EXPECT_EQ(sent("DELETE", "/go-api/annotations/0xd1"), 1u) << test.name;
    if (test.status == 204) {
      EXPECT_EQ(viewer_->pageOverlay(1)->annotations.size(), 1u);
      EXPECT_EQ(editorIds(), std::vector<std::string>{"0xd2"});
      EXPECT_TRUE(viewer_->editor().canUndo()) << "an undoable edit";
      // One call with an empty set: the highlight is cleared once.
      EXPECT_EQ(highlighted, std::vector<std::set<std::string>>{{}});
      EXPECT_EQ(refreshed, 1);
    } else {
      // A refusal is logged as an error and shown in the toast. The counts start at `logged`, so
      // the other case's lines stay out.
      EXPECT_EQ(test::matchingLogRecords({.level = "error", .startsWith = "Delete annotation failed: "}, logged).size(),
                1u);
      EXPECT_EQ(viewer_->pageOverlay(1)->annotations.size(), 2u);
      EXPECT_EQ(editorIds(), (std::vector<std::string>{"0xd1", "0xd2"}));
      EXPECT_TRUE(highlighted.empty());
      EXPECT_EQ(refreshed, 0);
    }
    overlay_->remove();
    viewer_.reset();
  }
}

// The theme is applied to the whole screen, so the test's last statement puts the default back for
// whatever runs next.
TEST_F(DocumentViewerSaveTest, InTheDarkThemeThePageAndTheEditorDrawTheLengthsInTheDarkThemesColours) {
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  const Color dark = AppSemanticColors::dark().blue;
  const Color light = AppSemanticColors::light().blue;
  // Were the two blues equal, the pixel counts below could not tell one theme from the other.
  ASSERT_NE(dark, light);
  agentPage();
  show();
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->hasPageOverlayEntry(1); }));
  ASSERT_TRUE(test::waitForPaintedFrame(*viewer_->pageView()));
  // First picture: the saved lines as the page view paints them, outside measure mode.
  const Cairo::RefPtr<Cairo::ImageSurface> page = test::renderWidget(*viewer_->pageView());
  EXPECT_GT(documentViewerSavePixelsOf(page, dark), 0) << "the saved lengths' labels";
  EXPECT_EQ(documentViewerSavePixelsOf(page, light), 0);

  // Second picture: the same lines are now the editor's copies, painted while measuring, and must
  // follow the theme as well.
  enterMeasureMode();
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().pageNumber() == 1; }));
  ASSERT_TRUE(test::waitForPaintedFrame(*viewer_->pageView()));
  const Cairo::RefPtr<Cairo::ImageSurface> editing = test::renderWidget(*viewer_->pageView());
  EXPECT_GT(documentViewerSavePixelsOf(editing, dark), 0) << "the edited lengths' labels";
  EXPECT_EQ(documentViewerSavePixelsOf(editing, light), 0);
  (void)ThemeStyleProvider::applyToScreen({});
}

}  // namespace
}  // namespace tessarel
