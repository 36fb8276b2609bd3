/*
 * Plays edits, drafts, moves, undo and redo on a PdfMeasurementEditorController and checks the
 * list, the selection, both history stacks and how often its callbacks ran. Plain edits are table
 * rows: each Sequence holds Step closures that runSequences plays on a fresh Rig, comparing the
 * outcome with the text stateOf builds. Tests that need more than ids, such as paint, coordinates
 * or whether two entries share an object, call the controller directly. A Rig puts the controller
 * under a virtual clock, which makes the ids of new annotations predictable.
 */
#include "app/services/measurement/pdf_measurement_editor_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/stream.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel::pdf_measurement_editor_controller_test {
namespace {

using Controller = PdfMeasurementEditorController;
using AnnotationList = Controller::AnnotationList;

// The id of a new annotation ends in the number of annotations already in the list and the clock's
// milliseconds. This start value is therefore the 1000 in the expected ids: the first annotation
// drawn on the seeded page is annotation_2_1000, and after advance(5) on an empty page the id is
// annotation_0_1005. A change here means changing those strings too.
constexpr std::int64_t kStart = 1000;
// Has to equal the controller's default draw colour. The rows that set "the current colour again"
// pass kRed to a controller whose colour nobody has touched, and two of them expect no
// notification for it.
constexpr std::uint32_t kRed = 0xFFF44336;
constexpr std::uint32_t kBlue = 0xFF2196F3;

// The page every case starts from, unless it starts empty: a rectangle "r" (blue, width 0, labelled "Wall") and a
// line "l" (red, width 3).
AnnotationList seededPage() {
  // A recolour turns the width 0 into 3, which the recolour test checks on this annotation. Each
  // call builds new objects, so tests do not see each other's edits.
  auto rect = std::make_shared<RectangleAnnotation>("r", AnnotationPaint{.color = kBlue, .strokeWidth = 0},
                                                    Rect2D{0.2, 0.2, 0.5, 0.5});
  rect->label = "Wall";
  auto line = std::make_shared<LinearAnnotation>("l", AnnotationPaint{.color = kRed, .strokeWidth = 3},
                                                 AnnotationType::line, Point2D{0.1, 0.6}, Point2D{0.4, 0.9});
  return {rect, line};
}

// The controller under a virtual clock, counting its notifications and its onChanged calls.
class Rig {
 public:
  // Members are initialised in the order they are declared, so clock_ is ready when scoped_ takes
  // it. The controller comes earlier and is built before the virtual clock is in force; the
  // expected ids still hold because the time is read when an annotation is made, as the id ending
  // in 1005 shows.
  Rig() : scoped_(clock_) {
    listening_ = controller.addListener([this] { ++notified; });
  }

  // Call it after the setup, so the counts cover just the calls under test. Starting a session
  // notifies once by itself and would otherwise shift the expected numbers.
  void resetCounts() {
    notified = 0;
    changed = 0;
  }
  void advance(std::int64_t ms) { clock_.advance(std::chrono::milliseconds(ms)); }

  int notified = 0;
  int changed = 0;
  // Its place among the members matters. The counters stand before it, so they exist before a
  // callback can raise them, and listening_ stands after it, so the subscription is dropped before
  // the controller is destroyed.
  Controller controller{[this] { ++changed; }};

 private:
  platform::Subscription listening_;
  platform::VirtualClock clock_{kStart};
  platform::ScopedClock scoped_;
};

// Gives "[r,l]" for the seeded page and "[]" for an empty one; an annotation without an id appears
// as "?".
std::string ids(const AnnotationList& list) {
  std::string text;
  for (const auto& annotation : list) text += (text.empty() ? "" : ",") + annotation->id.value_or("?");
  return "[" + text + "]";
}

// The list, the selection and both stacks (each entry as its ids), as one line.
std::string stateOf(const Controller& controller) {
  std::string text = ids(controller.annotations());
  text += " sel ";
  // The index is printed as stored, without a look at the list, so a selection past the end is
  // visible: pick(5) on the page of two gives "sel 5". A dash means that nothing is selected.
  text += controller.selectedIndex() ? std::to_string(*controller.selectedIndex()) : "-";
  text += " undo";
  // The oldest entry comes first, so the last one printed is what the next undo restores. Only ids
  // are shown: after a rename and a recolour of "l" the stack reads "[r,l] [r,l]", two steps that
  // look alike here. Label and paint need checks of their own for that reason.
  for (const AnnotationList& entry : controller.undoStack()) text += " " + ids(entry);
  text += " redo";
  for (const AnnotationList& entry : controller.redoStack()) text += " " + ids(entry);
  return text;
}

using Step = std::function<void(Rig&)>;

// One row of the table. The state is compared as a whole, so a row also pins the selection and the
// stacks when its label speaks of something else. The two counts default to 0 and cover the steps
// alone.
struct Sequence {
  std::string label;
  bool seeded = true;
  std::vector<Step> setup;  // not counted
  std::vector<Step> steps;
  std::string state;
  int notified = 0;
  int changed = 0;
};

// Each row gets its own Rig, so rows do not depend on their order and the clock starts at kStart
// again. The counters are reset between setup and steps, which also drops the notification of
// startSession. EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the
// trace names the row that failed.
void runSequences(const std::vector<Sequence>& sequences) {
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.label);
    Rig rig;
    rig.controller.startSession(sequence.seeded ? seededPage() : AnnotationList{}, {.pageNumber = 1});
    for (const Step& step : sequence.setup) step(rig);
    rig.resetCounts();
    for (const Step& step : sequence.steps) step(rig);
    EXPECT_EQ(stateOf(rig.controller), sequence.state);
    EXPECT_EQ(rig.notified, sequence.notified);
    EXPECT_EQ(rig.changed, sequence.changed);
  }
}

Step tool(PdfMeasureTool tool) {
  return [tool](Rig& rig) { rig.controller.setTool(tool); };
}
// The index is passed on unchecked, and the controller keeps one that lies past the end of the
// list. Rows use that to show that deletion, rename and recolour leave the list alone in such a
// case.
Step pick(std::optional<std::size_t> index) {
  return [index](Rig& rig) { rig.controller.select(index); };
}
// Under the line or rectangle tool this makes three notifications, one for each call, but a single
// onChanged, from the commit. With tool() in front the first row therefore expects 4 and 1, while
// the row that has its tool set in the setup expects 3 and 1.
Step drag(Point2D from, Point2D to) {
  return [from, to](Rig& rig) {
    rig.controller.beginDraft(from);
    rig.controller.updateDraft(to);
    rig.controller.commitDraft();
  };
}
Step vertex(double x, double y) {
  return [x, y](Rig& rig) { rig.controller.addPolygonVertex({x, y}); };
}
// Moves the clock and nothing else, so it adds nothing to either count; its effect shows in the id
// of the next annotation.
Step advance(std::int64_t ms) {
  return [ms](Rig& rig) { rig.advance(ms); };
}
// These four steps need no argument and capture nothing, so the rows can share them.
const Step kUndo = [](Rig& rig) { rig.controller.undo(); };
const Step kRedo = [](Rig& rig) { rig.controller.redo(); };
const Step kDelete = [](Rig& rig) { rig.controller.deleteSelected(); };
const Step kClosePolygon = [](Rig& rig) { rig.controller.closePolygon(); };
Step rename(std::optional<std::string> label) {
  return [label](Rig& rig) { rig.controller.renameSelected(label); };
}
// One call can do two things: set the draw colour and recolour the selected annotation. The two
// are judged apart, so passing the current draw colour is still an edit when the selected
// annotation has another one, as with kRed on the blue "r".
Step colour(std::uint32_t argb) {
  return [argb](Rig& rig) { rig.controller.setDrawColor(Color{argb}); };
}

TEST(PdfMeasurementEditorControllerTest, EditsFollowTheirSequencesThroughTheListTheSelectionAndBothStacks) {
  // To read a row, follow the stacks. In the row that renames after an undo, deleting "r" pushes
  // [r,l], undo takes that entry back into the list and leaves [l] for redo, and the rename pushes
  // [r,l] again and drops [l]. Undo and deletion clear the selection, which is why that row picks
  // an annotation again before it renames.
  runSequences({
      {.label = "the first line on an empty page carries the count 0 and the clock's milliseconds",
       .seeded = false,
       .steps = {tool(PdfMeasureTool::line), drag({0.1, 0.1}, {0.4, 0.4})},
       .state = "[annotation_0_1000] sel - undo [] redo",
       .notified = 4,
       .changed = 1},
      {.label = "after the undo that removed it the next one carries 0 again, at a later time",
       .seeded = false,
       .setup = {tool(PdfMeasureTool::rectangle), drag({0.1, 0.1}, {0.4, 0.4})},
       .steps = {kUndo, advance(5), drag({0.5, 0.5}, {0.6, 0.7})},
       .state = "[annotation_0_1005] sel - undo [] redo",
       .notified = 4,
       .changed = 2},
      {.label = "a new annotation counts the ones before it",
       .setup = {tool(PdfMeasureTool::line)},
       .steps = {drag({0.1, 0.1}, {0.4, 0.4})},
       .state = "[r,l,annotation_2_1000] sel - undo [r,l] redo",
       .notified = 3,
       .changed = 1},
      {.label = "closing a polygon of 2 vertices changes nothing and tells nobody",
       .setup = {tool(PdfMeasureTool::polygon), vertex(0.1, 0.1), vertex(0.2, 0.1)},
       .steps = {kClosePolygon},
       .state = "[r,l] sel - undo redo",
       .notified = 0,
       .changed = 0},
      {.label = "closing a polygon of 3 vertices appends it as one edit",
       .setup = {tool(PdfMeasureTool::polygon), vertex(0.1, 0.1), vertex(0.2, 0.1), vertex(0.2, 0.2)},
       .steps = {kClosePolygon},
       .state = "[r,l,annotation_2_1000] sel - undo [r,l] redo",
       .notified = 1,
       .changed = 1},
      {.label = "undo after a deletion puts it back at its old position and redo removes it again",
       .setup = {pick(0)},
       .steps = {kDelete, kUndo},
       .state = "[r,l] sel - undo redo [l]",
       .notified = 2,
       .changed = 2},
      {.label = "redo after undoing a deletion removes it again",
       .setup = {pick(0), kDelete, kUndo},
       .steps = {kRedo},
       .state = "[l] sel - undo [r,l] redo",
       .notified = 1,
       .changed = 1},
      {.label = "a new edit after an undo empties the redo stack",
       .setup = {pick(0), kDelete, kUndo, pick(1)},
       .steps = {rename("Door")},
       .state = "[r,l] sel 1 undo [r,l] redo",
       .notified = 1,
       .changed = 1},
      {.label = "undo and redo on empty stacks do nothing",
       .steps = {kUndo, kRedo},
       .state = "[r,l] sel - undo redo",
       .notified = 0,
       .changed = 0},
      {.label = "the line tool clears the selection",
       .setup = {pick(1)},
       .steps = {tool(PdfMeasureTool::line)},
       .state = "[r,l] sel - undo redo",
       .notified = 1,
       .changed = 0},
      {.label = "the select tool keeps the selection",
       .setup = {tool(PdfMeasureTool::line), pick(1)},
       .steps = {tool(PdfMeasureTool::select)},
       .state = "[r,l] sel 1 undo redo",
       .notified = 1,
       .changed = 0},
      {.label = "the current tool again changes and tells nothing",
       .setup = {pick(1)},
       .steps = {tool(PdfMeasureTool::select)},
       .state = "[r,l] sel 1 undo redo",
       .notified = 0,
       .changed = 0},
      {.label = "the current colour again without a selection tells nobody",
       .steps = {colour(kRed)},
       .state = "[r,l] sel - undo redo",
       .notified = 0,
       .changed = 0},
      {.label = "the current colour again recolours a selected annotation of another colour as one step",
       .setup = {pick(0)},
       .steps = {colour(kRed)},
       .state = "[r,l] sel 0 undo [r,l] redo",
       .notified = 1,
       .changed = 1},
      {.label = "the current colour again on a selected annotation of that colour does nothing",
       .setup = {pick(1)},
       .steps = {colour(kRed)},
       .state = "[r,l] sel 1 undo redo",
       .notified = 0,
       .changed = 0},
      {.label = "another colour without a selection only notifies",
       .steps = {colour(kBlue)},
       .state = "[r,l] sel - undo redo",
       .notified = 1,
       .changed = 0},
      {.label = "the selection survives a rename and a recolour",
       .setup = {pick(1)},
       .steps = {rename("Kerb"), colour(kBlue)},
       .state = "[r,l] sel 1 undo [r,l] [r,l] redo",
       .notified = 2,
       .changed = 2},
      {.label = "a deletion clears the selection",
       .setup = {pick(1)},
       .steps = {kDelete},
       .state = "[r] sel - undo [r,l] redo",
       .notified = 1,
       .changed = 1},
      {.label = "undo clears the selection",
       .setup = {pick(1), rename("Kerb")},
       .steps = {kUndo},
       .state = "[r,l] sel - undo redo [r,l]",
       .notified = 1,
       .changed = 1},
      {.label = "redo clears the selection",
       .setup = {pick(1), rename("Kerb"), kUndo, pick(1)},
       .steps = {kRedo},
       .state = "[r,l] sel - undo [r,l] redo",
       .notified = 1,
       .changed = 1},
      {.label = "past the end of the list deletion and rename do nothing",
       .steps = {pick(2), kDelete, rename("Gone")},
       .state = "[r,l] sel 2 undo redo",
       .notified = 1,
       .changed = 0},
      {.label = "past the end of the list a colour changes only the draw colour",
       .setup = {pick(5)},
       .steps = {colour(kBlue)},
       .state = "[r,l] sel 5 undo redo",
       .notified = 1,
       .changed = 0},
      {.label = "selecting the selected position again tells nobody",
       .setup = {pick(0)},
       .steps = {pick(0)},
       .state = "[r,l] sel 0 undo redo",
       .notified = 0,
       .changed = 0},
      {.label = "selection, tool, scale and drafts never call onChanged",
       .steps = {pick(0), pick(std::nullopt), tool(PdfMeasureTool::rectangle),
                 [](Rig& rig) {
                   // The 11 notifications of this row are two picks, three tool changes, these
                   // four calls, one vertex and one cursor move. None of them edits the list, so
                   // onChanged stays at 0 and the undo stack stays empty.
                   rig.controller.setScale("A1", 100);
                   rig.controller.beginDraft({0.1, 0.1});
                   rig.controller.updateDraft({0.2, 0.2});
                   rig.controller.cancelDrafts();
                 },
                 tool(PdfMeasureTool::polygon), vertex(0.1, 0.1),
                 [](Rig& rig) {
                   rig.controller.updatePolygonCursor({0.3, 0.3});
                 },
                 tool(PdfMeasureTool::select)},
       .state = "[r,l] sel - undo redo",
       .notified = 11,
       .changed = 0},
      {.label = "ending the session empties the list and both stacks",
       .setup = {pick(0), kDelete, kUndo},
       .steps = {[](Rig& rig) { rig.controller.endSession(); }},
       .state = "[] sel - undo redo",
       .notified = 1,
       .changed = 0},
  });
}

TEST(PdfMeasurementEditorControllerTest, NewAnnotationsAreRedStrokesOfWidthThreeAtThePageSize) {
  Rig rig;
  // Set before the session starts: the page size outlives startSession, and both annotations are
  // then expected to carry it as their referenceSize.
  rig.controller.setPageSize({595, 842});
  rig.controller.startSession({}, {.pageNumber = 2});
  rig.controller.setTool(PdfMeasureTool::rectangle);
  // Drawn from the lower right to the upper left. The commit has to sort the edges, so the points
  // (0.6, 0.7) and (0.2, 0.1) become left 0.2, top 0.1, right 0.6 and bottom 0.7.
  rig.controller.beginDraft({0.6, 0.7});
  rig.controller.updateDraft({0.2, 0.1});
  rig.controller.commitDraft();
  rig.controller.setTool(PdfMeasureTool::polygon);
  for (const Point2D point : {Point2D{0.1, 0.1}, Point2D{0.3, 0.1}, Point2D{0.3, 0.4}}) {
    rig.controller.addPolygonVertex(point);
  }
  rig.controller.closePolygon();
  // A copy of the list, which keeps both annotations alive for the raw pointers taken from it
  // below.
  const AnnotationList list = rig.controller.annotations();
  ASSERT_EQ(list.size(), 2U);
  for (const auto& annotation : list) {
    // The parentheses around the braced value are needed: without them the preprocessor would
    // split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(annotation->paint, (AnnotationPaint{.color = kRed, .strokeWidth = 3, .style = PaintStyle::stroke}));
    EXPECT_EQ(annotation->referenceSize, (Size2D{595, 842}));
  }
  const auto* rect = dynamic_cast<const RectangleAnnotation*>(list[0].get());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->rectangle, (Rect2D{0.2, 0.1, 0.6, 0.7})) << "edges in order";
  const auto* polygon = dynamic_cast<const FreeformAnnotation*>(list[1].get());
  ASSERT_NE(polygon, nullptr);
  // The rectangle was there first, so the count in the id is 1. The clock has not moved, so the
  // time is still 1000.
  EXPECT_EQ(polygon->id, "annotation_1_1000");
  EXPECT_EQ(polygon->type, AnnotationType::freeform);
  EXPECT_TRUE(polygon->isClosed);
  EXPECT_EQ(polygon->points.size(), 3U);
  EXPECT_EQ(polygon->metadata, Json({{"type", "polygon"}}));
  // Closing the polygon uses up its draft: vertices and cursor are gone, and the next vertex
  // starts a new shape.
  EXPECT_TRUE(rig.controller.polygonVertices().empty());
  EXPECT_FALSE(rig.controller.polygonCursor());
  EXPECT_EQ(rig.controller.drawColor(), Controller::kDefaultDrawColor);
}

TEST(PdfMeasurementEditorControllerTest, ARecolourKeepsTheWidthOrGivesThreeAndARenameToNoneRemovesTheLabel) {
  Rig rig;
  rig.controller.startSession(seededPage(), {});
  rig.controller.select(1);
  // A colour that is neither kRed nor kBlue, so it differs from the draw colour and from both
  // seeded annotations. The line keeps its width 3; the rectangle further down goes from 0 to 3.
  rig.controller.setDrawColor(Color{0xFF00AA00});
  EXPECT_EQ(rig.controller.selectedAnnotation()->paint.strokeWidth, 3);
  EXPECT_EQ(rig.controller.selectedAnnotation()->paint.color, 0xFF00AA00);
  rig.controller.select(0);
  rig.controller.setDrawColor(Color{0xFF00AA00});  // the current colour, on an annotation of another
  const std::shared_ptr<Annotation> recoloured = rig.controller.selectedAnnotation();
  EXPECT_EQ(recoloured->paint, (AnnotationPaint{.color = 0xFF00AA00, .strokeWidth = 3, .style = PaintStyle::stroke}));
  EXPECT_EQ(recoloured->label, "Wall");
  rig.controller.renameSelected(std::nullopt);
  EXPECT_FALSE(rig.controller.selectedAnnotation()->label);
  // One step for each recolour and one for the rename. The front entry is the page before the
  // first edit, with the rectangle still blue; the back entry is the page just before the rename,
  // with the label "Wall" still on it.
  EXPECT_EQ(rig.controller.undoStack().size(), 3U);
  // The history kept the objects as they were: nothing was edited in place, and what did not change is shared.
  EXPECT_EQ(rig.controller.undoStack().front()[0]->paint.color, kBlue);
  EXPECT_EQ(rig.controller.undoStack().back()[0]->label, "Wall");
  // Compares pointers, not contents. The rename replaced the rectangle alone, so the line in the
  // newest entry must be the very object that is in the current list.
  EXPECT_EQ(rig.controller.undoStack().back()[1], rig.controller.annotations()[1]);
}

TEST(PdfMeasurementEditorControllerTest, ListenersHearAnEditBeforeOnChangedRuns) {
  std::string heard;
  // The string is declared first because both callbacks hold a reference to it. The subscription
  // comes last, so it ends before the controller does.
  Controller controller([&heard] { heard += "changed "; });
  const platform::Subscription listening = controller.addListener([&heard] { heard += "listener "; });
  controller.startSession(seededPage(), {});
  controller.select(0);
  // Drops what starting the session and selecting have already written, leaving the order of the
  // single deletion.
  heard.clear();
  controller.deleteSelected();
  EXPECT_EQ(heard, "listener changed ");
}

TEST(PdfMeasurementEditorControllerTest, ACopyCarriesEveryFieldButTheDeletionTime) {
  Rig rig;
  auto path = std::make_shared<FreeformAnnotation>("f", AnnotationPaint{.color = kBlue},
                                                   std::vector<Point2D>{{0.2, 0.2}, {0.4, 0.3}}, false);
  path->metadata = Json({{"tool", "pen"}});
  path->unit = "m";
  path->expectedPerimeter = 12.5;
  path->referenceSize = Size2D{100, 200};
  path->createdAt = DateTime::utc(2024, 5, 1);
  // Set on the original so that its absence from the moved copy means something; the other fields
  // filled in above must arrive unchanged.
  path->deletedAt = DateTime::utc(2024, 6, 1);
  rig.controller.startSession({path}, {});
  rig.controller.select(0);
  // Moves without beginMove, which is allowed. The points span 0.2 to 0.4 horizontally, so a shift
  // of 0.1 stays on the page and is not clamped: the second point goes from 0.4 to 0.5.
  rig.controller.translateSelected({0.1, 0.1});
  const auto* moved = dynamic_cast<const FreeformAnnotation*>(rig.controller.selectedAnnotation().get());
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, path.get());
  EXPECT_EQ(moved->id, "f");
  EXPECT_EQ(moved->metadata, path->metadata);
  EXPECT_EQ(moved->unit, "m");
  EXPECT_EQ(moved->expectedPerimeter, 12.5);
  EXPECT_EQ(moved->referenceSize, path->referenceSize);
  EXPECT_EQ(moved->createdAt, path->createdAt);
  EXPECT_FALSE(moved->deletedAt);
  EXPECT_NEAR(moved->points[1].x, 0.5, 1e-12);
  EXPECT_EQ(path->points[1].x, 0.4) << "the original is untouched";
}

TEST(PdfMeasurementEditorControllerTest, DraftsChangeNothingBeforeTheyStartAndCancellingNothingTellsNobody) {
  Rig rig;
  rig.controller.startSession({}, {});
  rig.controller.setTool(PdfMeasureTool::line);
  rig.resetCounts();
  // No draft has begun, so each of these four calls must return without a trace: no end point, no
  // cursor, no annotation and no notification.
  rig.controller.updateDraft({0.5, 0.5});
  rig.controller.commitDraft();
  rig.controller.cancelDrafts();
  rig.controller.updatePolygonCursor({0.5, 0.5});
  EXPECT_FALSE(rig.controller.draftEnd());
  EXPECT_FALSE(rig.controller.polygonCursor());
  EXPECT_FALSE(rig.controller.hasDraft());
  EXPECT_TRUE(rig.controller.annotations().empty());
  EXPECT_EQ(rig.notified, 0);
  EXPECT_EQ(rig.changed, 0);

  rig.controller.setTool(PdfMeasureTool::polygon);
  rig.controller.addPolygonVertex({0.3, 0.4});
  EXPECT_EQ(rig.controller.polygonCursor(), (Point2D{0.3, 0.4})) << "the first vertex is also the cursor";
  EXPECT_TRUE(rig.controller.hasDraft());
  rig.controller.updatePolygonCursor({0.6, 0.6});
  EXPECT_EQ(rig.controller.polygonCursor(), (Point2D{0.6, 0.6}));
  // The vertex and the cursor are both set at this point, and cancelling clears them with one
  // notification, not one for each.
  rig.resetCounts();
  rig.controller.cancelDrafts();
  EXPECT_TRUE(rig.controller.polygonVertices().empty());
  EXPECT_FALSE(rig.controller.polygonCursor());
  EXPECT_EQ(rig.notified, 1);
  EXPECT_EQ(rig.changed, 0);
}

TEST(PdfMeasurementEditorControllerTest, DraftsLiveOnlyUnderTheToolThatMadeThemAndAreClearedByUndo) {
  Rig rig;
  rig.controller.startSession(seededPage(), {});
  rig.controller.setTool(PdfMeasureTool::line);
  rig.controller.beginDraft({0.1, 0.1});
  rig.controller.setTool(PdfMeasureTool::line);
  EXPECT_TRUE(rig.controller.draftStart()) << "the same tool again keeps the draft";
  rig.controller.setTool(PdfMeasureTool::rectangle);
  EXPECT_FALSE(rig.controller.hasDraft());

  rig.controller.setTool(PdfMeasureTool::polygon);
  rig.controller.addPolygonVertex({0.1, 0.1});
  rig.controller.select(0);
  rig.controller.setTool(PdfMeasureTool::select);
  rig.controller.select(0);
  // Gives undo something to take back. On empty stacks undo does nothing, so without this edit the
  // last check could not show that an undo drops the open polygon.
  rig.controller.deleteSelected();
  rig.controller.setTool(PdfMeasureTool::polygon);
  rig.controller.addPolygonVertex({0.1, 0.1});
  rig.controller.undo();
  EXPECT_FALSE(rig.controller.hasDraft());
}

TEST(PdfMeasurementEditorControllerTest, ACommitUnderAToolThatDrawsNoLineOrRectangleMakesNoStep) {
  Rig rig;
  rig.controller.startSession({}, {});
  // A new session starts under the select tool, which has no shape to make from a draft. The
  // commit must then leave the list, the undo stack and onChanged alone; whether it notifies is
  // not pinned here.
  rig.controller.beginDraft({0.1, 0.1});
  rig.controller.updateDraft({0.4, 0.4});
  rig.resetCounts();
  rig.controller.commitDraft();
  EXPECT_TRUE(rig.controller.annotations().empty());
  EXPECT_FALSE(rig.controller.canUndo());
  EXPECT_EQ(rig.changed, 0);
}

TEST(PdfMeasurementEditorControllerTest, StartingASessionLoadsThePageAndKeepsTheColourAndPageSize) {
  Rig rig;
  rig.controller.setPageSize({300, 400});
  rig.controller.setDrawColor(Color{kBlue});
  rig.controller.setTool(PdfMeasureTool::polygon);
  rig.controller.addPolygonVertex({0.1, 0.1});
  rig.resetCounts();
  rig.controller.startSession(
      seededPage(),
      {.pdfPageId = "p1", .pageNumber = 3, .paperFormat = "A1", .resultId = "res", .scaleDenominator = 50});
  // The session replaces the list, the tool, the open polygon and the page's data, yet listeners
  // hear of it once.
  EXPECT_EQ(rig.notified, 1);
  EXPECT_EQ(rig.controller.tool(), PdfMeasureTool::select);
  EXPECT_FALSE(rig.controller.hasDraft());
  EXPECT_EQ(rig.controller.pdfPageId(), "p1");
  EXPECT_EQ(rig.controller.pageNumber(), 3);
  EXPECT_EQ(rig.controller.paperFormat(), "A1");
  EXPECT_EQ(rig.controller.resultId(), "res");
  EXPECT_EQ(rig.controller.scaleDenominator(), 50);
  EXPECT_EQ(rig.controller.drawColor(), Color{kBlue});
  EXPECT_EQ(rig.controller.pageSize(), (Size2D{300, 400}));

  rig.controller.setScale("A3", 200);
  EXPECT_EQ(rig.controller.paperFormat(), "A3");
  EXPECT_EQ(rig.controller.scaleDenominator(), 200);
  // The scale is not part of the history: setScale takes effect at once and cannot be undone.
  EXPECT_FALSE(rig.controller.canUndo());

  // A tool other than select, because startSession goes back to select while endSession leaves the
  // tool as it is. With select chosen here the two could not be told apart.
  rig.controller.setTool(PdfMeasureTool::line);
  rig.controller.endSession();
  EXPECT_FALSE(rig.controller.pageNumber());
  EXPECT_FALSE(rig.controller.pdfPageId());
  EXPECT_FALSE(rig.controller.resultId());
  EXPECT_FALSE(rig.controller.scaleDenominator());
  EXPECT_FALSE(rig.controller.paperFormat());
  EXPECT_EQ(rig.controller.tool(), PdfMeasureTool::line) << "the tool stays";
  EXPECT_FALSE(rig.controller.canUndo());
  EXPECT_FALSE(rig.controller.canRedo());
}

TEST(PdfMeasurementEditorControllerTest, AMoveKeepsTheBoundingBoxOnThePage) {
  // The box starts at left 0, top 0.2, right 0.3, bottom 0.5, so it is 0.3 wide and high. A move
  // of 0.9 to the right stops where the right edge reaches 1, which puts the left edge at 0.7.
  // Each axis is limited by itself: in the diagonal case the -0.1 is lost and the 0.1 downwards
  // remains.
  const struct {
    const char* label;
    Point2D delta;
    Rect2D after;
  } cases[] = {
      {"further left from the left edge does nothing", {-0.1, 0}, {0, 0.2, 0.3, 0.5}},
      {"diagonally at the left edge keeps only the vertical part", {-0.1, 0.1}, {0, 0.3, 0.3, 0.6}},
      {"past the right edge stops at it", {0.9, 0}, {0.7, 0.2, 1, 0.5}},
      {"up past the top stops at it", {0, -0.5}, {0, 0, 0.3, 0.3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig;
    rig.controller.startSession(
        {std::make_shared<RectangleAnnotation>("b", AnnotationPaint{}, Rect2D{0, 0.2, 0.3, 0.5})}, {});
    rig.controller.select(0);
    rig.resetCounts();
    rig.controller.beginMove();
    rig.controller.translateSelected(c.delta);
    rig.controller.endMove();
    const auto* rect = dynamic_cast<const RectangleAnnotation*>(rig.controller.annotations()[0].get());
    EXPECT_NEAR(rect->rectangle.left, c.after.left, 1e-12);
    EXPECT_NEAR(rect->rectangle.top, c.after.top, 1e-12);
    EXPECT_NEAR(rect->rectangle.right, c.after.right, 1e-12);
    EXPECT_NEAR(rect->rectangle.bottom, c.after.bottom, 1e-12);
    // False for the first case alone. A move that the clamping reduces to nothing counts as no
    // move: no notification, no onChanged and no undo step. Otherwise the notification comes from
    // translateSelected and the step from endMove.
    const bool moved = c.after != Rect2D{0, 0.2, 0.3, 0.5};
    EXPECT_EQ(rig.notified, moved ? 1 : 0);
    EXPECT_EQ(rig.changed, moved ? 1 : 0);
    EXPECT_EQ(rig.controller.undoStack().size(), moved ? 1U : 0U);
  }

  // The line reaches from -0.1 to 1.1, so no horizontal shift could bring it onto the page. Its x
  // values must stay exactly as they are, while the vertical 0.1 still applies and takes y from
  // 0.5 to 0.6.
  Rig wide;
  wide.controller.startSession({std::make_shared<LinearAnnotation>("w", AnnotationPaint{}, AnnotationType::line,
                                                                   Point2D{-0.1, 0.5}, Point2D{1.1, 0.6})},
                               {});
  wide.controller.select(0);
  wide.controller.translateSelected({0.2, 0.1});
  const auto* line = dynamic_cast<const LinearAnnotation*>(wide.controller.annotations()[0].get());
  EXPECT_EQ(line->startPoint.x, -0.1) << "wider than the page: no horizontal move";
  EXPECT_NEAR(line->startPoint.y, 0.6, 1e-12);
}

TEST(PdfMeasurementEditorControllerTest, ARectangleCornerDraggedPastTheOppositeEdgeFlipsIt) {
  Rig rig;
  rig.controller.startSession(
      {std::make_shared<RectangleAnnotation>("b", AnnotationPaint{}, Rect2D{0.2, 0.2, 0.5, 0.6})}, {});
  rig.controller.select(0);
  // Handle 0 sets the left edge of the rectangle as it now stands, and the edges are then sorted.
  // From 0.2 to 0.5, a drag to 0.7 gives 0.5 to 0.7; the next, to 0.8, replaces the 0.5 and gives
  // 0.7 to 0.8; the last, to 0.3, replaces the 0.7 and gives 0.3 to 0.8. Working from the
  // rectangle at the start of the gesture would give 0.5 to 0.8 in the second step.
  const struct {
    Point2D point;
    double left;
    double right;
  } drags[] = {{{0.7, 0.2}, 0.5, 0.7}, {{0.8, 0.2}, 0.7, 0.8}, {{0.3, 0.2}, 0.3, 0.8}};
  rig.controller.beginMove();
  for (const auto& drag : drags) {
    SCOPED_TRACE(drag.point.x);
    rig.controller.resizeSelectedHandle(0, drag.point);
    const auto* rect = dynamic_cast<const RectangleAnnotation*>(rig.controller.selectedAnnotation().get());
    EXPECT_EQ(rect->rectangle.left, drag.left);
    EXPECT_EQ(rect->rectangle.right, drag.right);
  }
  // The three drags have notified already. What remains for endMove is the undo step and one
  // onChanged, without another notification.
  rig.resetCounts();
  rig.controller.endMove();
  EXPECT_EQ(rig.controller.undoStack().size(), 1U) << "the whole drag is one step";
  EXPECT_EQ(rig.changed, 1);
  EXPECT_EQ(rig.notified, 0);
}

TEST(PdfMeasurementEditorControllerTest, HandlesMoveTheirOwnPointClampedToThePage) {
  auto line = std::make_shared<LinearAnnotation>("l", AnnotationPaint{}, AnnotationType::line, Point2D{0.1, 0.1},
                                                 Point2D{0.5, 0.5});
  auto oval = std::make_shared<OvalAnnotation>("o", AnnotationPaint{}, Rect2D{0.2, 0.2, 0.4, 0.4});
  auto path = std::make_shared<FreeformAnnotation>("f", AnnotationPaint{},
                                                   std::vector<Point2D>{{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.1}}, true);
  // A line has handles 0 and 1, an oval its four corners, a freeform one for each vertex. The
  // oval's points list the corners and then the centre: with the lower right corner at (0.6, 0.5)
  // the centre becomes (0.4, 0.35). That fifth point is derived, so it is no handle.
  const struct {
    const char* label;
    std::size_t index;
    int handle;
    Point2D point;
    std::vector<Point2D> points;  // toAbsoluteCoordinates on a unit page, none for no change
  } cases[] = {
      {"a line's handle 1 is its end, clamped", 0, 1, {1.4, -0.2}, {{0.1, 0.1}, {1, 0}}},
      {"a line's handle 2 is none", 0, 2, {0.9, 0.9}, {}},
      {"an oval's corner", 1, 3, {0.6, 0.5}, {{0.2, 0.2}, {0.6, 0.2}, {0.2, 0.5}, {0.6, 0.5}, {0.4, 0.35}}},
      {"an oval's handle 4, its centre, is none", 1, 4, {0.9, 0.9}, {}},
      {"a freeform vertex", 2, 2, {0.35, 0.05}, {{0.1, 0.1}, {0.2, 0.2}, {0.35, 0.05}}},
      {"past a freeform's last vertex is none", 2, 3, {0.9, 0.9}, {}},
      {"a negative handle is none", 2, -1, {0.9, 0.9}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig;
    // The same three objects go into each case. This works because a resize replaces the
    // annotation in the list and leaves the object it was given unchanged; an edit in place would
    // carry over into the next case.
    rig.controller.startSession({line, oval, path}, {});
    rig.controller.select(c.index);
    rig.controller.beginMove();
    rig.resetCounts();
    rig.controller.resizeSelectedHandle(c.handle, c.point);
    rig.controller.endMove();
    const std::shared_ptr<Annotation> after = rig.controller.annotations()[c.index];
    if (c.points.empty()) {
      EXPECT_EQ(after, (AnnotationList{line, oval, path})[c.index]) << "the very same object";
      EXPECT_EQ(rig.notified, 0);
      EXPECT_EQ(rig.changed, 0);
      EXPECT_FALSE(rig.controller.canUndo());
    } else {
      const std::vector<Point2D> points = after->toAbsoluteCoordinates({1, 1});
      ASSERT_EQ(points.size(), c.points.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, c.points[i].x, 1e-12) << i;
        EXPECT_NEAR(points[i].y, c.points[i].y, 1e-12) << i;
      }
      EXPECT_EQ(rig.notified, 1);
      EXPECT_EQ(rig.changed, 1);
      EXPECT_EQ(rig.controller.undoStack().size(), 1U);
    }
  }
}

TEST(PdfMeasurementEditorControllerTest, APressReleasedWithoutMovementLeavesNoStepAndAWholeMoveIsOne) {
  Rig rig;
  rig.controller.startSession(seededPage(), {});
  rig.controller.select(1);
  rig.resetCounts();
  // beginMove takes a snapshot and endMove makes it an undo step if something moved in between.
  // Here nothing did, so the snapshot is dropped without a step or a callback.
  rig.controller.beginMove();
  rig.controller.endMove();
  EXPECT_FALSE(rig.controller.canUndo());
  EXPECT_EQ(rig.changed, 0);
  EXPECT_EQ(rig.notified, 0);
  EXPECT_FALSE(rig.controller.moveSnapshot());

  rig.controller.beginMove();
  // Five small shifts add up to 0.05, which takes the line's lowest point from 0.9 to 0.95, still
  // on the page. Each shift notifies, so the view can follow, while the undo step and onChanged
  // wait for endMove.
  for (int i = 0; i < 5; ++i) rig.controller.translateSelected({0.01, 0.01});
  EXPECT_TRUE(rig.controller.moved());
  EXPECT_FALSE(rig.controller.canUndo()) << "no step while the gesture runs";
  EXPECT_EQ(rig.changed, 0);
  rig.controller.endMove();
  EXPECT_FALSE(rig.controller.moved());
  EXPECT_EQ(stateOf(rig.controller), "[r,l] sel 1 undo [r,l] redo");
  EXPECT_EQ(rig.notified, 5);
  EXPECT_EQ(rig.changed, 1);
  rig.controller.undo();
  const auto* line = dynamic_cast<const LinearAnnotation*>(rig.controller.annotations()[1].get());
  // Compared exactly: undo brings back the earlier object instead of subtracting the shifts, so no
  // rounding is left behind.
  EXPECT_EQ(line->startPoint, (Point2D{0.1, 0.6})) << "one undo takes the whole move back";
}

TEST(PdfMeasurementEditorControllerTest, AdoptedIdsReachTheListEveryHistoryEntryAndTheMoveSnapshot) {
  Rig rig;
  rig.controller.startSession({}, {});
  rig.controller.setTool(PdfMeasureTool::line);
  // The clock stands still, so the three ids differ in their count alone: annotation_0_1000,
  // annotation_1_1000 and annotation_2_1000.
  for (const double at : {0.1, 0.3, 0.5}) {
    rig.controller.beginDraft({at, at});
    rig.controller.updateDraft({at + 0.1, at + 0.1});
    rig.controller.commitDraft();
  }
  rig.controller.undo();  // the third line is on the redo stack only
  rig.controller.setTool(PdfMeasureTool::select);
  rig.controller.select(0);
  rig.controller.beginMove();
  EXPECT_EQ(stateOf(rig.controller),
            "[annotation_0_1000,annotation_1_1000] sel 0 undo [] [annotation_0_1000] redo "
            "[annotation_0_1000,annotation_1_1000,annotation_2_1000]");

  rig.resetCounts();
  // One id maps to itself and the other is not in use, so there is nothing to rename and no reason
  // to notify.
  rig.controller.adoptAnnotationIds({{"annotation_0_1000", "annotation_0_1000"}, {"other", "0x9"}});
  EXPECT_EQ(rig.notified, 0) << "ids onto themselves change nothing";
  rig.controller.adoptAnnotationIds({});
  EXPECT_EQ(rig.notified, 0);

  // The pair from 0x1 to 0x7 is there to catch a second lookup. The first line sits in the list,
  // in history entries and in the snapshot; if it were looked up again after becoming 0x1, it
  // would end as 0x7.
  rig.controller.adoptAnnotationIds(
      {{"annotation_0_1000", "0x1"}, {"annotation_1_1000", "0x2"}, {"annotation_2_1000", "0x3"}, {"0x1", "0x7"}});
  EXPECT_EQ(rig.notified, 1);
  EXPECT_EQ(rig.changed, 0);
  EXPECT_EQ(stateOf(rig.controller), "[0x1,0x2] sel 0 undo [] [0x1] redo [0x1,0x2,0x3]")
      << "each object is renamed once, and no history entry is made";
  EXPECT_EQ(ids(*rig.controller.moveSnapshot()), "[0x1,0x2]");

  // Nothing moved since beginMove, so this adds no step. The 3 onChanged calls counted below are
  // the one undo and the two redos.
  rig.controller.endMove();
  rig.controller.undo();
  EXPECT_EQ(ids(rig.controller.annotations()), "[0x1]") << "the older snapshot shows the adopted id";
  rig.controller.redo();
  rig.controller.redo();
  EXPECT_EQ(ids(rig.controller.annotations()), "[0x1,0x2,0x3]");
  EXPECT_EQ(rig.changed, 3);
}

TEST(PdfMeasurementEditorControllerTest, ADroppedSubscriptionIsNotToldAndToolsHaveTheirTextForms) {
  Rig rig;
  int heard = 0;
  // Held in an optional so that reset() can end the subscription in the middle of the test. The
  // second select still changes the selection, but the count stays at 1.
  std::optional<platform::Subscription> listening = rig.controller.addListener([&heard] { ++heard; });
  rig.controller.select(0);
  listening.reset();
  rig.controller.select(1);
  EXPECT_EQ(heard, 1);

  EXPECT_EQ(toString(PdfMeasureTool::select), "PdfMeasureTool.select");
  EXPECT_EQ(toString(PdfMeasureTool::line), "PdfMeasureTool.line");
  EXPECT_EQ(toString(PdfMeasureTool::rectangle), "PdfMeasureTool.rectangle");
  EXPECT_EQ(toString(PdfMeasureTool::polygon), "PdfMeasureTool.polygon");
  EXPECT_EQ(toString(ResizeHandle::topLeft), "ResizeHandle.topLeft");
  EXPECT_EQ(toString(ResizeHandle::bottomRight), "ResizeHandle.bottomRight");
  EXPECT_EQ(toString(ResizeHandle::top), "ResizeHandle.top");
  EXPECT_EQ(toString(ResizeHandle::right), "ResizeHandle.right");
}

}  // namespace
}  // namespace tessarel::pdf_measurement_editor_controller_test
