#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/assessment_lifecycle_stage.h"
#include "app/screens/assessments/tender/overview_tab_rules.h"
#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"
#include "app/widgets/html_summary_view.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

class AssessmentFile;
class SplitView;
class SplitViewController;

// What the tender screen hands the Overview tab. Absent callbacks are what the user may not do.
struct OverviewTabInputs {
  std::optional<std::string> allFilesSummary;
  std::shared_ptr<const SummaryHtmlRenderPayload> summaryRenderPayload;
  SummaryEditCallback onSummaryAnchoredEdit;
  std::vector<std::shared_ptr<AssessmentFile>> files;
  std::function<void(std::shared_ptr<AssessmentFile>)> onOpenFile;
  std::function<void(std::shared_ptr<AssessmentFile>)> onDeleteFile;
  std::function<void(std::shared_ptr<AssessmentFile>)> onDownloadFile;
  std::function<void(std::shared_ptr<AssessmentFile>)> onRetryIndex;
  bool isSummaryGenerating = false;
  std::function<void()> onUploadFiles;
  std::function<void(std::vector<std::string> paths)> onFilesDropped;
  std::function<void()> onGenerateSummary;
  AssessmentLifecycleStage stage = AssessmentLifecycleStage::create;
  std::function<void()> onRunAssessment;
  std::function<void()> onInstructAgent;
  // The ways of attaching files the account already holds; empty without edit rights.
  std::vector<FilesSourceAction> sourceActions;
};

// The first tab of the tender workspace ("overview_tab"). Before the summary stage the guided page
// ("overview_guided": the stepper over the stage's card); from it, on its own width of 768 or more the desktop face
// ("overview_desktop": the upload surface while there is nothing at all, else the summary panel, beside the file
// panel ("overview_file_panel") in a split while there are files), narrower the mobile face ("overview_mobile").
// The face is chosen on the tab's own allocation and changed after the frame, so a layout never rebuilds inside
// itself; the split's file-panel minimum follows its width the same way. The split's controller lives as long as
// the tab, so divider drags survive rebuilds. Main loop only.
class OverviewTab : public Gtk::Box {
 public:
  explicit OverviewTab(OverviewTabInputs inputs);
  ~OverviewTab() override;

  // Rebuilds the face from the new inputs.
  void update(OverviewTabInputs inputs);

  [[nodiscard]] std::optional<OverviewLayout> layout() const { return layout_; }
  [[nodiscard]] const std::shared_ptr<SplitViewController>& splitController() const { return splitController_; }
  [[nodiscard]] SplitView* split() const { return split_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* buildGuided();
  [[nodiscard]] Gtk::Widget* buildDesktop();
  [[nodiscard]] Gtk::Widget* buildMobile();
  [[nodiscard]] Gtk::Widget* buildFilePanel();
  [[nodiscard]] Gtk::Widget* buildSummaryPanel();
  [[nodiscard]] Gtk::Widget* buildSummaryViewport();
  [[nodiscard]] Gtk::Widget* buildRegenerateButton();
  void applyFilePanelFloor(int width);

  OverviewTabInputs inputs_;
  std::shared_ptr<SplitViewController> splitController_;
  std::optional<OverviewLayout> layout_;
  int width_ = 0;
  Gtk::Widget* face_ = nullptr;
  SplitView* split_ = nullptr;
  bool rebuildQueued_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
