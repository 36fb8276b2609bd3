// The lifecycle stepper and the guided cards in a real window: their texts, the controls the rights leave, and the
// layouts they choose by the width they are given.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/assessment_lifecycle_stepper.h"
#include "app/screens/assessments/tender/guided_create_card.h"
#include "app/screens/assessments/tender/guided_pipeline_card.h"
#include "shared/src/widgets/files/file_upload_surface.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "tests/app/screens/assessments/tender/tender_test_files.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::guided_views_test {
namespace {

using Stage = AssessmentLifecycleStage;

// The adjustment's upper bound is the content's width and its page size the visible part. They are
// equal when the content fits, so a larger upper bound means there is something to scroll to.
bool scrolls(Gtk::ScrolledWindow& scroller) {
  const Glib::RefPtr<Gtk::Adjustment> across = scroller.get_hadjustment();
  return across->get_upper() > across->get_page_size();
}

// What a card takes of the window's width around its body: its margins, the bar and the card's own border.
constexpr int kCardChrome = 60;

class GuidedViewsTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // Resetting an empty pointer does nothing, so a test that never showed a window passes through
  // here as well.
  void TearDown() override { window_.reset(); }

  // Shows `view` alone in a window `width` wide.
  void show(Gtk::Widget* view, int width) {
    // Replacing the pointer destroys the window of an earlier show along with its managed widgets.
    // Widget pointers found before a second call are dangling afterwards and must be looked up
    // again.
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 700);
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    // Neither expanded nor filled, the view keeps its own height instead of stretching to 700,
    // while the vertical box still gives it the full width.
    page->pack_start(*view, false, false);
    window_->add(*page);
    window_->show_all();
    // Mapped flags and allocated sizes mean nothing before the first layout. A failed ASSERT here
    // leaves show itself, not the test that called it.
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    test::pumpEvents();
  }
  // Searches the whole window, hidden widgets included, so a null result proves that the widget
  // was not built at all.
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // Within the body's form now shown: a form made for an earlier width stays, hidden, beside it.
  Gtk::Widget* findShown(const std::string& name) {
    for (const char* form : {"guided_card_body_row", "guided_card_body_column"}) {
      Gtk::Widget* layout = find(form);
      if (layout && layout->get_mapped()) return test::findWidgetByName(*layout, name);
    }
    // Neither form is on screen; callers check for null before they use the result.
    return nullptr;
  }
  [[nodiscard]] bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped();
  }
  std::string text(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? std::string(label->get_text()) : std::string("<none>");
  }
  Gtk::Button* button(const std::string& name) { return dynamic_cast<Gtk::Button*>(find(name)); }

  // Initialised while the fixture is constructed, hence before SetUp and before a test body makes
  // its first widget.
  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(GuidedViewsTest, TheStepperNamesFiveStepsAndScrollsOnlyBelow560) {
  show(Gtk::make_managed<AssessmentLifecycleStepper>(Stage::indexing), 560);
  for (int step = 1; step <= 5; ++step) EXPECT_TRUE(shown("lifecycle_step_" + std::to_string(step))) << step;
  EXPECT_EQ(text("lifecycle_step_label_4"), "Assess");
  // The step keeps its fixed height because show does not stretch the view vertically.
  EXPECT_EQ(find("lifecycle_step_1")->get_allocated_height(), 46);
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(find("lifecycle_stepper_scroller"));
  ASSERT_NE(scroller, nullptr);
  EXPECT_FALSE(scrolls(*scroller)) << "560 fills";
  // Allows the row to be up to 2 pixels narrower than the window's 560.
  EXPECT_GE(find("lifecycle_stepper_row")->get_allocated_width(), 558);

  // One pixel less is enough to switch. The scroller is looked up again because the first one went
  // with its window.
  show(Gtk::make_managed<AssessmentLifecycleStepper>(Stage::indexing), 559);
  scroller = dynamic_cast<Gtk::ScrolledWindow*>(find("lifecycle_stepper_scroller"));
  EXPECT_TRUE(scrolls(*scroller)) << "559 scrolls";
}

TEST_F(GuidedViewsTest, TheCreateCardInvitesTheFirstDocuments) {
  int uploads = 0;
  std::vector<std::string> dropped;
  std::vector<std::string> sourcesChosen;
  // Builds a source action that records its label and the name of the widget it was handed. The
  // label is captured by value because the action outlives this call; the list belongs to the test
  // and is captured by reference.
  const auto source = [&sourcesChosen](std::string label) {
    return FilesSourceAction{
        .label = label, .glyph = kFilesFolderOpenGlyph, .onSelected = [&sourcesChosen, label](Gtk::Widget& on) {
          sourcesChosen.push_back(label + " on " + std::string(on.get_name()));
        }};
  };
  show(Gtk::make_managed<GuidedCreateCard>(GuidedCreateCardOptions{
           .fileCount = 0,
           .onUploadFiles = [&uploads] { ++uploads; },
           .onFilesDropped = [&dropped](std::vector<std::string> paths) { dropped = std::move(paths); },
           .sourceActions = {source("From Assessments"), source("From Records")}}),
       1280);
  EXPECT_EQ(text("guided_card_eyebrow"), "ASSESSMENT CREATED");
  EXPECT_EQ(text("guided_card_title"), "Start with the documents that define the work");
  EXPECT_EQ(text("guided_card_description"),
            "No assessment has run. Add drawings, specifications, schedules, quotes or site information. Tessarel will "
            "show what is usable before it estimates anything.");
  EXPECT_EQ(text("guided_inputs_chip_label"), "0 inputs");
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
  EXPECT_EQ(text("file_upload_surface_subtitle"), "Drag and drop files here, or click to browse");
  EXPECT_EQ(text("file_upload_surface_hint"), "Max file size: 50MB. Multiple files allowed.");
  // Looked up in the shown form, since the same names can exist in a hidden one.
  for (int tile = 1; tile <= 3; ++tile) {
    Gtk::Widget* shownTile = findShown("guided_starting_pack_" + std::to_string(tile));
    EXPECT_TRUE(shownTile && shownTile->get_mapped()) << tile;
  }
  EXPECT_TRUE(shown("guided_card_body_row"));
  auto* surface = dynamic_cast<FileUploadSurface*>(findShown("file_upload_surface"));
  ASSERT_NE(surface, nullptr);
  // Goes through a click on the surface instead of calling the callback, so the wiring from the
  // surface to onUploadFiles is tested as well.
  test::clickAt(*surface, 20, 20);
  EXPECT_EQ(uploads, 1);
  // Hands the paths straight to the drop handler; no drag is simulated.
  surface->handleDroppedFiles({"/tmp/a.pdf"});
  EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/a.pdf"}));
  Gtk::Widget* divider = findShown("guided_create_sources_or");
  EXPECT_TRUE(divider && divider->get_mapped()) << "the further sources stand under an \"or\"";
  // The source buttons are numbered from 0, so this is the second action, "From Records".
  auto* records = dynamic_cast<Gtk::Button*>(findShown("guided_create_sources_1"));
  ASSERT_NE(records, nullptr);
  records->clicked();
  // The recorded widget name shows that the action receives the very button that was pressed.
  EXPECT_EQ(sourcesChosen, (std::vector<std::string>{"From Records on guided_create_sources_1"}));
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_create_1280"));
}

TEST_F(GuidedViewsTest, WithoutRightsTheUploadSurfaceIsDisabledAndTakesNoDrop) {
  bool dropped = false;
  // Missing rights are expressed by callbacks left unset. Here onUploadFiles is absent while a
  // drop callback is present, and the surface must still be disabled.
  show(Gtk::make_managed<GuidedCreateCard>(GuidedCreateCardOptions{
           .fileCount = 1, .onFilesDropped = [&dropped](std::vector<std::string>) { dropped = true; }}),
       1280);
  EXPECT_EQ(text("guided_inputs_chip_label"), "1 input");
  auto* surface = dynamic_cast<FileUploadSurface*>(findShown("file_upload_surface"));
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(surface->get_sensitive());
  // This direct call bypasses the insensitive state that would stop a user's input, so the drop
  // has to be refused in code, even with a callback set.
  surface->handleDroppedFiles({"/tmp/a.pdf"});
  EXPECT_FALSE(dropped);
  EXPECT_EQ(find("guided_create_sources"), nullptr) << "no further sources without them";
}

// The order matters: the tests address these files by position, 0 to 4, in the widget names. Two
// succeeded files make "2 of 5", the fourth has no name and the fifth is the failed one.
std::vector<std::shared_ptr<AssessmentFile>> fivePdfs() {
  return {test::tenderFile(ProcessingStatus::succeeded, "A-101 General arrangement.pdf"),
          test::tenderFile(ProcessingStatus::succeeded, "S-201 Structure.pdf"),
          test::tenderFile(ProcessingStatus::indexing, "Finishes schedule.pdf"),
          test::tenderFile(ProcessingStatus::queued, std::nullopt),
          test::tenderFile(ProcessingStatus::errored, "Rates.pdf")};
}

TEST_F(GuidedViewsTest, ThePipelineCardShowsEachFilesStateAndTheStartActions) {
  std::vector<std::string> raised;
  GuidedPipelineCardOptions options{.stage = Stage::indexing, .files = fivePdfs()};
  // Dereferences the optional name, which holds because the one file retried here, Rates.pdf, has
  // a name.
  options.onRetryIndex = [&raised](std::shared_ptr<AssessmentFile> file) { raised.push_back("retry " + *file->name); };
  options.onRunAssessment = [&raised] { raised.push_back("run"); };
  options.onGenerateSummary = [&raised] { raised.push_back("summary"); };
  options.onInstructAgent = [&raised] { raised.push_back("instruct"); };
  // The options are moved into the card, so all callbacks must be set before this line.
  show(Gtk::make_managed<GuidedPipelineCard>(std::move(options)), 1280);
  EXPECT_EQ(text("guided_card_eyebrow"), "SOURCE PROCESSING");
  EXPECT_EQ(text("guided_card_title"), "2 of 5 inputs are usable");
  EXPECT_EQ(text("guided_file_chip_label_0"), "Ready");
  EXPECT_EQ(text("guided_file_chip_label_2"), "Indexing");
  EXPECT_EQ(text("guided_file_chip_label_3"), "Queued");
  EXPECT_EQ(text("guided_file_name_3"), "Untitled file");
  EXPECT_EQ(text("guided_file_chip_label_4"), "Failed");
  // A file that succeeded has no retry button; the failed one at position 4 does.
  EXPECT_FALSE(find("guided_file_retry_0"));
  EXPECT_EQ(text("guided_start_heading"), "Start or queue");
  EXPECT_TRUE(shown("guided_card_body_row"));
  // Pressed in the order listed, which is the order expected in raised below.
  for (const char* name :
       {"guided_file_retry_4", "guided_run_assessment", "guided_generate_summary", "guided_instruct_agent"}) {
    auto* shownButton = dynamic_cast<Gtk::Button*>(findShown(name));
    ASSERT_NE(shownButton, nullptr) << name;
    shownButton->clicked();
  }
  EXPECT_EQ(raised, (std::vector<std::string>{"retry Rates.pdf", "run", "summary", "instruct"}));
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_pipeline_1280"));
}

// Nine files against eight rows: rows 0 to 7 are built, row 8 is not, and the overflow line says
// +1.
TEST_F(GuidedViewsTest, ThePipelineCardStacksBelow880AndCountsTheFilesNotShown) {
  std::vector<std::shared_ptr<AssessmentFile>> files;
  for (int index = 0; index < 9; ++index) files.push_back(test::tenderFile(ProcessingStatus::queued));
  auto* card =
      Gtk::make_managed<GuidedPipelineCard>(GuidedPipelineCardOptions{.stage = Stage::addInputs, .files = files});
  // The window is 879 + 60 = 939 wide, so that the body itself gets 879.
  show(card, 879 + kCardChrome);
  EXPECT_EQ(text("guided_card_title"), "9 inputs have arrived");
  EXPECT_EQ(text("guided_file_overflow"), "+1 more in the Files tab");
  EXPECT_FALSE(find("guided_file_row_8"));
  // Guards kCardChrome: if the card's margins change, this fails and shows that the window was
  // sized wrongly, before the layout checks can mislead.
  EXPECT_EQ(find("guided_card_body")->get_allocated_width(), 879);
  EXPECT_TRUE(shown("guided_card_body_column"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_pipeline_879"));

  // One pixel more for the body, in a window of 940, turns the column into a row.
  show(Gtk::make_managed<GuidedPipelineCard>(GuidedPipelineCardOptions{.stage = Stage::addInputs, .files = files}),
       880 + kCardChrome);
  EXPECT_EQ(find("guided_card_body")->get_allocated_width(), 880);
  EXPECT_TRUE(shown("guided_card_body_row"));
}

TEST_F(GuidedViewsTest, WithoutRightsTheStartButtonsAreDisabledAndThereIsNoInstructOrRetry) {
  // The same five files as above but with no callbacks. Since one of them has failed, the absent
  // retry button comes from the missing callback and not from the files.
  show(Gtk::make_managed<GuidedPipelineCard>(GuidedPipelineCardOptions{.stage = Stage::indexing, .files = fivePdfs()}),
       1280);
  // The two start buttons stay in place but insensitive, whereas the instruct and retry buttons
  // are not built.
  EXPECT_FALSE(button("guided_run_assessment")->get_sensitive());
  EXPECT_FALSE(button("guided_generate_summary")->get_sensitive());
  EXPECT_FALSE(find("guided_instruct_agent"));
  EXPECT_FALSE(find("guided_file_retry_4"));
}

TEST_F(GuidedViewsTest, OnlyFinishedFilesMeanStartNowAndADeletedUnfinishedOneDoesNotCount) {
  // The stage still says indexing, so the heading must come from the files: one succeeded, one
  // errored, and a queued one that is deleted and therefore ignored.
  show(Gtk::make_managed<GuidedPipelineCard>(GuidedPipelineCardOptions{
           .stage = Stage::indexing,
           .files = {test::tenderFile(ProcessingStatus::succeeded), test::tenderFile(ProcessingStatus::errored),
                     test::tenderFile(ProcessingStatus::queued, "gone.pdf", true)}}),
       1280);
  EXPECT_EQ(text("guided_start_heading"), "Start now");
  EXPECT_EQ(text("guided_start_note"),
            "All of these run in the chat panel; the full assessment and the summary take a few minutes.");
}

}  // namespace
}  // namespace tessarel::guided_views_test
