#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "shared/src/models/chat/chat_delivery_selection.h"

namespace tessarel {

// The wording of what the tender workspace's commands tell the user, for the views and their tests alike.
inline constexpr const char* kUploadFailedToastPrefix = "Upload failed: ";
inline constexpr const char* kUploadFailedContext = "File upload failed";
inline constexpr const char* kDownloadFailedToastPrefix = "Failed to download: ";
inline constexpr const char* kRetryFailedToastPrefix = "Retry failed: ";
inline constexpr const char* kDeleteFailedToastPrefix = "Delete failed: ";
inline constexpr const char* kRefreshingToast = "Refreshing...";
inline constexpr const char* kRefreshedToast = "Data refreshed";
inline constexpr const char* kRefreshFailedToastPrefix = "Refresh failed: ";
inline constexpr const char* kInstructionSentToast = "Sent to the chat panel";
inline constexpr const char* kInstructionQueuedPrefix = "Queued — it will run ";
inline constexpr const char* kInstructionFailedToast = "Could not send that to the agent.";
inline constexpr const char* kInstructionFailedLog = "TenderDetailScreen: agent instruction dispatch failed: ";
inline constexpr const char* kLineItemAddedToast = "Line item added";
inline constexpr const char* kLineItemAddFailedToastPrefix = "Failed to add line item: ";
inline constexpr const char* kChildLineItemAddedToast = "Child line item added";
inline constexpr const char* kChildLineItemAddFailedToastPrefix = "Failed to add child line item: ";
inline constexpr const char* kLineItemUpdateFailedToastPrefix = "Failed to update line item: ";
inline constexpr const char* kLineItemDeletedToast = "Line item deleted";
inline constexpr const char* kLineItemDeleteFailedToastPrefix = "Failed to delete line item: ";
inline constexpr const char* kAssessmentNotLoadedToast = "Assessment not loaded";
inline constexpr const char* kScopeGenerationLogPrefix = "Tender scope generation: Starting with custom prompt: ";
inline constexpr const char* kScopeGenerationFailedToastPrefix = "Scope generation failed: ";
inline constexpr const char* kSummaryEditSubtype = "assessment_summary_anchored_edit";
inline constexpr const char* kSummaryEditFailedToast = "Could not send the summary edit.";
inline constexpr const char* kSummaryEditFailedLog = "TenderDetailScreen: anchored summary edit dispatch failed: ";
inline constexpr const char* kAttachFailedContext = "Failed to add existing files";
inline constexpr const char* kDownloadFallbackContentType = "application/octet-stream";

// "Uploading 3 file(s)..."
[[nodiscard]] std::string uploadingMessage(std::size_t count);
// "3 file(s) uploaded successfully"
[[nodiscard]] std::string uploadedToast(std::size_t count);
// "Retrying index for Plan.pdf...", "file" for a file without a name.
[[nodiscard]] std::string retryingIndexToast(const std::optional<std::string>& name);
// "Plan.pdf deleted", "File deleted" for a file without a name.
[[nodiscard]] std::string fileDeletedToast(const std::optional<std::string>& name);
// "Summary queued — it will run in 10 minutes" for a summary run the server scheduled under `delivery`.
[[nodiscard]] std::string summaryQueuedToast(const ChatDeliverySelection& delivery);
// "1 file added", "3 files added".
[[nodiscard]] std::string filesAddedToast(std::size_t count);
// How the agent is told which document an anchored edit is on: "the assessment summary (a1)".
[[nodiscard]] std::string summaryEditDocumentLabel(const std::string& assessmentId);
// Where an instruction went: queued with when it runs for a delay or the end of indexing, else the chat panel.
[[nodiscard]] std::string instructionDeliveredToast(const ChatDeliverySelection& delivery);

}  // namespace tessarel
