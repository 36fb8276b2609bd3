/*
 * Converts a PDF page record to and from JSON and to a field map, all three through one table of
 * keys and members. The nested records are only forward declared in the header; their full types
 * are included here, where the table names their readers.
 */
#include "shared/src/models/pdf_page.h"

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

namespace {

// "pageNumber" is always written; the map puts the file last.
constexpr auto kPdfPageFields = recordFields(
    kIdOrEmpty, kStatusFields, kDateFieldsWhenSet, field("pageNumber", &PDFPage::pageNumber, integer),
    field("fileName", &PDFPage::fileName, text),
    field("assessmentFile", &PDFPage::assessmentFile, record<AssessmentFile>, {.mapAfter = "scaleConfidence"}),
    field("pageImage", &PDFPage::pageImage, record<S3Object>), field("pageWidth", &PDFPage::pageWidth, number),
    field("pageHeight", &PDFPage::pageHeight, number), field("dpi", &PDFPage::dpi, truncatedInteger),
    field("imageMeasurementResults", &PDFPage::imageMeasurementResults, recordList<ImageMeasurementResult>),
    field("lineItems", &PDFPage::lineItems, recordList<LineItem>), field("summary", &PDFPage::summary, text),
    field("extractedText", &PDFPage::extractedText, text),
    field("scaleDenominator", &PDFPage::scaleDenominator, number), field("paperFormat", &PDFPage::paperFormat, text),
    field("scaleConfidence", &PDFPage::scaleConfidence, integer));

}  // namespace

// The object check runs before any field is read. When a field throws, the half-filled page is
// dropped with this frame, so a caller never sees a partial one.
PDFPage PDFPage::fromJson(const Json& object) {
  PDFPage page;
  readFields<kPdfPageFields>(page, expectObject(object, "PDFPage"));
  return page;
}

Json PDFPage::toJson() const { return writeFields<kPdfPageFields>(*this); }

FieldMap PDFPage::toMap() const { return mapFields<kPdfPageFields>(*this); }

// Being noexcept lets a std::vector move its pages when it grows instead of copying them. A copied
// page shares its nested records with the source through the shared pointers.
PDFPage::PDFPage(PDFPage&&) noexcept = default;
PDFPage::~PDFPage() = default;

}  // namespace tessarel
