#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tessarel {
class AssessmentFile;
class AssessmentImage;
class S3Object;
}  // namespace tessarel

namespace cadix {

// What the module's file preview screen shows of a stored document or image.
struct FilePreviewItem {
  std::string fileId;
  // The record's name, else the last "/" segment of its stored object's key, else "Unnamed file" ("Unnamed image").
  // A row names the same file by the whole key (ProjectFileEntry::name); the preview is meant to be shorter.
  std::string name;
  std::optional<std::string> description;
  std::shared_ptr<tessarel::S3Object> s3Object;

  [[nodiscard]] static FilePreviewItem fromAssessmentFile(const tessarel::AssessmentFile& file);
  [[nodiscard]] static FilePreviewItem fromAssessmentImage(const tessarel::AssessmentImage& image);
};

}  // namespace cadix
