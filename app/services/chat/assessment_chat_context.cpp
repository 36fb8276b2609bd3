/*
 * Derives from the screen's context what the chat needs: keys for dismissing chips, a signature,
 * session parameters and the metadata sent with a message. The metadata joins the context's own
 * fields with state read through the ref at the time of sending: the panel's dismissals and
 * selection, the pending summary edit and the name of the listed file. Parts that do not apply are
 * left out rather than sent as null.
 */
#include "app/services/chat/assessment_chat_context.h"

#include <utility>

#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/providers/line_items_fingerprint.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {
namespace {

std::string orNull(const std::optional<std::string>& value) { return value ? *value : "null"; }
std::string orNull(const std::optional<std::int64_t>& value) { return value ? std::to_string(*value) : "null"; }

// The name of the listed file with that id, from the tender workspace of the assessment when it is open.
std::optional<std::string> listedFileName(const platform::Ref& ref, const std::string& assessmentId,
                                          const std::string& fileId) {
  const TenderAssessmentState& tender = ref.read(tenderAssessmentControllerProvider(assessmentId));
  for (const std::shared_ptr<AssessmentFile>& file : tender.files) {
    if (file && file->id == fileId) return file->name;
  }
  return std::nullopt;
}

}  // namespace

// Image "a1" gives "image:a1", and no image gives "image:null". Chips, dismissals and metadata
// must all use this one key, or a dismissed image would still be sent.
std::string AssessmentChatContext::imageContextKey() const { return "image:" + orNull(contextImageId); }

// File "f1" on page 3 gives "file:f1:3", so turning the page gives a new key that has not been
// dismissed.
std::string AssessmentChatContext::fileContextKey() const {
  return "file:" + orNull(assessmentFileId) + ":" + orNull(pageNumber);
}

// Covers all three parts whatever the mode: file "f1" on page 3 without an image gives
// "null|f1|3".
std::string AssessmentChatContext::contextSignature() const {
  return orNull(contextImageId) + "|" + orNull(assessmentFileId) + "|" + orNull(pageNumber);
}

ChatSessionParams AssessmentChatContext::sessionParams() const {
  return {.agentType = AgentType::build, .assessmentUid = assessmentId};
}

std::optional<std::vector<std::shared_ptr<Annotation>>> AssessmentChatContext::annotationsForChat() const {
  // When this getter is set its answer is final, even if it is empty or none; the drawables are
  // not asked then.
  if (annotationsGetter) return annotationsGetter();
  if (!drawablesGetter) return std::nullopt;
  std::optional<std::vector<std::shared_ptr<Annotation>>> converted = drawablesGetter();
  // An empty list of drawables is reported as none.
  if (converted && converted->empty()) return std::nullopt;
  return converted;
}

Json AssessmentChatContext::buildMessageMetadata(const platform::Ref& ref, const ChatMessageDraft& draft) const {
  const FloatingChatPanelState panel = ref.read(floatingChatPanelControllerProvider);
  Json metadata = Json::object();
  // Only the part that fits the mode is sent: in document mode an image is left out even if its id
  // is set, and in primary mode the file is.
  if (mode == ChatPanelMode::document) {
    if (assessmentFileId && !panel.isContextDismissed(assessmentId, fileContextKey())) {
      metadata["assessment_file_id"] = *assessmentFileId;
      if (pageNumber) metadata["page_number"] = *pageNumber;
      // The name is an extra: a file not found in the list is still sent by its id and page.
      if (std::optional<std::string> name = listedFileName(ref, assessmentId, *assessmentFileId)) {
        metadata["file_name"] = std::move(*name);
      }
    }
  } else if (contextImageId && !panel.isContextDismissed(assessmentId, imageContextKey())) {
    metadata["assessment_image_id"] = *contextImageId;
    const std::optional<std::vector<std::shared_ptr<Annotation>>> annotations = annotationsForChat();
    if (annotations && !annotations->empty()) {
      Json list = Json::array();
      for (const std::shared_ptr<Annotation>& annotation : *annotations) {
        // Null entries are skipped, so the list sent holds only real annotations.
        if (annotation) list.push_back(annotation->toAIAnalysisFormat());
      }
      metadata["annotations"] = std::move(list);
      logInfo(kAutoSyncingAnnotationsLog + std::to_string(annotations->size()) + " annotations with chat");
    }
  }
  // The summary edit, the attachments and the selected line items are added in either mode, and
  // dismissing the image or file chip does not affect them.
  if (const auto& edit = ref.read(assessmentSummaryEditScopeProvider(assessmentId))) {
    metadata["tool_constraints"] = edit->toolConstraints();
  }
  if (!draft.attachmentUids.empty()) metadata["attachment_uids"] = draft.attachmentUids;
  const std::vector<std::string> selected = panel.selectedLineItemUidsFor(assessmentId);
  if (!selected.empty()) metadata["selected_line_item_uids"] = selected;
  return metadata;
}

void AssessmentChatContext::onFingerprintChanged(const platform::Ref& ref) const {
  notifyLineItemsChanged(ref.container(), {.assessmentId = assessmentId, .assessmentLists = true});
}

// Uses watch where the other methods read, so a provider that calls this is run again when the
// flag changes.
bool AssessmentChatContext::eventTriggerPending(const platform::Ref& ref) const {
  return ref.watch(assessmentFileIndexPendingProvider(assessmentId));
}

// The ref and the id are taken by value, so the coroutine has its own copies while it waits for
// the fetch.
platform::Future<Json> fetchAssessmentChatFingerprint(platform::Ref ref, std::string assessmentId) {
  const LineItemsFingerprint fingerprint = co_await fetchLineItemsFingerprint(ref, assessmentId);
  co_return Json{{"count", fingerprint.count}, {"total_cost", fingerprint.totalCost}};
}

}  // namespace tessarel
