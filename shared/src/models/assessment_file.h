#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/models/base_model_with_status.h"

namespace tessarel {

class LineItem;
class PDFPage;
class S3Object;
class Usage;
class UserRole;

// A document, drawing, spreadsheet, e-mail, CAD drawing or recording known to the backend, with its stored
// objects, pages, users and, for recordings, transcript, speakers and mind map.
class AssessmentFile : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  AssessmentFile(const AssessmentFile&) = default;
  AssessmentFile(AssessmentFile&&) noexcept;
  AssessmentFile& operator=(const AssessmentFile&) = default;
  AssessmentFile& operator=(AssessmentFile&&) noexcept = default;
  ~AssessmentFile() override;
  // Speaker number to label, in the order the labels arrived; one entry per number.
  using SpeakerLabels = std::vector<std::pair<std::int64_t, std::string>>;

  // Wraps in-memory content; `isChecked` starts true.
  AssessmentFile(std::shared_ptr<S3Object> file, std::optional<std::string> id, std::optional<std::string> name);

  // Absent and null give none and empty lists ("" id, `isChecked` none). A mistyped value or a failing
  // nested record throws; "speakerLabels" never does.
  [[nodiscard]] static AssessmentFile fromJson(const Json& object);
  // The base keys, then the set fields; "isChecked" always (null for none), lists only when not empty,
  // "speakerLabels" as the JSON text of its object.
  [[nodiscard]] Json toJson() const override;
  // The base map, then every own field, set or not.
  [[nodiscard]] FieldMap toMap() const override;

  // The access list itself, so that editing it edits the file.
  [[nodiscard]] std::vector<std::shared_ptr<UserRole>>& getAssessmentFileUsers() { return userRoles; }

  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> location;
  std::optional<std::string> path;  // virtual folder in the user's file library
  std::optional<std::string> summary;
  std::shared_ptr<S3Object> file;
  std::shared_ptr<S3Object> thumbnail;
  std::shared_ptr<S3Object> previewFile;  // shown in place of `file` when present
  std::optional<bool> isChecked = true;
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::vector<std::shared_ptr<UserRole>> userRoles;
  std::vector<std::shared_ptr<Usage>> usages;
  std::vector<std::shared_ptr<PDFPage>> pages;
  std::optional<std::int64_t> totalPages;
  std::optional<bool> isProcessed;
  std::optional<ProcessingStatus> pageExtractionStatus;
  std::optional<std::int64_t> speakerCount;
  std::optional<double> durationSec;
  std::optional<std::string> transcriptJson;  // opaque to the record
  std::optional<std::string> mindmap;         // opaque to the record
  SpeakerLabels speakerLabels;
  std::optional<std::string> assessmentId;
  std::optional<std::string> assessmentName;

 private:
  AssessmentFile() = default;
};

}  // namespace tessarel
