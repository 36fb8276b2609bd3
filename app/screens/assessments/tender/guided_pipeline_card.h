#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/screens/assessments/tender/assessment_lifecycle_stage.h"

namespace tessarel {

class AssessmentFile;

// Absent callbacks are what the user may not do: the run and summary buttons show disabled, the instruct button
// and "Retry" are left out.
struct GuidedPipelineCardOptions {
  AssessmentLifecycleStage stage = AssessmentLifecycleStage::addInputs;
  std::vector<std::shared_ptr<AssessmentFile>> files;
  std::function<void(std::shared_ptr<AssessmentFile>)> onRetryIndex;
  std::function<void()> onGenerateSummary;
  std::function<void()> onRunAssessment;
  std::function<void()> onInstructAgent;
};

// The guided card once files exist ("guided_pipeline_card"): the stage's header, the first eight files' rows
// ("guided_file_row_<i>", chip "guided_file_chip_<i>", "guided_file_retry_<i>") with "+n more in the Files tab"
// ("guided_file_overflow"), and the start actions ("guided_start_heading", "guided_run_assessment",
// "guided_generate_summary", "guided_instruct_agent", "guided_start_note"). Main loop only.
class GuidedPipelineCard : public Gtk::Box {
 public:
  explicit GuidedPipelineCard(GuidedPipelineCardOptions options);

 private:
  [[nodiscard]] Gtk::Widget* buildRows();
  [[nodiscard]] Gtk::Widget* buildStartActions();

  GuidedPipelineCardOptions options_;
};

}  // namespace tessarel
