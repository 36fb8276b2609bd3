/*
 * Builds the toast and dialog texts whose wording depends on a count, a name, an id or a chosen
 * delivery, from the arguments alone.
 */
#include "app/screens/assessments/tender/tender_action_texts.h"

#include <variant>

#include "app/screens/assessments/widgets/run_menu/deferred_run_description.h"

namespace tessarel {

std::string uploadingMessage(std::size_t count) { return "Uploading " + std::to_string(count) + " file(s)..."; }

std::string uploadedToast(std::size_t count) { return std::to_string(count) + " file(s) uploaded successfully"; }

std::string retryingIndexToast(const std::optional<std::string>& name) {
  return "Retrying index for " + name.value_or("file") + "...";
}

std::string fileDeletedToast(const std::optional<std::string>& name) { return name.value_or("File") + " deleted"; }

std::string filesAddedToast(std::size_t count) {
  return count == 1 ? "1 file added" : std::to_string(count) + " files added";
}

std::string summaryEditDocumentLabel(const std::string& assessmentId) {
  return "the assessment summary (" + assessmentId + ")";
}

std::string instructionDeliveredToast(const ChatDeliverySelection& delivery) {
  // Both deferred kinds take the queued wording, with describeDeferredRun giving the when; any
  // other selection is worded as sent at once.
  if (std::holds_alternative<ChatDeliveryDelay>(delivery) || std::holds_alternative<ChatDeliveryFileIndex>(delivery)) {
    return kInstructionQueuedPrefix + describeDeferredRun(delivery);
  }
  return kInstructionSentToast;
}

std::string summaryQueuedToast(const ChatDeliverySelection& delivery) {
  // The kind of delivery is not checked here, so the caller must first know that the run is
  // scheduled, as runRegenerateSummary does.
  return "Summary queued — it will run " + describeDeferredRun(delivery);
}

}  // namespace tessarel
