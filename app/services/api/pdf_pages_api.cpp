#include "app/services/api/pdf_pages_api.h"

#include "app/services/api/api_reply.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/pdf_page.h"

namespace tessarel {

namespace {

std::optional<PdfPageSummary> summaryOf(const HttpResponse& response) {
  const std::optional<Json> reply = response.json();
  if (!reply) return std::nullopt;
  const Json* page = readObject(expectObject(*reply, "reply"), "page");
  if (!page) return std::nullopt;
  std::optional<std::string> uid = readString(*page, "uid");
  if (!uid) return std::nullopt;
  const Json* measurements = readArray(*page, "PDFPage.imageMeasurementResults");
  return PdfPageSummary{
      .uid = std::move(*uid),
      .scaleDenominator = readDouble(*page, "PDFPage.scaleDenominator"),
      .paperFormat = readString(*page, "PDFPage.paperFormat"),
      .hasMeasurements = measurements && !measurements->empty(),
  };
}

platform::Future<std::optional<PdfPageSummary>> pageLookup(platform::Future<HttpResponse> sending) {
  std::optional<HttpResponse> response;
  try {
    response.emplace(co_await sending);
  } catch (const ApiError& error) {
    if (error.code() != "HTTP_404") throw;
  }
  if (!response) co_return std::nullopt;
  co_return summaryOf(*response);
}

}  // namespace

PdfPagesApi::PdfPagesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<PDFPage> PdfPagesApi::getById(std::string pageId) {
  return recordReply<PDFPage>(
      client_->get(goApiUrl("/go-api/pdf-pages/" + platform::encodePathSegment(pageId)), "getPdfPage"));
}

platform::Future<PDFPage> PdfPagesApi::create(Json body) {
  return recordReply<PDFPage>(client_->post(goApiUrl("/go-api/pdf-pages"), body, "createPdfPage"));
}

platform::Future<std::optional<PdfPageSummary>> PdfPagesApi::getByPageNumber(std::string assessmentId,
                                                                             std::string fileId,
                                                                             std::int64_t pageNumber) {
  const std::string url = goApiUrl("/go-api/assessment/" + platform::encodePathSegment(assessmentId) + "/file/" +
                                   platform::encodePathSegment(fileId) + "/page/" + std::to_string(pageNumber));
  return pageLookup(client_->get(url, "getPdfPageByNumber"));
}

}  // namespace tessarel
