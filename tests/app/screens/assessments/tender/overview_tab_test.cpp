// The Overview tab in a real window: its face by the stage and its own width, the summary side's states, the
// upload surface of an empty tender and the file panel's floor in the split.

#include "app/screens/assessments/tender/overview_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/layouts/split_view.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "tests/app/screens/assessments/tender/tender_test_files.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::overview_tab_test {
namespace {

using Stage = AssessmentLifecycleStage;

// Inputs of a tender in the summary stage whose user may generate and upload. Tests change single
// fields afterwards, so each one states only what differs from this case.
OverviewTabInputs summaryInputs(std::optional<std::string> summary, bool withFiles = true) {
  OverviewTabInputs inputs;
  inputs.stage = Stage::summaryView;
  inputs.allFilesSummary = std::move(summary);
  if (withFiles) {
    inputs.files = {test::tenderFile(ProcessingStatus::succeeded, "A-101.pdf"),
                    test::tenderFile(ProcessingStatus::succeeded, "Finishes schedule.pdf")};
  }
  // The callbacks do nothing, but being set is what matters: a null onGenerateSummary stands for a
  // user who may not generate, and the button then goes away.
  inputs.onGenerateSummary = [] {};
  inputs.onUploadFiles = [] {};
  return inputs;
}

class OverviewTabTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // The window takes its managed tab with it, so tab_ dangles from here on and must not be used
  // after the reset.
  void TearDown() override { window_.reset(); }

  // The tab alone in a window `width` wide, once it has chosen its face.
  void show(OverviewTabInputs inputs, int width) {
    // Assigning a new window destroys the previous one and the tab inside it. That lets a test
    // call this helper twice, but widget pointers taken before the second call are no longer
    // valid.
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 720);
    tab_ = Gtk::make_managed<OverviewTab>(std::move(inputs));
    window_->add(*tab_);
    window_->show_all();
    // The layout is empty until the tab knows its own width, so reading it directly after show_all
    // could find no value. The helper returns void because the ASSERT macros leave the function
    // they stand in.
    ASSERT_TRUE(test::runLoopUntil([this] { return tab_->layout().has_value(); }));
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    test::pumpEvents();
  }
  // Finds a widget whether or not it is visible. Tests use this one with EXPECT_FALSE to show that
  // a widget was not built at all, which is stronger than not being mapped.
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  [[nodiscard]] bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped();
  }
  std::string text(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    // A missing label gives a text that no expectation uses, so the comparison fails with a
    // readable message instead of dereferencing null.
    return label ? std::string(label->get_text()) : std::string("<none>");
  }

  // Declared first so that GTK is initialised before the other members exist; members are
  // initialised in the order of their declaration.
  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  OverviewTab* tab_ = nullptr;
};

TEST_F(OverviewTabTest, BeforeTheSummaryStageItIsTheGuidedPage) {
  OverviewTabInputs inputs;
  inputs.stage = Stage::create;
  show(std::move(inputs), 1280);
  EXPECT_EQ(tab_->layout(), OverviewLayout::guided);
  EXPECT_TRUE(shown("lifecycle_stepper"));
  EXPECT_TRUE(shown("guided_create_card"));
}

TEST_F(OverviewTabTest, TheTabsOwnWidthOf768IsDesktopAnd767Mobile) {
  show(summaryInputs("# Scope\n\nConcrete works."), 768);
  EXPECT_EQ(tab_->layout(), OverviewLayout::desktop);
  show(summaryInputs("# Scope\n\nConcrete works."), 767);
  EXPECT_EQ(tab_->layout(), OverviewLayout::mobile);
  EXPECT_TRUE(shown("overview_regenerate"));
  // The narrow face has neither a summary header nor a file panel in its widget tree, yet it keeps
  // the regenerate button checked above.
  EXPECT_FALSE(find("overview_summary_header"));
  EXPECT_FALSE(find("overview_file_panel"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_summary_767"));
}

TEST_F(OverviewTabTest, AWideTabShowsTheFilesBesideTheSummaryWithTheFloorAppliedAfterTheFrame) {
  show(summaryInputs("\n\n# Scope\n\nConcrete works."), 1280);
  ASSERT_NE(tab_->split(), nullptr);
  EXPECT_TRUE(shown("overview_file_panel"));
  EXPECT_TRUE(shown("overview_summary_header"));
  EXPECT_TRUE(shown("overview_regenerate"));
  EXPECT_TRUE(shown("overview_summary_view"));
  // The split starts without a minimum and receives it only after a frame has been laid out, so
  // the exact value is compared once it has become positive.
  ASSERT_TRUE(test::runLoopUntil([this] { return tab_->splitController()->areas()[0].minimum > 0; }));
  // The minimum is a fraction of the width without the divider, not a pixel count. The next check
  // turns it round and asks for at least 56 real pixels in the first area.
  EXPECT_DOUBLE_EQ(tab_->splitController()->areas()[0].minimum, 56.0 / (1280 - SplitView::kDividerThickness));
  EXPECT_GE(tab_->split()->sizes().at(0), 56.0);
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_summary_1280"));
}

TEST_F(OverviewTabTest, AnEmptyTenderWithNothingToReadIsTheUploadSurface) {
  show(summaryInputs(std::nullopt, false), 1280);
  EXPECT_EQ(text("overview_no_files_title"), "No files uploaded yet");
  EXPECT_EQ(text("overview_no_files_message"), "Upload tender documents, images, or audio files to begin analysis.");
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
  EXPECT_EQ(text("file_upload_surface_subtitle"), "Drag and drop files here, or click to browse");
  EXPECT_EQ(text("file_upload_surface_hint"), "Max file size: 50MB. Multiple files allowed.");
  EXPECT_FALSE(find("overview_no_summary"));
}

TEST_F(OverviewTabTest, TheFurtherSourcesStandWhereFilesAreAdded) {
  struct Case {
    const char* face;
    bool withFiles;
    Stage stage;
    const char* button;
  };
  // Button names end in a zero-based index, so the suffix 1 is the second action, From Records.
  // Pressing the second one also shows that the actions keep their order and are not mixed up.
  for (const Case& c : {Case{"upload surface", false, Stage::summaryView, "overview_sources_1"},
                        Case{"file panel", true, Stage::summaryView, "overview_file_panel_source_1"}}) {
    SCOPED_TRACE(c.face);
    std::vector<std::string> chosen;
    OverviewTabInputs inputs =
        summaryInputs(c.withFiles ? std::optional<std::string>("# Scope") : std::nullopt, c.withFiles);
    inputs.stage = c.stage;
    for (const char* label : {"From Assessments", "From Records"}) {
      // The label is captured by value because the loop variable changes with each pass. The
      // vector is captured by reference, so the click has to come before this round of the outer
      // loop ends.
      inputs.sourceActions.push_back({.label = label,
                                      .glyph = kFilesFolderOpenGlyph,
                                      .onSelected = [&chosen, label](Gtk::Widget&) { chosen.emplace_back(label); }});
    }
    show(std::move(inputs), 1280);
    ASSERT_TRUE(test::runLoopUntil([&] { return shown(c.button); }));
    dynamic_cast<Gtk::Button*>(find(c.button))->clicked();
    EXPECT_EQ(chosen, (std::vector<std::string>{"From Records"}));
  }
}

TEST_F(OverviewTabTest, AFirstSummaryBeingWrittenShowsItsProgressNotTheUploadSurface) {
  OverviewTabInputs inputs = summaryInputs(std::nullopt, false);
  // Without files and without a summary this flag is the only difference from the empty tender
  // that shows the upload surface.
  inputs.isSummaryGenerating = true;
  show(std::move(inputs), 1280);
  EXPECT_FALSE(find("file_upload_surface"));
  EXPECT_EQ(text("overview_first_run_title"), "Generating summary...");
  EXPECT_EQ(text("overview_first_run_message"),
            "The assistant is writing it in the chat panel. This takes a few minutes.");
}

TEST_F(OverviewTabTest, AWhitespaceSummaryIsNoSummaryAndOnlyAnEditorMayGenerateOne) {
  show(summaryInputs("  \n "), 1280);
  EXPECT_EQ(text("overview_no_summary_title"), "No summary yet");
  EXPECT_TRUE(shown("overview_generate_summary"));
  EXPECT_FALSE(find("overview_regenerate"));

  OverviewTabInputs viewer = summaryInputs(std::nullopt);
  // Taking the callback away is how the inputs express a reader. The files are still there, so
  // only the right to generate changes the explanation and removes the button.
  viewer.onGenerateSummary = nullptr;
  show(std::move(viewer), 1280);
  EXPECT_EQ(text("overview_no_summary_explanation"),
            "Upload and index files, then ask a manager to generate the summary.");
  EXPECT_FALSE(find("overview_generate_summary"));
}

TEST_F(OverviewTabTest, ASummaryBeingUpdatedShowsTheBannerAndNoRegenerate) {
  OverviewTabInputs inputs = summaryInputs("# Scope");
  inputs.isSummaryGenerating = true;
  show(std::move(inputs), 1280);
  EXPECT_EQ(text("overview_generating_label"), "Updating summary...");
  EXPECT_TRUE(shown("overview_summary_view"));
  EXPECT_FALSE(find("overview_regenerate"));
}

TEST_F(OverviewTabTest, ANewStageChangesTheFaceByItself) {
  OverviewTabInputs inputs;
  inputs.stage = Stage::addInputs;
  inputs.files = {test::tenderFile(ProcessingStatus::queued)};
  show(inputs, 1280);
  EXPECT_TRUE(shown("guided_pipeline_card"));
  // The watch has to be set while the card still exists. It later tells a destroyed card from one
  // that was merely taken out of the window, which a search by name cannot do.
  test::GoneWatch guided(*find("guided_pipeline_card"));
  // The same tab object receives the new inputs; no new window is shown, so the change from guided
  // to desktop must come from the update itself.
  tab_->update(summaryInputs("# Scope"));
  test::pumpEvents();
  EXPECT_EQ(tab_->layout(), OverviewLayout::desktop);
  EXPECT_FALSE(find("guided_pipeline_card"));
  EXPECT_TRUE(guided.gone()) << "the face replaced goes with all it holds";
}

}  // namespace
}  // namespace tessarel::overview_tab_test
