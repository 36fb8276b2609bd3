#include "shared/src/models/pdf_page.h"

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

PDFPage PDFPage::fromJson(const Json& object) {
  expectObject(object, "PDFPage");
  PDFPage page;
  page.id = readString(object, "id").value_or("");
  page.pageNumber = readInt(object, "pageNumber").value_or(0);
  page.fileName = readString(object, "fileName");
  page.summary = readString(object, "summary");
  page.extractedText = readString(object, "extractedText");
  page.paperFormat = readString(object, "paperFormat");
  page.pageImage = readRecord<S3Object>(object, "pageImage");
  page.assessmentFile = readRecord<AssessmentFile>(object, "assessmentFile");
  page.pageWidth = readDouble(object, "pageWidth");
  page.pageHeight = readDouble(object, "pageHeight");
  page.scaleDenominator = readDouble(object, "scaleDenominator");
  page.dpi = readTruncatedInt(object, "dpi");
  page.imageMeasurementResults = readRecordList<ImageMeasurementResult>(object, "imageMeasurementResults");
  page.lineItems = readRecordList<LineItem>(object, "lineItems");
  page.scaleConfidence = readInt(object, "scaleConfidence");
  readStatusFields(page, object);
  return page;
}

Json PDFPage::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  object["pageNumber"] = pageNumber;
  putIfSet(object, "fileName", fileName);
  writeRecord(object, "assessmentFile", assessmentFile);
  writeRecord(object, "pageImage", pageImage);
  putIfSet(object, "pageWidth", pageWidth);
  putIfSet(object, "pageHeight", pageHeight);
  putIfSet(object, "dpi", dpi);
  writeRecordList(object, "imageMeasurementResults", imageMeasurementResults);
  writeRecordList(object, "lineItems", lineItems);
  putIfSet(object, "summary", summary);
  putIfSet(object, "extractedText", extractedText);
  putIfSet(object, "scaleDenominator", scaleDenominator);
  putIfSet(object, "paperFormat", paperFormat);
  putIfSet(object, "scaleConfidence", scaleConfidence);
  return object;
}

FieldMap PDFPage::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.emplace_back("pageNumber", pageNumber);
  map.emplace_back("fileName", fieldValue(fileName));
  map.emplace_back("pageImage", fieldValue(pageImage));
  map.emplace_back("pageWidth", fieldValue(pageWidth));
  map.emplace_back("pageHeight", fieldValue(pageHeight));
  map.emplace_back("dpi", fieldValue(dpi));
  map.emplace_back("imageMeasurementResults", imageMeasurementResults);
  map.emplace_back("lineItems", lineItems);
  map.emplace_back("summary", fieldValue(summary));
  map.emplace_back("extractedText", fieldValue(extractedText));
  map.emplace_back("scaleDenominator", fieldValue(scaleDenominator));
  map.emplace_back("paperFormat", fieldValue(paperFormat));
  map.emplace_back("scaleConfidence", fieldValue(scaleConfidence));
  map.emplace_back("assessmentFile", fieldValue(assessmentFile));
  return map;
}

}  // namespace tessarel
