/*
 * Reduces a stored document or image to what the preview shows; both factories share previewName
 * and differ in their fallback text.
 */
#include "hub/models/file_preview_item.h"

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"

namespace cadix {
namespace {

std::string previewName(const std::optional<std::string>& name, const std::shared_ptr<tessarel::S3Object>& stored,
                        const char* fallback) {
  // A name that is present but empty is still taken; only an absent one falls through to the key.
  if (name) return *name;
  if (!stored) return fallback;
  // "p1/plans/roof.pdf" gives "roof.pdf", and a key without a slash is used whole.
  const std::size_t slash = stored->key.rfind('/');
  return slash == std::string::npos ? stored->key : stored->key.substr(slash + 1);
}

}  // namespace

FilePreviewItem FilePreviewItem::fromAssessmentFile(const tessarel::AssessmentFile& file) {
  // A record without an id gets the empty one.
  return FilePreviewItem{.fileId = file.id.value_or(""),
                         .name = previewName(file.name, file.file, "Unnamed file"),
                         .description = file.description,
                         .s3Object = file.file};
}

FilePreviewItem FilePreviewItem::fromAssessmentImage(const tessarel::AssessmentImage& image) {
  return FilePreviewItem{.fileId = image.id.value_or(""),
                         .name = previewName(image.name, image.image, "Unnamed image"),
                         .description = image.description,
                         .s3Object = image.image};
}

}  // namespace cadix
