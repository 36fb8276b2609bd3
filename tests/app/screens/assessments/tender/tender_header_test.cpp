// The tender header in a real window: the status chip before the actions, the run control while a run goes, what
// the rights and a snapshot leave out, and the narrow menu's entries in their order.

#include "app/screens/assessments/tender/tender_header.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::tender_header_test {
namespace {

// Each call builds a fresh tender with the same id and category, so only the status differs
// between cases. Passing std::nullopt leaves it without a status, as the snapshot and viewer cases
// do.
std::shared_ptr<Assessment> tender(std::optional<ProcessingStatus> status) {
  auto assessment = std::make_shared<Assessment>("tender-2001");
  assessment->category = "TENDERASSESSMENT";
  assessment->status = status;
  return assessment;
}

// Every command offered, as an editor of a live tender has them.
TenderHeaderOptions editorOptions(std::optional<ProcessingStatus> status) {
  // onClearChat is left unset here, as are isRunning, showRunBadge and canClearChat. A test that
  // needs one of them sets it on the returned copy, which is why clear_chat is expected only where
  // a test adds its callback.
  TenderHeaderOptions options;
  options.assessment = tender(status);
  options.onBack = [] {};
  options.onRefresh = [] {};
  options.onRun = [] {};
  options.onRetry = [] {};
  options.onGenerateReport = [] {};
  options.onEditAssessment = [] {};
  options.onShowSnapshots = [] {};
  return options;
}

// Keeps order and duplicates, so comparing the result with a literal list catches a missing,
// extra, repeated or misplaced entry in one check.
std::vector<std::string> valuesOf(const std::vector<HeaderMenuEntry>& entries) {
  std::vector<std::string> values;
  for (const HeaderMenuEntry& entry : entries) values.push_back(entry.value);
  return values;
}

TEST(TenderHeaderMenuTest, NarrowEntriesComeInTheirOwnOrder) {
  TenderHeaderOptions options = editorOptions(ProcessingStatus::succeeded);
  options.onClearChat = [] {};
  // The export entry is expected although no callback is set for it, while each of the other
  // entries here has one in the options.
  EXPECT_EQ(valuesOf(tenderMobileMenuEntries(options)),
            (std::vector<std::string>{"run", "snapshots", "refresh", "export", "report", "edit", "clear_chat"}))
      << "a succeeded tender shows no status first";
}

TEST(TenderHeaderMenuTest, AFailedStatusLeadsTheMenuAndCannotBeChosen) {
  const std::vector<HeaderMenuEntry> entries = tenderMobileMenuEntries(editorOptions(ProcessingStatus::errored));
  // This has to be a fatal check, because the lines below index entries 0 and 1 and would read
  // past the end of a shorter list.
  ASSERT_GE(entries.size(), 2U);
  EXPECT_EQ(entries[0].label, "Failed");
  EXPECT_FALSE(entries[0].enabled);
  EXPECT_TRUE(entries[0].dividerAfter);
  EXPECT_EQ(entries[1].value, "run");
}

TEST(TenderHeaderMenuTest, ARunningTenderDisablesRunAndClearChatFollowsTheSession) {
  TenderHeaderOptions options = editorOptions(ProcessingStatus::inProgress);
  options.showRunBadge = true;
  options.isRunning = true;
  options.onClearChat = [] {};
  options.canClearChat = false;
  // The status entry takes index 0, which moves run to index 1. Clear chat is last in the menu
  // order, so back() reaches it however many entries come between.
  const std::vector<HeaderMenuEntry> entries = tenderMobileMenuEntries(options);
  EXPECT_EQ(entries[0].label, "Processing");
  EXPECT_FALSE(entries[1].enabled);
  EXPECT_EQ(entries[1].iconColor, std::nullopt) << "no badge while running";
  EXPECT_FALSE(entries.back().enabled);
}

TEST(TenderHeaderMenuTest, WithoutRightsOrLoadingOnlyWhatIsLeftIsOffered) {
  TenderHeaderOptions loading;
  loading.onBack = [] {};
  loading.onRefresh = [] {};
  EXPECT_EQ(valuesOf(tenderMobileMenuEntries(loading)), (std::vector<std::string>{"refresh"}));
  // A null callback removes its entry rather than greying it out: against the full list, edit and
  // snapshots drop out and the other entries keep their order. With no status, run comes first.
  TenderHeaderOptions snapshot = editorOptions(std::nullopt);
  snapshot.onEditAssessment = nullptr;
  snapshot.onShowSnapshots = nullptr;
  EXPECT_EQ(valuesOf(tenderMobileMenuEntries(snapshot)),
            (std::vector<std::string>{"run", "refresh", "export", "report"}));
}

class TenderHeaderWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before the window is created, since GTK cannot build one without a display.
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 60);
  }
  // Destroying the window also destroys the managed header inside it, so header_ must not be used
  // after this.
  void TearDown() override { window_.reset(); }

  // Can be called repeatedly within a test. A Gtk::Window holds a single child, so the earlier
  // header is taken out before the next is added. As that header is managed by its container,
  // widget pointers found before the call must not be used after it. The wait for a painted frame
  // lets later checks see a laid-out, mapped header.
  void show(TenderHeaderOptions options) {
    if (header_) window_->remove();
    header_ = Gtk::make_managed<TenderHeader>(std::move(options));
    window_->add(*header_);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // Stricter than find: the widget must exist and also be mapped, so a widget that is present but
  // hidden counts as not shown.
  [[nodiscard]] bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped();
  }

  std::unique_ptr<Gtk::Window> window_;
  TenderHeader* header_ = nullptr;
};

TEST_F(TenderHeaderWindowTest, ASucceededTenderShowsNoChipAndNoGap) {
  show(editorOptions(ProcessingStatus::succeeded));
  EXPECT_FALSE(find("tender_status_chip"));
  for (const char* command : {"assessment_header_run", "assessment_header_generate_report", "assessment_header_edit",
                              "assessment_header_snapshots", "assessment_header_refresh"}) {
    EXPECT_TRUE(shown(command)) << command;
  }
}

TEST_F(TenderHeaderWindowTest, AFailedTenderShowsFailedWithTheRetryMark) {
  int retries = 0;
  TenderHeaderOptions options = editorOptions(ProcessingStatus::errored);
  // Replaces the empty callback with a counter captured by reference, so the click below can be
  // told apart from one that reaches nothing.
  options.onRetry = [&retries] { ++retries; };
  show(std::move(options));
  auto* label = dynamic_cast<Gtk::Label*>(find("tender_status_chip_label"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "Failed");
  // The cast gives null both when the name is not found and when the widget is not a button, so
  // the one assertion covers both before the pointer is used.
  auto* retry = dynamic_cast<Gtk::Button*>(find("tender_status_chip_retry"));
  ASSERT_NE(retry, nullptr);
  // Emits the clicked signal synchronously, so the count has already changed when the next line
  // reads it.
  retry->clicked();
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_header_failed_1280"));
}

TEST_F(TenderHeaderWindowTest, ARunDimsTheRunControlAndHidesTheDot) {
  for (const ProcessingStatus status : {ProcessingStatus::queued, ProcessingStatus::inProgress}) {
    TenderHeaderOptions options = editorOptions(status);
    options.isRunning = true;
    // The badge is asked for on purpose: the missing dot below then shows that a run overrides the
    // request.
    options.showRunBadge = true;
    show(std::move(options));
    ASSERT_TRUE(find("assessment_header_run")) << status.toString();
    EXPECT_FALSE(find("assessment_header_run")->get_sensitive()) << status.toString();
    EXPECT_FALSE(find("assessment_header_unanalysed_dot")) << status.toString();
  }
  // The counterpart to the loop: the badge is requested again, this time without a run, and the
  // dot must appear.
  TenderHeaderOptions idle = editorOptions(ProcessingStatus::succeeded);
  idle.showRunBadge = true;
  show(std::move(idle));
  EXPECT_TRUE(shown("assessment_header_unanalysed_dot"));
}

TEST_F(TenderHeaderWindowTest, WithoutRightsThereIsNoRunReportOrEditAndExportWaitsForTheAssessment) {
  // Only the run, retry, report and edit callbacks are cleared. The assessment and the snapshots
  // callback stay, so export and snapshots must still be shown.
  TenderHeaderOptions viewer = editorOptions(std::nullopt);
  viewer.onRun = nullptr;
  viewer.onRetry = nullptr;
  viewer.onGenerateReport = nullptr;
  viewer.onEditAssessment = nullptr;
  show(std::move(viewer));
  EXPECT_FALSE(find("assessment_header_run"));
  EXPECT_FALSE(find("assessment_header_generate_report"));
  EXPECT_FALSE(find("assessment_header_edit"));
  EXPECT_TRUE(shown("assessment_header_snapshots"));
  EXPECT_TRUE(shown("export_button"));

  // No assessment is set, as while it is still loading. Export needs no callback of its own, so
  // its absence here comes from the missing assessment, whereas snapshots also lacks its callback.
  TenderHeaderOptions loading;
  loading.onBack = [] {};
  loading.onRefresh = [] {};
  show(std::move(loading));
  EXPECT_TRUE(shown("assessment_header_refresh"));
  EXPECT_FALSE(find("export_button"));
  EXPECT_FALSE(find("assessment_header_snapshots"));
}

}  // namespace
}  // namespace tessarel::tender_header_test
