/*
 * Translates between the JSON of the page requests and the values the controller keeps.
 * savedScaleOf() and pageRecordObject() read the same kind of lookup reply, the first forgiving a
 * wrong shape and the second throwing, while the other functions build request bodies and the text
 * for logs.
 */
#include "app/services/measurement/image_measurement_content_rules.h"

#include "shared/src/utils/number_text.h"

namespace tessarel {

Json ImageMeasurementContentRules::createPageBody(const std::string& fileId) {
  return Json{{"pageNumber", kPageNumber},
              {"assessmentFile", Json{{"id", fileId}}},
              {"pageWidth", 0},
              {"pageHeight", 0},
              {"dpi", 0},
              {"status", "NOT_STARTED"}};
}

std::optional<SavedImageScale> ImageMeasurementContentRules::savedScaleOf(const Json& body) {
  try {
    if (!body.is_object()) return std::nullopt;
    const Json* page = readObject(body, "page");
    if (!page) return std::nullopt;
    const std::optional<double> denominator = readDouble(*page, "PDFPage.scaleDenominator");
    std::optional<std::string> format = readString(*page, "PDFPage.paperFormat");
    // Written as !(x > 0) so that NaN is turned away along with zero and negative numbers; x <= 0
    // would let it pass.
    if (!denominator || !(*denominator > 0) || !format) return std::nullopt;
    return SavedImageScale{*denominator, std::move(*format)};
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

Json ImageMeasurementContentRules::pageRecordObject(const Json& body, const std::string& fileId) {
  const Json& page = requireObject(body, "page");
  Json record = Json::object();
  // Each pair names the key to write first and the key to read second.
  const std::pair<const char*, const char*> renames[] = {
      {"id", "uid"},
      {"pageNumber", "PDFPage.pageNumber"},
      {"fileName", "PDFPage.fileName"},
      {"pageWidth", "PDFPage.pageWidth"},
      {"pageHeight", "PDFPage.pageHeight"},
      {"dpi", "PDFPage.dpi"},
      {"status", "PDFPage.status"},
  };
  for (const auto& [to, from] : renames) {
    const Json* value = findValue(page, from);
    // A key the reply lacks is written as JSON null, so the record has the same keys whatever
    // came.
    record[to] = value ? *value : Json();
  }
  // The file id is the caller's own and is not read from the reply.
  record["assessmentFile"] = Json{{"id", fileId}};
  return record;
}

Json ImageMeasurementContentRules::scaleBody(double denominator, const std::string& paperFormat) {
  return Json{{"scale_denominator", denominator}, {"paper_format", paperFormat}};
}

std::string ImageMeasurementContentRules::scaleText(double denominator, const std::string& paperFormat) {
  return "1:" + formatDouble(denominator) + " (" + paperFormat + ")";
}

}  // namespace tessarel
