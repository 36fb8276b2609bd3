#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/services/chat/chat_notify_level.h"

namespace tessarel {

class AssessmentFile;
class AssessmentImage;

inline constexpr const char* kAssessmentChatUnresolvedLog = "AssessmentChatAdapter: could not resolve assessment";
inline constexpr const char* kAssessmentChatUploadFailedLog = "AssessmentChatAdapter: error uploading file ";
inline constexpr const char* kAssessmentChatIndexingFailedLog = "AssessmentChatAdapter: indexing failed for ";
inline constexpr const char* kAssessmentChatSomeFailedToast = "Some files failed to upload: ";

// The rules of the assessment chat's attachment upload, apart from the picking and the requests. Pure.

// An image by its lower-cased extension (jpg, jpeg, png, gif, webp, bmp, tiff, svg); anything else, "heic" too,
// goes up as a document.
[[nodiscard]] bool isAssessmentChatImageName(std::string_view fileName);

// The record that makes an uploaded object an image of the assessment, not yet checked or analysed.
[[nodiscard]] Json assessmentChatImageRecord(const std::string& fileName, const std::string& objectId,
                                             const std::string& assessmentId);
// The record that makes an uploaded object a file of the assessment.
[[nodiscard]] Json assessmentChatFileRecord(const std::string& fileName, const std::string& objectId);

// The toasts after an upload: how many went up, then the last failure's text, each only when there is one.
[[nodiscard]] std::vector<std::pair<ChatNotifyLevel, std::string>> assessmentChatUploadToasts(
    std::size_t uploaded, const std::optional<std::string>& lastError);

// One attachment per picked file in pick order: an image by the first created image of its name, a document by
// the last listed file of its name; a file without such a match gives none.
[[nodiscard]] std::vector<ChatAttachment> assessmentChatAttachments(
    const std::vector<std::string>& pickedNames, const std::vector<std::shared_ptr<AssessmentImage>>& createdImages,
    const std::vector<std::shared_ptr<AssessmentFile>>& listedFiles);

}  // namespace tessarel
