#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;
class PDFPage;

// What the document viewer needs to know of a page's stored record: that it exists, its saved scale and whether
// it carries measurements.
struct PdfPageSummary {
  std::string uid;
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  bool hasMeasurements = false;
};

// The backend's records of single PDF pages. Holds only the HTTP client; calls under way do not need the object.
// Main loop only.
class PdfPagesApi {
 public:
  explicit PdfPagesApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<PDFPage> getById(std::string pageId);
  [[nodiscard]] platform::Future<PDFPage> create(Json body);
  // None when the page has no record: a 404, an empty reply, or a reply without a page or its "uid". Any other
  // failure passes unchanged.
  [[nodiscard]] platform::Future<std::optional<PdfPageSummary>> getByPageNumber(std::string assessmentId,
                                                                                std::string fileId,
                                                                                std::int64_t pageNumber);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
