#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/services/chat/assessment_chat_context.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/services/chat/chat_notify_level.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

// A toast in the view that started the upload.
using AssessmentChatToast = std::function<void(ChatNotifyLevel level, const std::string& message)>;

// The view a flow of the chat belongs to: its state reference, its toast and the token that fires when it goes.
// Once the token fired, nothing more is requested, shown or logged and the flow ends as cancelled.
struct AssessmentChatView {
  platform::Ref ref;
  AssessmentChatToast toast;
  platform::CancellationToken gone;
};

// The attach control of the assessment chat: the supported-file picker in document mode (a warning for rejected
// files), the image picker in primary mode, then uploadAssessmentChatFiles. Nothing picked gives no attachment.
[[nodiscard]] platform::Future<std::vector<ChatAttachment>> pickAndUploadAssessmentChatFiles(
    AssessmentChatContext context, platform::FileSelectorClient& selector, AssessmentChatView view);

// Uploads each file in turn into the assessment (images as images, anything else as an indexed document; one
// failure does not stop the others), refreshes the files whatever happened, hands new images to the assessment
// workspace in primary mode, tells the outcome and answers the attachments. An assessment that cannot be resolved
// gives no attachment.
[[nodiscard]] platform::Future<std::vector<ChatAttachment>> uploadAssessmentChatFiles(AssessmentChatContext context,
                                                                                      std::vector<PlatformFile> files,
                                                                                      AssessmentChatView view);

}  // namespace tessarel
