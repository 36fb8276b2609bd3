/*
 * Holds the decisions of the chat's upload that need neither network nor state: whether a name
 * counts as an image, which JSON record registers a stored object, which toasts to show and which
 * attachments result. The image test both picks the kind of record in the upload loops and selects
 * the list searched here for a picked name. Both uses must agree, or an uploaded file would be
 * looked up in the wrong list.
 */
#include "app/services/chat/assessment_chat_upload.h"

#include <algorithm>
#include <array>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/uploaded_files_text.h"

namespace tessarel {
namespace {

constexpr std::array<std::string_view, 8> kImageExtensions = {"jpg",  "jpeg", "png",  "gif",
                                                              "webp", "bmp",  "tiff", "svg"};

}  // namespace

// Only the part after the last dot counts: "roof.final.JPG" gives "jpg" and is an image, while
// "jpg" without a dot is not. A name ending in a dot has an empty extension and matches nothing.
bool isAssessmentChatImageName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = lowerText(fileName.substr(dot + 1));
  return std::ranges::find(kImageExtensions, extension) != kImageExtensions.end();
}

Json assessmentChatImageRecord(const std::string& fileName, const std::string& objectId,
                               const std::string& assessmentId) {
  return Json{{"name", fileName},
              {"isChecked", false},
              {"status", "NOT_STARTED"},
              {"image", {{"id", objectId}}},
              {"assessment", {{"id", assessmentId}}}};
}

Json assessmentChatFileRecord(const std::string& fileName, const std::string& objectId) {
  return Json{{"name", fileName}, {"isChecked", false}, {"file", {{"id", objectId}}}};
}

// With nothing uploaded and no error the list is empty. A partly failed run gives both toasts, the
// count first.
std::vector<std::pair<ChatNotifyLevel, std::string>> assessmentChatUploadToasts(
    std::size_t uploaded, const std::optional<std::string>& lastError) {
  std::vector<std::pair<ChatNotifyLevel, std::string>> toasts;
  if (uploaded > 0) toasts.emplace_back(ChatNotifyLevel::info, uploadedFilesText(uploaded, "."));
  if (lastError) toasts.emplace_back(ChatNotifyLevel::error, kAssessmentChatSomeFailedToast + *lastError);
  return toasts;
}

std::vector<ChatAttachment> assessmentChatAttachments(
    const std::vector<std::string>& pickedNames, const std::vector<std::shared_ptr<AssessmentImage>>& createdImages,
    const std::vector<std::shared_ptr<AssessmentFile>>& listedFiles) {
  std::vector<ChatAttachment> attachments;
  for (const std::string& name : pickedNames) {
    if (isAssessmentChatImageName(name)) {
      // Null entries are skipped before their name is read.
      const auto image = std::ranges::find_if(
          createdImages, [&](const std::shared_ptr<AssessmentImage>& each) { return each && each->name == name; });
      if (image != createdImages.end()) {
        attachments.push_back({.uid = (*image)->id.value_or(""), .name = name, .isImage = true});
      }
      // An image name without a created record ends here and never falls back to the listed
      // documents.
      continue;
    }
    // Searching from the back makes the last listed file win when several share the name.
    const auto file =
        std::ranges::find_if(listedFiles.rbegin(), listedFiles.rend(),
                             [&](const std::shared_ptr<AssessmentFile>& each) { return each && each->name == name; });
    if (file != listedFiles.rend()) attachments.push_back({.uid = (*file)->id.value_or(""), .name = name});
  }
  return attachments;
}

}  // namespace tessarel
