/*
 * Turns the lifecycle stage, the file list and each file's status into the texts and states of the
 * guided cards. Nothing is kept between calls, so the same input gives the same wording. The
 * functions that look into the file list dereference its entries unchecked and need them to be
 * non-null. Functions returning a string_view point at literals, which stay valid for the whole
 * run.
 */
#include "app/screens/assessments/tender/guided_card_rules.h"

#include <algorithm>

#include "app/services/providers/assessment_files_provider.h"
#include "shared/src/models/assessment_file.h"

namespace tessarel {

std::string inputsChipLabel(std::size_t count) { return std::to_string(count) + (count == 1 ? " input" : " inputs"); }

GuidedCardCopy pipelineCardCopy(AssessmentLifecycleStage stage,
                                const std::vector<std::shared_ptr<AssessmentFile>>& files) {
  const std::size_t count = files.size();
  switch (stage) {
    case AssessmentLifecycleStage::addInputs:
      return {"INPUTS RECEIVED", std::to_string(count) + (count == 1 ? " input has" : " inputs have") + " arrived",
              "Uploads have landed and indexing is queued. Keep adding files; each one is processed as it arrives."};
    case AssessmentLifecycleStage::indexing: {
      // A file without a status counts as not usable. One succeeded, one queued and one errored
      // file give "1 of 3 inputs are usable".
      const auto usable = std::count_if(files.begin(), files.end(), [](const auto& file) {
        return file->status && *file->status == ProcessingStatus::succeeded;
      });
      return {"SOURCE PROCESSING", std::to_string(usable) + " of " + std::to_string(count) + " inputs are usable",
              "You do not need to wait for indexing to finish before deciding what to run next; a run asked for now "
              "starts or queues itself. Failed files can be retried here or managed in the Files tab."};
    }
    // Every stage other than the two above lands here, so a new stage gets this text until it has
    // a case of its own.
    default:
      return {"INDEXING COMPLETE · NO RUN QUEUED", "Inputs are ready; no assessment has run",
              "Run the full assessment or generate the summary now. Both start in the chat panel and take a few "
              "minutes."};
  }
}

FileStateChip fileStateChipFor(std::optional<ProcessingStatus> status) {
  // The empty check has to come first, as the comparisons after it dereference the status.
  if (!status || *status == ProcessingStatus::notStarted || *status == ProcessingStatus::queued) {
    return FileStateChip::queued;
  }
  if (*status == ProcessingStatus::succeeded) return FileStateChip::ready;
  if (*status == ProcessingStatus::errored) return FileStateChip::failed;
  // What is left is work in progress, and a status added later would also show as indexing.
  return FileStateChip::indexing;
}

std::string_view fileStateChipLabel(FileStateChip chip) {
  switch (chip) {
    case FileStateChip::ready:
      return "Ready";
    case FileStateChip::failed:
      return "Failed";
    case FileStateChip::queued:
      return "Queued";
    case FileStateChip::indexing:
      return "Indexing";
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets a
  // compiler warn when a new chip lacks a label.
  return "Queued";
}

std::string fileStateRowLabel(const AssessmentFile& file) {
  return file.name && !file.name->empty() ? *file.name : std::string("Untitled file");
}

std::optional<std::string> pipelineOverflowLine(std::size_t fileCount) {
  // This guard also protects the unsigned subtraction below, which would wrap for fewer than eight
  // files. Nine files give "+1 more in the Files tab".
  if (fileCount <= kPipelineCardMaxRows) return std::nullopt;
  return "+" + std::to_string(fileCount - kPipelineCardMaxRows) + " more in the Files tab";
}

bool pipelineIsIndexing(const std::vector<std::shared_ptr<AssessmentFile>>& files) {
  // An empty list gives false. One indexing file is enough for true, however many are finished.
  return std::any_of(files.begin(), files.end(), [](const auto& file) { return isAssessmentFileIndexing(*file); });
}

std::string_view startActionsHeading(bool isIndexing) { return isIndexing ? "Start or queue" : "Start now"; }

std::string_view startActionsNote(bool isIndexing) {
  return isIndexing ? "The summary starts now — it reads the uploads themselves and does not need the index. The full "
                      "assessment and an instruction are queued and start on their own once the last input finishes "
                      "indexing. Files that failed are left out — retry them first if the run needs them."
                    : "All of these run in the chat panel; the full assessment and the summary take a few minutes.";
}

}  // namespace tessarel
