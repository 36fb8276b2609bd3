/*
 * Builds the engine's reference to a file's PDF, named by file id and storage key, so a changed
 * key gives a new name.
 */
#include "app/services/pdf_document_source.h"

#include <utility>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

std::string pdfSourceNameForFile(const AssessmentFile& file) {
  std::string key;
  if (file.previewFile) {
    key = file.previewFile->key;
  } else if (file.file) {
    key = file.file->key;
  }
  // Id "7" with preview key "p.pdf" gives "assessment-file:7:p.pdf"; a missing id leaves its place
  // empty.
  return "assessment-file:" + file.id.value_or("") + ":" + key;
}

platform::PdfDocumentRef pdfDocumentRefForFile(const AssessmentFile& file,
                                               std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  return {pdfSourceNameForFile(file), std::move(bytes)};
}

}  // namespace tessarel
