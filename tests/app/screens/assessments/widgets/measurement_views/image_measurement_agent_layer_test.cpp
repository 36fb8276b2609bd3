/*
 * Tests the shapes an agent measured on a photo, which lie beside the user's own drawing, and the
 * dialogs that rename them or start a new analysis. SetUp serves one result from each source, and
 * the view splits them: the drawn shapes go to the canvas and the agent's to a separate layer
 * addressed by index. Tests wait until that layer holds its two shapes before they use an index.
 * Renames and analyses then go through the fake backend, which can refuse a request or hold its
 * reply.
 */
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <string>
#include <vector>

#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"
#include "canvas/src/controllers/painter_controller.h"
#include "tests/app/screens/assessments/widgets/measurement_views/measurement_links_window_test_fixture.h"
#include "tests/shared/src/files/log_records.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using test::FakeRequest;
using test::FakeResponse;
using test::toastTexts;

constexpr const char* kAnalyzePath = "/go-api/assessment-images/img1/analyze-measurement";

// The shape's keys are merged into the top level of the annotation, next to its id and type.
// Without a label the key is left out altogether, which is how the unlabelled cases are made.
Json annotation(const std::string& id, const char* type, Json shape, std::optional<std::string> label = {}) {
  Json made = {{"id", id}, {"type", type}, {"paint", {{"color", 4294198070LL}, {"strokeWidth", 3}}}};
  for (const auto& [key, value] : shape.items()) made[key] = value;
  if (label) made["label"] = *label;
  return made;
}

// Coordinates are fractions of the photo, from 0 to 1, so the same shape fits whatever size the
// photo is shown at.
Json line(const std::string& id, double x1, double y1, double x2, double y2, std::optional<std::string> label = {}) {
  return annotation(id, "AnnotationType.line",
                    {{"startPoint", {{"x", x1}, {"y", y1}}}, {"endPoint", {{"x", x2}, {"y", y2}}}}, label);
}

// Takes the edges, not a width and height, so right and bottom must be the larger values.
Json rectangle(const std::string& id, double left, double top, double right, double bottom) {
  return annotation(id, "AnnotationType.rectangle",
                    {{"rectangle", {{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}}}});
}

// The photo's drawing result (a line and a rectangle) and the agent's (a labelled line and a rectangle).
class ImageMeasurementAgentLayerTest : public test::MeasuredPhotoWindowTest {
 protected:
  void SetUp() override {
    MeasuredPhotoWindowTest::SetUp();
    if (IsSkipped()) return;
    // Set before a test calls showView, so the view's first load already finds both results. The
    // drawn shapes and the agent's lie apart from each other, which lets a hit test tell the
    // layers from one another.
    results = Json::array(
        {{{"id", "0xdrawn"},
          {"source", "drawing_tool"},
          {"createdAt", "2026-01-02T00:00:00Z"},
          {"annotations", Json::array({line("0xd1", 0.1, 0.2, 0.5, 0.2), rectangle("0xd2", 0.55, 0.5, 0.9, 0.85)})}},
         {{"id", "0xagent"},
          {"source", "ai_agent"},
          {"createdAt", "2026-01-01T00:00:00Z"},
          {"annotations",
           Json::array({line("0xa1", 0.1, 0.6, 0.45, 0.6, "Ridge"), rectangle("0xa2", 0.15, 0.7, 0.4, 0.9)})}}});
    // Reads failAnalyze when a request arrives, so a test can switch from success to failure
    // between two analyses of the same view.
    backend_.on("POST", kAnalyzePath, [this](const FakeRequest&) {
      if (failAnalyze) return FakeResponse{.status = 400, .body = R"({"error":"busy"})"};
      return FakeResponse{.body = "{}"};
    });
  }
  // The view's image area point of a normalised point of the photo.
  Point2D at(ImageMeasurementView& view, double x, double y) {
    // Needs a photo that is already laid out, because the optional is dereferenced unchecked. With
    // a photo fitted from 100 to 500 across, x = 0.3 gives 100 + 0.3 * 400 = 220.
    const Rect2D fitted = *view.state().fittedImageRect();
    return {fitted.left + x * (fitted.right - fitted.left), fitted.top + y * (fitted.bottom - fitted.top)};
  }
  // Runs the loop until the dialog is there and returns false after 5 seconds without it, so
  // callers assert on the result.
  bool aiDialogShown() {
    return test::runLoopUntil([this] { return find<Gtk::Widget>("measure_with_ai_dialog") != nullptr; }, 5s);
  }
  // Counts each request sent to the path, refused ones included, since the start of the test.
  std::size_t analyzeCalls() const {
    std::size_t count = 0;
    for (const FakeRequest& request : backend_.requests()) count += request.path == kAnalyzePath;
    return count;
  }

  bool failAnalyze = false;
};

TEST_F(ImageMeasurementAgentLayerTest,
       TheAgentLayerShowsBesideTheRestoredShapesAndAnUnlabelledOneIsRenamedAsAnnotation) {
  ImageMeasurementView& view = showView();
  ASSERT_TRUE(test::runLoopUntil([&] { return view.state().agentAnnotations().size() == 2; }, 5s));
  // Two, not four: the agent's shapes are not added to the canvas that holds the user's drawables.
  EXPECT_EQ(view.state().painter().painterController()->drawables().size(), 2u);
  EXPECT_EQ(view.state().hitTestAgentAnnotation(at(view, 0.3, 0.6)), 0u);
  EXPECT_EQ(view.state().hitTestAgentAnnotation(at(view, 0.3, 0.2)), std::nullopt) << "the user's line is not agent";
  view.state().hoverAgentAnnotation(at(view, 0.3, 0.6));
  test::saveScreenshot(*window_, "image_measurement_agent_layer");

  // Index 1 is the agent's rectangle, which has no label, so the menu has to use the word
  // annotation in place of one.
  view.openAgentAnnotationMenu(1);
  ASSERT_TRUE(view.entryMenu());
  auto* item = test::findWidgetAs<Gtk::MenuItem>(*view.entryMenu(), "agent_annotation_menu_rename");
  ASSERT_TRUE(item);
  std::string text;
  // The menu item holds a container instead of plain text, so its label is looked for among the
  // children by how it starts.
  for (Gtk::Widget* child : dynamic_cast<Gtk::Container*>(item->get_child())->get_children()) {
    auto* label = dynamic_cast<Gtk::Label*>(child);
    if (label && label->get_text().raw().starts_with("Rename")) text = label->get_text();
  }
  EXPECT_EQ(text, "Rename \"annotation\"");
  // Closes the menu so that it is not left open when the fixture tears the window down.
  view.entryMenu()->popdown();
}

TEST_F(ImageMeasurementAgentLayerTest, TheAgentRenameDialogSendsTheTrimmedLabel) {
  backend_.on("PATCH", "/go-api/annotations/0xa1", [](const FakeRequest&) { return FakeResponse{.body = "{}"}; });
  ImageMeasurementView& view = showView();
  ASSERT_TRUE(test::runLoopUntil([&] { return view.state().agentAnnotations().size() == 2; }, 5s));
  platform::Future<void> renaming = view.showAgentAnnotationRenameDialog(0);
  ASSERT_TRUE(test::runLoopUntil([this] { return find<Gtk::Entry>("agent_annotation_rename_dialog_field"); }, 5s));
  EXPECT_EQ(find<Gtk::Label>("agent_annotation_rename_dialog_title")->get_text(), "Rename Annotation");
  EXPECT_EQ(find<Gtk::Label>("agent_annotation_rename_dialog_field_label")->get_text(), "Label");
  auto* field = find<Gtk::Entry>("agent_annotation_rename_dialog_field");
  // The field starts with the current label, so saving without typing would keep Ridge.
  EXPECT_EQ(field->get_text(), "Ridge");
  field->set_text("  Ridge capping ");
  find<Gtk::Button>("agent_annotation_rename_dialog_save")->clicked();
  test::runUntilComplete(renaming);
  // The layer in memory takes the trimmed text as soon as the rename has succeeded, without the
  // view being opened again.
  EXPECT_EQ(view.state().agentAnnotations()[0]->label, "Ridge capping");
}

TEST_F(ImageMeasurementAgentLayerTest, AFailedAgentRenameLeavesTheLayerAndIsLoggedOnceAsCritical) {
  backend_.on("PATCH", "/go-api/annotations/0xa1",
              [](const FakeRequest&) { return FakeResponse{.status = 400, .body = R"({"error":"refused"})"}; });
  ImageMeasurementView& view = showView();
  ASSERT_TRUE(test::runLoopUntil([&] { return view.state().agentAnnotations().size() == 2; }, 5s));
  platform::Future<void> renaming = view.showAgentAnnotationRenameDialog(0);
  ASSERT_TRUE(test::runLoopUntil([this] { return find<Gtk::Entry>("agent_annotation_rename_dialog_field"); }, 5s));
  find<Gtk::Entry>("agent_annotation_rename_dialog_field")->set_text("Hip");
  find<Gtk::Button>("agent_annotation_rename_dialog_save")->clicked();
  // The future completes normally although the backend refused: the error ends in the log and does
  // not reach the caller.
  test::runUntilComplete(renaming);
  // The label changes only on success, so the old one is still there and nothing has to be rolled
  // back.
  EXPECT_EQ(view.state().agentAnnotations()[0]->label, "Ridge");
  int critical = 0;
  for (const std::string& line : test::bufferedLogMessages()) {
    // Matched by its start, since the text after the colon depends on the error.
    critical += line.starts_with("Renaming the agent's annotation failed: ");
  }
  EXPECT_EQ(critical, 1);
  EXPECT_TRUE(toastTexts(*window_).empty());
}

TEST_F(ImageMeasurementAgentLayerTest, MeasureWithAIStartsWithTheScaleAnalyzesAndCancelSendsNothing) {
  ImageMeasurementView& view = showView();
  platform::Future<void> cancelled = view.measureWithAI();
  ASSERT_TRUE(aiDialogShown());
  // The second field is filled in with the photo's scale before the user types anything, while the
  // first only shows a hint.
  EXPECT_EQ(find<Gtk::Entry>("measure_with_ai_dialog_field_2")->get_text(), "1:100 A1");
  EXPECT_EQ(find<Gtk::Entry>("measure_with_ai_dialog_field")->get_placeholder_text(),
            "e.g. room dimensions, wall height");
  test::saveScreenshot(*window_, "measure_with_ai_dialog");
  find<Gtk::Button>("measure_with_ai_dialog_cancel")->clicked();
  test::runUntilComplete(cancelled);
  // Checked before the second run, so that a request sent by the cancelled dialog cannot be taken
  // for the confirmed one.
  EXPECT_EQ(analyzeCalls(), 0u);
  EXPECT_TRUE(toastTexts(*window_).empty());

  platform::Future<void> analyzed = view.measureWithAI();
  ASSERT_TRUE(aiDialogShown());
  find<Gtk::Entry>("measure_with_ai_dialog_field")->set_text("roof area");
  // Activating the entry is what pressing Enter does. It must not submit, so an analysis starts
  // only through the confirm button.
  find<Gtk::Entry>("measure_with_ai_dialog_field")->activate();
  EXPECT_TRUE(find<Gtk::Widget>("measure_with_ai_dialog")) << "Enter does not close it";
  find<Gtk::Button>("measure_with_ai_dialog_confirm")->clicked();
  test::runUntilComplete(analyzed);
  ASSERT_EQ(analyzeCalls(), 1u);
  // Reading the last request relies on the count asserted above. Comparing parsed JSON makes the
  // order of the keys irrelevant, and the scale is sent although the test never touched its field.
  EXPECT_EQ(Json::parse(backend_.requests().back().body),
            (Json{{"userPrompt", "roof area"}, {"scaleReference", "1:100 A1"}}));
  EXPECT_EQ(toastTexts(*window_),
            std::vector<std::string>{"AI measurement analysis started. Results will appear shortly."});

  failAnalyze = true;
  platform::Future<void> failed = view.measureWithAI();
  ASSERT_TRUE(aiDialogShown());
  // Confirmed with the prompt left empty, so a missing prompt does not keep the request from being
  // sent.
  find<Gtk::Button>("measure_with_ai_dialog_confirm")->clicked();
  test::runUntilComplete(failed);
  const std::vector<std::string> toasts = toastTexts(*window_);
  // The toast of the successful run may still be showing, so the failure is searched for instead
  // of being expected alone.
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Failed to start AI measurement analysis"), toasts.end());
}

TEST_F(ImageMeasurementAgentLayerTest, AViewDestroyedWhileAnalyzingShowsAndLogsNothingMore) {
  test::FakeHold hold;
  // Takes the place of the handler from SetUp, so the reply stays open until the view has been
  // destroyed.
  backend_.on("POST", kAnalyzePath, [hold](const FakeRequest&) { return FakeResponse{.body = "{}", .hold = hold}; });
  ImageMeasurementView& view = showView();
  platform::Future<void> analyzing = view.measureWithAI();
  ASSERT_TRUE(aiDialogShown());
  find<Gtk::Button>("measure_with_ai_dialog_confirm")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }, 5s));
  const std::size_t logged = test::bufferedLogMessages().size();
  context_->remove(*view_);
  // The analysis is still waiting at this point. When the reply comes through, the code that
  // resumes has to notice that its view is gone before it shows a toast or logs.
  view_.reset();
  hold.release();
  test::runLoopUntil([] { return false; }, 100ms);
  EXPECT_TRUE(toastTexts(*window_).empty());
  EXPECT_EQ(test::bufferedLogMessages().size(), logged);
}

}  // namespace
}  // namespace tessarel
