#pragma once

#include <memory>
#include <string>

#include "platform/pdf/pdf_engine.h"

namespace tessarel {

class AssessmentFile;

// The one identity of an assessment file's PDF inside the engine, so that every view of the file shares one
// loaded document: "assessment-file:" + id + ":" + the key of its preview object, else of its own stored object,
// else "".
[[nodiscard]] std::string pdfSourceNameForFile(const AssessmentFile& file);

// A reference over `bytes` (the file's PDF) under the file's source name.
[[nodiscard]] platform::PdfDocumentRef pdfDocumentRefForFile(const AssessmentFile& file,
                                                             std::shared_ptr<const std::vector<std::uint8_t>> bytes);

}  // namespace tessarel
