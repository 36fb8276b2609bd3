// "Measurements on this page", rename and link of the document viewer, in a real window over the fake backend with
// the tender state of assessment "a1" and its line-item tree.

#include "app/screens/assessments/tender/views/pdf_annotations_popover.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/views/document_viewer.h"
#include "app/screens/assessments/widgets/measurement_views/annotation_list_item.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/screens/assessments/tender/views/document_viewer_measure_fixture.h"
#include "tests/app/screens/assessments/widgets/measurement_views/measurement_links_window_test_fixture.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kPagePath = "/go-api/assessment/a1/file/F/page/1";

// A horizontal line from 15% to 75% of the page width at height `y`, given as a page fraction. An
// empty `label` leaves the annotation's label unset instead of storing an empty string, and the
// row of such a line is then titled "Line".
Json lineJson(const std::string& id, double y, const std::string& label = "") {
  auto made = std::make_shared<LinearAnnotation>(id, AnnotationPaint{0xFF1E88E5, 3, PaintStyle::stroke},
                                                 AnnotationType::line, Point2D{0.15, y}, Point2D{0.75, y});
  if (!label.empty()) made->label = label;
  return made->toJson();
}

// `method` follows from `source`: "ai_agent" gives "agent", and any other source, such as
// "drawing_tool", gives "manual_drawing".
Json result(const std::string& id, const std::string& source, Json annotations) {
  return {{"id", id},
          {"method", source == "ai_agent" ? "agent" : "manual_drawing"},
          {"source", source},
          {"annotations", std::move(annotations)}};
}

// The backend handlers capture the fixture and read `results` and `deleteHold` when a request
// arrives, so a test sets these before the step that sends the request. The steps build on each
// other: show() first, then measure() if a session is wanted, then open().
class PdfAnnotationsPopoverTest : public test::MeasurementLinksWindowTest {
 protected:
  void SetUp() override {
    MeasurementLinksWindowTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the code
    // below would run on a fixture that was not set up.
    if (IsSkipped()) return;
    // "Walls" carries the link to 0xd1, which is why that row reads "Linked: Walls"; "Gutters" is
    // linked to nothing.
    tree = Json{{"allItems", Json::array({test::lineItem("W", "Walls", {"0xd1"}), test::lineItem("G", "Gutters")})}};
    // Only page 1 has a record.
    backend_.onPrefix("GET", "/go-api/assessment/a1/file/F/page/",
                      [](const FakeRequest&) { return FakeResponse{.status = 404}; });
    // The uid "P1" leads to the request below. The measurement results are one empty object here;
    // the annotations are served only under /go-api/pdf-pages/P1.
    backend_.on("GET", kPagePath, [](const FakeRequest&) {
      return FakeResponse{.body = R"({"page": {"uid": "P1", "PDFPage.scaleDenominator": 100,
                                   "PDFPage.paperFormat": "A3", "PDFPage.imageMeasurementResults": [{}]}})"};
    });
    // The body is built anew for each request, so a change to `results` before show() is what the
    // viewer loads.
    backend_.on("GET", "/go-api/pdf-pages/P1", [this](const FakeRequest&) {
      return FakeResponse{.body = Json{{"id", "P1"}, {"pageNumber", 1}, {"imageMeasurementResults", results}}.dump()};
    });
    // With `deleteHold` set, the 204 is kept back until the test releases it. It has to be set
    // before the delete is confirmed, because the handler reads it as the request comes in.
    backend_.onPrefix("DELETE", "/go-api/annotations/",
                      [this](const FakeRequest&) { return FakeResponse{.status = 204, .hold = deleteHold}; });
    // Answers with the last element whatever its id, so "R1" must stay last in `results` in a test
    // that gets it fetched again.
    backend_.on("GET", "/go-api/image-measurement-results/R1",
                [this](const FakeRequest&) { return FakeResponse{.body = results.back().dump()}; });
    // Echoes the patch, so the saved state the client gets back is exactly what it sent.
    backend_.on("PATCH", "/go-api/image-measurement-results/R1",
                [](const FakeRequest& request) { return FakeResponse{.body = request.body}; });
  }

  // The viewer leaves its container before the base fixture tears down. If the test has closed it
  // already, closeViewer() returns at once.
  void TearDown() override {
    closeViewer();
    MeasurementLinksWindowTest::TearDown();
  }

  void closeViewer() {
    if (!viewer_) return;
    // Lets page renders that are under way finish before the view they belong to is destroyed. A
    // timeout here is not reported; closing goes on regardless.
    if (viewer_->pageView()) runLoopUntil([this] { return viewer_->pageView()->rendersInFlight() == 0; });
    context_->remove(*viewer_);
    viewer_.reset();
  }

  void show() {
    // `currentPage` counts from 0, while the overlay entries and the editor's page number count
    // from 1: page 0 here is the page 1 awaited below.
    DocumentViewerInputs inputs{.assessmentId = "a1", .file = pdfFile(3), .currentPage = 0};
    inputs.onPageChanged = [](int) {};
    inputs.services = DocumentViewerServices::from(container_, "a1");
    inputs.container = &container_;
    viewer_ = std::make_unique<DocumentViewer>(inputs);
    context_->pack_start(*viewer_, Gtk::PACK_EXPAND_WIDGET);
    window_->show_all();
    // Ready and rendered is not enough: the annotations arrive by separate requests, so the wait
    // also covers the overlay entry of page 1. A failed ASSERT leaves only this helper, and the
    // test body runs on.
    ASSERT_TRUE(runLoopUntil([this] {
      return viewer_->pageView() && viewer_->pageView()->isReady() && viewer_->pageView()->rendersInFlight() == 0 &&
             viewer_->hasPageOverlayEntry(1);
    }));
    test::pumpEvents();
  }

  // Needs show() first. The session begins asynchronously, and `editor()` is of use to a test once
  // it reports page 1.
  void measure() {
    find<Gtk::Button>("document_viewer_measure")->clicked();
    ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().pageNumber() == 1; }));
    test::pumpEvents();
  }

  // Opens the popover and waits for its rows.
  void open(std::size_t expected) {
    // `expected` counts the agent's and the drawn rows together, 3 with the default `results`. The
    // progress indicator must be gone too, so that a list still loading is not taken for the final
    // one.
    find<Gtk::Button>("document_viewer_annotations")->clicked();
    ASSERT_TRUE(runLoopUntil([&] {
      return rows().size() == expected && !find<Gtk::Widget>("pdf_annotations_popover_progress");
    })) << rows().size();
  }

  // Gives an empty vector while there is no list, so that a wait can poll it before the popover is
  // built or after it has closed. The pointers are looked up afresh on each call; do not keep them
  // while the main loop runs, as the list may change.
  std::vector<AnnotationListItem*> rows() {
    std::vector<AnnotationListItem*> found;
    auto* list = find<Gtk::Box>("pdf_annotations_popover_list");
    if (!list) return found;
    for (Gtk::Widget* child : list->get_children()) {
      if (auto* row = dynamic_cast<AnnotationListItem*>(child)) found.push_back(row);
    }
    return found;
  }
  std::string rowText(std::size_t index, const std::string& part) {
    return test::findWidgetAs<Gtk::Label>(*rows().at(index), "annotation_list_item_" + part)->get_text();
  }
  // Null when the row has no such button; tests use this to tell an absent button from an
  // insensitive one.
  Gtk::Button* rowButton(std::size_t index, const std::string& part) {
    return test::findWidgetAs<Gtk::Button>(*rows().at(index), "annotation_list_item_" + part);
  }
  bool popoverShown() { return find<Gtk::Widget>("pdf_annotations_popover") != nullptr; }

  void screenshots(const std::string& name) { saveViewerScreenshots(*window_, *viewer_, name); }

  // Three annotations on page 1: one from the agent, a labelled drawn one linked to "Walls", and a
  // drawn one with neither label nor link. R1 stands last for the sake of its GET handler.
  Json results = Json::array(
      {result("X", "ai_agent", Json::array({lineJson("0xa1", 0.2, "Ridge")})),
       result("R1", "drawing_tool", Json::array({lineJson("0xd1", 0.35, "Kitchen wall"), lineJson("0xd2", 0.5)}))});
  std::optional<test::FakeHold> deleteHold;
  std::unique_ptr<DocumentViewer> viewer_;
};

TEST(PdfAnnotationsPopoverPlacementTest, ItsTopRightCornerHangs36BelowTheButtonsBottomRightInsideTheWindow) {
  // The arguments are the button's right and bottom edge. The left edge is 1000 less the popover's
  // width of 440, which gives 560, and the top is 48 + 36 = 84.
  EXPECT_EQ(placePdfAnnotationsPopover(1000, 48), (PdfAnnotationsPopoverPlacement{.left = 560, .top = 84}));
  // 300 - 440 would be -140, outside the window, so the left edge stops at 0.
  EXPECT_EQ(placePdfAnnotationsPopover(300, 48), (PdfAnnotationsPopoverPlacement{.left = 0, .top = 84}));
}

TEST_F(PdfAnnotationsPopoverTest, TheButtonListsAgentThenDrawnUnderItAndATapHighlightsThroughTheTenderState) {
  show();
  auto* button = find<Gtk::Button>("document_viewer_annotations");
  ASSERT_TRUE(button->get_mapped());
  EXPECT_EQ(button->get_tooltip_text(), "Measurements on this page");
  open(3);
  EXPECT_EQ(find<Gtk::Label>("pdf_annotations_popover_title")->get_text(), "Measurements on this page");
  EXPECT_EQ(rowText(0, "title"), "Ridge");
  EXPECT_EQ(rowText(0, "badge"), "Agent");
  EXPECT_EQ(rowText(1, "title"), "Kitchen wall");
  EXPECT_EQ(rowText(1, "subtitle"), "Linked: Walls");
  EXPECT_EQ(rowText(2, "title"), "Line");
  EXPECT_EQ(rowText(2, "badge"), "Drawn");

  // The decorated box is larger than what it frames by the room for its shadow, so the position is
  // measured on its child.
  Gtk::Widget* face = find<DecoratedBox>("pdf_annotations_popover")->get_children().front();
  // The face, inside the shadow's room, against the button's bottom-right corner, in the window's overlay.
  const auto placed = [&] {
    int buttonX = 0, buttonY = 0, faceX = 0, faceY = 0;
    // The translation fails while a widget is not realized or shares no ancestor with the overlay;
    // returning false makes the wait try again.
    if (!button->translate_coordinates(*overlay_, 0, 0, buttonX, buttonY) ||
        !face->translate_coordinates(*overlay_, 0, 0, faceX, faceY)) {
      return false;
    }
    return face->get_allocated_width() == kPdfAnnotationsPopoverWidth &&
           faceX + kPdfAnnotationsPopoverWidth == buttonX + button->get_allocated_width() &&
           faceY == buttonY + button->get_allocated_height() + 36;
  };
  EXPECT_TRUE(runLoopUntil(placed));

  tapRow(*rows()[1]);
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->highlightedAnnotationIds() == std::set<std::string>{"0xd1"}; }));
  // `selected` looks at the row's front child, so the wait lasts until there is just one child and
  // no doubt about which one is read.
  ASSERT_TRUE(runLoopUntil([this] { return rows().size() == 3 && rows()[1]->get_children().size() == 1; }));
  test::pumpEvents();
  const auto selected = [this](std::size_t index) {
    return rows().at(index)->get_children().front()->get_style_context()->has_class("selected");
  };
  EXPECT_TRUE(selected(1));
  EXPECT_FALSE(selected(2));
  screenshots("pdf_annotations_popover");

  // The second tap replaces the highlight: the set holds 0xd2 alone, not both ids.
  tapRow(*rows()[2]);
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->highlightedAnnotationIds() == std::set<std::string>{"0xd2"}; }));
  ASSERT_TRUE(runLoopUntil([&] { return selected(2) && !selected(1); }));

  // A click on the barrier, away from the popover, dismisses it. Both the widget and the viewer's
  // own open flag have to follow.
  test::clickAt(*find<Gtk::Widget>("overlay_dialog_barrier"), 20, 700);
  ASSERT_TRUE(runLoopUntil([this] { return !popoverShown() && !viewer_->annotationsPopoverOpen(); }));
  EXPECT_EQ(viewer_->highlightedAnnotationIds(), std::set<std::string>{"0xd2"}) << "the highlight stays";
  screenshots("pdf_highlighted_annotation");
}

TEST_F(PdfAnnotationsPopoverTest, WhileMeasuringAnAgentAnnotationIsListedTwiceAndUnsavedRowsOfferNeitherLinkNorDelete) {
  results = Json::array({result("X", "ai_agent", Json::array({lineJson("0xa1", 0.2, "Ridge")}))});
  show();
  measure();
  // One stored annotation gives two rows: the agent's saved one, and its counterpart in the
  // editing session, which counts as drawn and has not been saved.
  open(2);
  EXPECT_EQ(rowText(0, "badge"), "Agent");
  EXPECT_TRUE(rowButton(0, "link")->get_sensitive());
  EXPECT_NE(rowButton(0, "delete"), nullptr);
  EXPECT_EQ(rowText(1, "title"), "Ridge");
  EXPECT_EQ(rowText(1, "badge"), "Drawn");
  EXPECT_FALSE(rowButton(1, "link")->get_sensitive());
  EXPECT_EQ(rowButton(1, "link")->get_tooltip_text(), "Available once the drawing is saved");
  EXPECT_EQ(rowButton(1, "delete"), nullptr);
  find<Gtk::Button>("pdf_annotations_popover_close")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return !popoverShown() && !viewer_->annotationsPopoverOpen(); }));
}

TEST_F(PdfAnnotationsPopoverTest, AListHigherThan400ScrollsAndAShorterOneShowsEveryRow) {
  Json many = Json::array();
  // Heights run from 0.05 * 2 = 0.10 to 0.05 * 13 = 0.65, so all twelve lines lie on the page.
  for (int index = 0; index < 12; ++index) many.push_back(lineJson("0xm" + std::to_string(index), 0.05 * (index + 2)));
  results = Json::array({result("R1", "drawing_tool", many)});
  show();
  open(12);
  auto* list = find<Gtk::Box>("pdf_annotations_popover_list");
  // A widget not yet laid out has a height of 1: the popover's list is measured once it is mapped and allocated.
  ASSERT_TRUE(runLoopUntil([&] { return list->get_mapped() && list->get_parent()->get_allocated_height() > 1; }));
  test::pumpEvents();
  // The parent stops at the maximum height while the list inside it keeps its full height; the
  // difference is what scrolls.
  EXPECT_EQ(list->get_parent()->get_allocated_height(), kPdfAnnotationsPopoverListHeight);
  EXPECT_GT(list->get_allocated_height(), kPdfAnnotationsPopoverListHeight);
}

TEST_F(PdfAnnotationsPopoverTest, DeletingOneOfSeveralShowsTheRestAndDeletingTheLastClosesThePopover) {
  results = Json::array({result("R1", "drawing_tool", Json::array({lineJson("0xd1", 0.35), lineJson("0xd2", 0.5)}))});
  show();
  open(2);
  // Deleting takes two clicks, as the confirm button appears only after the first. It is looked up
  // again once it is there.
  const auto deleteRow = [this](std::size_t index) {
    rowButton(index, "delete")->clicked();
    ASSERT_TRUE(runLoopUntil([&] { return rowButton(index, "confirm_delete") != nullptr; }));
    rowButton(index, "confirm_delete")->clicked();
  };
  deleteRow(0);
  ASSERT_TRUE(runLoopUntil([this] { return backend_.requestCount("DELETE", "/go-api/annotations/0xd1") == 1; }));
  ASSERT_TRUE(runLoopUntil([this] { return rows().size() == 1 && rowText(0, "badge") == "Drawn"; }));
  EXPECT_TRUE(viewer_->annotationsPopoverOpen());
  EXPECT_EQ(viewer_->pageOverlay(1)->annotations.size(), 1u);
  // Index 0 again: with 0xd1 gone, 0xd2 has moved up to the first row.
  deleteRow(0);
  ASSERT_TRUE(runLoopUntil([this] { return !popoverShown(); }));
  EXPECT_FALSE(viewer_->annotationsPopoverOpen());
  EXPECT_FALSE(find<Gtk::Button>("document_viewer_annotations")->get_visible()) << "nothing left to list";
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/annotations/0xd2"), 1u);
}

TEST_F(PdfAnnotationsPopoverTest, TheViewerGoneWhileADeleteIsUnderWayClosesThePopoverAndShowsAndLogsNothingMore) {
  deleteHold.emplace();
  show();
  open(3);
  rowButton(1, "delete")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return rowButton(1, "confirm_delete") != nullptr; }));
  rowButton(1, "confirm_delete")->clicked();
  ASSERT_TRUE(runLoopUntil([this] {
    return backend_.requests().size() > 0 && backend_.requestCount("DELETE", "/go-api/annotations/0xd1") == 1;
  }));
  // Counted before the viewer closes, so a message logged by the closing itself would also fail
  // the comparison at the end.
  const std::size_t logged = test::bufferedLogMessages().size();
  closeViewer();
  ASSERT_TRUE(runLoopUntil([this] { return !popoverShown(); }));
  // The answer arrives only now, when the viewer that asked for it is destroyed. It must be
  // dropped without a toast or a log entry.
  deleteHold->release();
  test::pumpEvents();
  EXPECT_TRUE(test::toastTexts(*window_).empty());
  EXPECT_EQ(test::bufferedLogMessages().size(), logged);
}

TEST_F(PdfAnnotationsPopoverTest, RenameNamesTheSelectedMeasurementBlanksTakeTheNameAwayAndCancelEditsNothing) {
  show();
  measure();
  viewer_->editor().select(0);
  struct Case {
    const char* typed;
    const char* button;
    std::optional<std::string> label;
    bool edits;
  };
  // The cases share one annotation and run in order. "cancel" comes first, while the label is
  // still "Kitchen wall"; three blanks then remove the label altogether, and "  North wall " is
  // stored without its outer blanks.
  for (const Case& test : {Case{"Pantry", "cancel", "Kitchen wall", false}, Case{"   ", "confirm", std::nullopt, true},
                           Case{"  North wall ", "confirm", "North wall", true}}) {
    // Taken anew in each round, because a confirmed rename adds one undo step and a cancelled one
    // adds none.
    const std::size_t undo = viewer_->editor().undoStack().size();
    find<Gtk::Button>("pdf_measure_rename")->clicked();
    ASSERT_TRUE(runLoopUntil([this] { return find<Gtk::Entry>("page_measurement_rename_dialog_field") != nullptr; }));
    auto* field = find<Gtk::Entry>("page_measurement_rename_dialog_field");
    EXPECT_EQ(find<Gtk::Label>("page_measurement_rename_dialog_title")->get_text(), "Rename Measurement");
    EXPECT_EQ(find<Gtk::Label>("page_measurement_rename_dialog_field_label")->get_text(), "Name");
    EXPECT_EQ(field->get_placeholder_text(), "e.g. Kitchen wall");
    // is_focus() asks for the focus widget within the window, so it holds even if the test window
    // is not the active one.
    EXPECT_TRUE(field->is_focus());
    field->set_text(test.typed);
    find<Gtk::Button>(std::string("page_measurement_rename_dialog_") + test.button)->clicked();
    ASSERT_TRUE(runLoopUntil([this] { return !find<Gtk::Widget>("page_measurement_rename_dialog"); }));
    test::pumpEvents();
    EXPECT_EQ(viewer_->editor().selectedAnnotation()->label, test.label) << test.typed;
    EXPECT_EQ(viewer_->editor().undoStack().size(), undo + (test.edits ? 1 : 0)) << test.typed;
  }
}

TEST_F(PdfAnnotationsPopoverTest, TheToolbarsLinkOpensTheLinkDialogForTheSelectedSavedMeasurement) {
  show();
  measure();
  viewer_->editor().select(0);
  // Lets the toolbar take in the new selection before its button is inspected.
  test::pumpEvents();
  auto* link = find<Gtk::Button>("pdf_measure_link");
  ASSERT_TRUE(link && link->get_visible() && link->get_sensitive());
  link->clicked();
  ASSERT_TRUE(dialogShown());
  find<Gtk::Button>("link_annotation_dialog_cancel")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return !find<Gtk::Widget>("link_annotation_dialog"); }));
  // Opening the dialog and cancelling it must send nothing to the backend.
  EXPECT_TRUE(linkCalls().empty());
}

}  // namespace
}  // namespace tessarel
