/*
 * Tests the rows that list annotations, first on their own, then inside the page dialog, and then
 * through the photo view that opens that dialog. Single rows are built by showRow and searched one
 * at a time, because their child widgets share the same names. Several tests destroy a row or view
 * while its future is unfinished and check that the late result shows, logs and requests nothing.
 * The photo view tests also cover the order in which a pending save and the list load reach the
 * backend.
 */
#include "app/screens/assessments/widgets/measurement_views/annotation_list_item.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_drawing_toolbar.h"
#include "app/services/providers/assessment_line_items.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "tests/app/screens/assessments/widgets/measurement_views/measurement_links_window_test_fixture.h"
#include "tests/shared/src/files/log_records.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using test::FakeRequest;
using test::FakeResponse;
using test::toastTexts;

// An unset label and an empty one are different inputs here, and a row has to fall back to the
// type name for both.
std::shared_ptr<Annotation> oval(const std::string& id, std::optional<std::string> label = {}) {
  auto made = std::make_shared<OvalAnnotation>(id, AnnotationPaint{}, Rect2D{0.1, 0.1, 0.2, 0.2});
  made->label = std::move(label);
  return made;
}

std::shared_ptr<Annotation> arrow(const std::string& id) {
  return std::make_shared<LinearAnnotation>(id, AnnotationPaint{}, AnnotationType::arrow, Point2D{0, 0},
                                            Point2D{0.5, 0.5});
}

class AnnotationListItemTest : public test::MeasurementLinksWindowTest {
 protected:
  // The fixture owns the row and the box only displays it. The returned reference stays valid when
  // more rows are added, since the vector moves the pointers and not the rows.
  AnnotationListItem& showRow(AnnotationListItemParams params) {
    rows_.push_back(std::make_unique<AnnotationListItem>(std::move(params), container_));
    context_->pack_start(*rows_.back(), Gtk::PACK_SHRINK);
    context_->show_all();
    return *rows_.back();
  }
  // Searches below the given root only. With two rows on screen, a search of the whole window
  // could return a widget of the wrong row.
  template <class T>
  T* in(Gtk::Widget& root, const std::string& name) {
    return test::findWidgetAs<T>(root, "annotation_list_item_" + name);
  }
  // Takes the rows out of the box and destroys them before the base TearDown, while the window and
  // the container they were built with still exist.
  void TearDown() override {
    for (auto& row : rows_) context_->remove(*row);
    rows_.clear();
    MeasurementLinksWindowTest::TearDown();
  }

  std::vector<std::unique_ptr<AnnotationListItem>> rows_;
};

TEST_F(AnnotationListItemTest, ARowIsTitledByItsTypeWithoutALabelAndShowsItsLinks) {
  // The item has no name, so the subtitle falls back to its id, L1.
  auto nameless = std::make_shared<LineItem>(LineItem::fromJson(Json{{"id", "L1"}}));
  nameless->measurementRefs.push_back({.annotationId = "0x7"});
  AnnotationListItem& ovalRow =
      showRow({.entry = {oval("0x7", ""), true}, .assessmentId = "a1", .allItems = {nameless}});
  EXPECT_EQ(in<Gtk::Label>(ovalRow, "title")->get_text(), "Oval");
  EXPECT_EQ(in<Gtk::Label>(ovalRow, "badge")->get_text(), "Agent");
  EXPECT_EQ(in<Gtk::Label>(ovalRow, "subtitle")->get_text(), "Linked: L1");
  EXPECT_EQ(in<Gtk::Button>(ovalRow, "link")->get_tooltip_text(), "Link to line item");
  EXPECT_FALSE(in<Gtk::Button>(ovalRow, "delete")) << "no delete without onDelete";

  AnnotationListItem& arrowRow =
      showRow({.entry = {arrow("annotation_0_1700000000000"), false},
               .assessmentId = "a1",
               .onDelete = [](std::shared_ptr<Annotation>) { return platform::Future<void>::ready(); }});
  EXPECT_EQ(in<Gtk::Label>(arrowRow, "title")->get_text(), "Arrow");
  EXPECT_EQ(in<Gtk::Label>(arrowRow, "badge")->get_text(), "Drawn");
  EXPECT_EQ(in<Gtk::Label>(arrowRow, "subtitle")->get_text(), "Not linked");
  EXPECT_FALSE(in<Gtk::Button>(arrowRow, "link")->get_sensitive());
  EXPECT_EQ(in<Gtk::Button>(arrowRow, "link")->get_tooltip_text(), "Available once the drawing is saved");
  EXPECT_FALSE(in<Gtk::Button>(arrowRow, "delete")) << "an unsaved drawing cannot be deleted from the list";
}

TEST_F(AnnotationListItemTest, DeleteAsksInlineAndAFailedDeleteIsOnlyLoggedAndTheRowReturns) {
  int deletes = 0;
  AnnotationListItem& row =
      showRow({.entry = {oval("0x8", "Tank"), false},
               .assessmentId = "a1",
               .onDelete = [&deletes](std::shared_ptr<Annotation>) -> platform::Future<void> {
                 ++deletes;
                 return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("refused")));
               }});
  in<Gtk::Button>(row, "delete")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return in<Gtk::Button>(row, "confirm_delete") != nullptr; }, 5s));
  // Cancelling brings the delete button back without calling onDelete, and the same row can then
  // be asked again.
  in<Gtk::Button>(row, "cancel_delete")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return in<Gtk::Button>(row, "delete") != nullptr; }, 5s));
  EXPECT_EQ(deletes, 0);

  in<Gtk::Button>(row, "delete")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return in<Gtk::Button>(row, "confirm_delete") != nullptr; }, 5s));
  in<Gtk::Button>(row, "confirm_delete")->clicked();
  // The delete button coming back is the sign that the row has dealt with the failed future, so
  // the log and the toasts are read only after this.
  ASSERT_TRUE(test::runLoopUntil([&] { return in<Gtk::Button>(row, "delete") != nullptr; }, 5s));
  EXPECT_EQ(deletes, 1);
  int logged = 0;
  // The comparison adds 1 for each exact match, so a failure logged twice would fail the check
  // below as well.
  for (const std::string& line : test::bufferedLogMessages()) logged += line == "Delete annotation failed: refused";
  EXPECT_EQ(logged, 1);
  EXPECT_TRUE(toastTexts(*window_).empty());
}

TEST_F(AnnotationListItemTest, ARowDestroyedDuringItsDeleteLogsShowsAndCallsNothingMoreWhenTheDeleteFails) {
  // The callback captures a copy that shares its state with this one, so the test decides when the
  // delete fails: after the row is gone.
  platform::Completer<void> deleting;
  int deletes = 0;
  showRow({.entry = {oval("0x8", "Tank"), false},
           .assessmentId = "a1",
           .onDelete = [&deletes, deleting](std::shared_ptr<Annotation>) {
             ++deletes;
             return deleting.future();
           }});
  in<Gtk::Button>(*rows_.back(), "delete")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return in<Gtk::Button>(*rows_.back(), "confirm_delete") != nullptr; }, 5s));
  in<Gtk::Button>(*rows_.back(), "confirm_delete")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return deletes == 1; }, 5s));
  // The log is compared by size, so the count is taken just before the row is destroyed and any
  // later message shows.
  const std::size_t logged = test::bufferedLogMessages().size();
  context_->remove(*rows_.back());
  // Destroys the row. Dropping it from rows_ also keeps TearDown from removing it a second time.
  rows_.pop_back();
  // The failure arrives with no row left to receive it. A continuation that still used the row
  // would touch freed memory.
  deleting.completeError(std::make_exception_ptr(std::runtime_error("refused")));
  test::runLoopUntil([] { return false; }, 100ms);
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(test::bufferedLogMessages().size(), logged);
  EXPECT_TRUE(toastTexts(*window_).empty());
  EXPECT_FALSE(find<Gtk::Widget>("annotation_list_item_delete"));
}

// The dialog gets no line items from the caller and no delete callback, so the links have to come
// from the assessment's tree and the rows have no delete button.
TEST_F(AnnotationListItemTest, ThePageDialogListsTheRowsWithTheLinkButtonOnly) {
  const std::vector<PageAnnotationEntry> entries{{oval("0x9", "Roof vent"), true}, {arrow("0x5"), false}};
  platform::Future<void> shown = showPageAnnotationsDialog("a1", *context_, entries, container_);
  ASSERT_TRUE(test::runLoopUntil([this] { return find<Gtk::Label>("annotation_list_item_subtitle") != nullptr; }, 5s));
  // The rows can appear before the tree is loaded, so this waits for the text itself. The first
  // row is 0x9, which is linked to both the parent and its child.
  ASSERT_TRUE(test::runLoopUntil(
      [this] {
        auto* subtitle = find<Gtk::Label>("annotation_list_item_subtitle");
        return subtitle && subtitle->get_text() == "Linked: Roof, Roof sheeting";
      },
      5s));
  EXPECT_FALSE(find<Gtk::Button>("annotation_list_item_delete"));
  test::saveScreenshot(*window_, "page_annotations_dialog");
  find<Gtk::Button>("page_annotations_dialog_close")->clicked();
  test::runUntilComplete(shown);
}

using ImageMeasurementLinksTest = test::MeasuredPhotoWindowTest;

TEST_F(ImageMeasurementLinksTest, LinksWithNothingSavedSaysSoAndAFailedLoadSaysThat) {
  ImageMeasurementView& view = showView();
  test::runUntilComplete(view.showAnnotationLinks());
  EXPECT_EQ(toastTexts(*window_), std::vector<std::string>{"No saved measurements to link yet"});
  failList = true;
  // The same view is used again with the list request failing. The first toast may still be up, so
  // the new one is searched for among all of them.
  test::runUntilComplete(view.showAnnotationLinks());
  const std::vector<std::string> toasts = toastTexts(*window_);
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Failed to load measurements"), toasts.end());
}

TEST_F(ImageMeasurementLinksTest, LinksSendsAPendingSaveFirstAndListsWhatItSaved) {
  ImageMeasurementView& view = showView();
  PainterController& canvas = *view.state().painter().painterController();
  canvas.addDrawables(
      {std::make_shared<const LineDrawable>(Point2D{300, 300}, 100, Paint{.color = kBlack, .strokeWidth = 3})});
  // Adding a drawable from code is not a user's stroke, so the state is told about it here. That
  // is what makes a save pending.
  view.state().drawableCreated();
  ASSERT_TRUE(view.state().savePending());
  platform::Future<void> links = view.showAnnotationLinks();
  ASSERT_TRUE(test::runLoopUntil([this] { return find<Gtk::Label>("annotation_list_item_title") != nullptr; }, 5s));
  std::vector<std::string> calls;
  for (const FakeRequest& request : backend_.requests()) {
    // Keeps only the requests for measurement results, as opening the dialog may fetch line items
    // too.
    if (request.path.find("image-measurement-results") != std::string::npos) calls.push_back(request.method);
  }
  // The first GET is the view's own load. The POST has to come before the second GET, or the
  // dialog would list the photo without the new line.
  EXPECT_EQ(calls, (std::vector<std::string>{"GET", "POST", "GET"}));
  EXPECT_EQ(find<Gtk::Label>("annotation_list_item_title")->get_text(), "Line");
  find<Gtk::Button>("page_annotations_dialog_close")->clicked();
  test::runUntilComplete(links);
}

TEST_F(ImageMeasurementLinksTest, AViewDestroyedWhileLinksLoadsShowsLogsAndOpensNothing) {
  ImageMeasurementView& view = showView();
  test::FakeHold hold;
  // Installed after the view is shown, so that it is the load started by the links button that
  // hangs.
  backend_.on("GET", test::kListPath, [hold](const FakeRequest&) { return FakeResponse{.body = "[]", .hold = hold}; });
  platform::Future<void> links = view.showAnnotationLinks();
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }, 5s));
  const std::size_t logged = test::bufferedLogMessages().size();
  const std::size_t requests = backend_.requests().size();
  context_->remove(*view_);
  // The view reference dangles from here on, so the rest of the test uses only the window, the log
  // and the backend.
  view_.reset();
  hold.release();
  test::runLoopUntil([] { return false; }, 100ms);
  EXPECT_TRUE(toastTexts(*window_).empty());
  EXPECT_FALSE(find<Gtk::Widget>("page_annotations_dialog"));
  EXPECT_EQ(test::bufferedLogMessages().size(), logged);
  // An unchanged count shows that the resumed code did not go on to fetch anything for a dialog
  // nobody can see.
  EXPECT_EQ(backend_.requests().size(), requests);
}

}  // namespace
}  // namespace tessarel
