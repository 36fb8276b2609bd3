/*
 * Checks the name and the bytes under which an assessment file is handed to the PDF viewer layer.
 * The name joins a fixed prefix, the file id and one storage key, with the preview's key taking
 * precedence over the file's own.
 */
#include "app/services/pdf_document_source.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {
namespace {

TEST(PdfDocumentSource, TheSourceNameTakesThePreviewKeyElseTheFileKeyElseNothing) {
  struct Case {
    const char* label;
    const char* previewKey;  // null: no preview object
    const char* fileKey;     // null: no stored object
    const char* expected;
  };
  // The first case gives the file a .dwg key beside a PDF preview, so the wrong choice shows in
  // the name. With no object at all, the name still keeps its last colon.
  const Case cases[] = {
      {"preview and file", "previews/k.pdf", "files/other.dwg", "assessment-file:F:previews/k.pdf"},
      {"file only", nullptr, "files/a.pdf", "assessment-file:F:files/a.pdf"},
      {"preview only", "previews/k.pdf", nullptr, "assessment-file:F:previews/k.pdf"},
      {"no stored objects", nullptr, nullptr, "assessment-file:F:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AssessmentFile file(c.fileKey ? std::make_shared<S3Object>("S1", "bucket", c.fileKey) : nullptr, "F", "a.pdf");
    if (c.previewKey) file.previewFile = std::make_shared<S3Object>("S2", "bucket", c.previewKey);
    EXPECT_EQ(pdfSourceNameForFile(file), c.expected);
  }
}

TEST(PdfDocumentSource, TheReferenceCarriesTheSourceNameAndTheBytes) {
  AssessmentFile file(std::make_shared<S3Object>("S1", "bucket", "files/a.pdf"), "F", "a.pdf");
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'%', 'P'});
  platform::PdfDocumentRef ref = pdfDocumentRefForFile(file, bytes);
  EXPECT_EQ(ref.sourceName, "assessment-file:F:files/a.pdf");
  // Compares the shared pointers, not the contents: the reference must hold the same buffer, not a
  // copy.
  EXPECT_EQ(ref.bytes, bytes);
}

}  // namespace
}  // namespace tessarel
