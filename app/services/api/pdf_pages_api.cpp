/*
 * Reads and creates the backend's records of PDF pages and saves a page's drawing scale. A page is
 * reached either by its record id or by assessment, file and page number; pageUrl builds the
 * second form for lookups, raw replies and the scale alike. The coroutine helpers take the pending
 * response by value, so they work without the API object.
 */
#include "app/services/api/pdf_pages_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/pdf_page.h"

namespace tessarel {

namespace {

// Every missing level, from the body to "page" to its "uid", ends in none, while a reply that is
// not an object goes to expectObject. Apart from "uid", the keys carry the prefix "PDFPage." as
// part of their literal name; it is not a nested path.
std::optional<PdfPageSummary> summaryOf(const HttpResponse& response) {
  const std::optional<Json> reply = response.json();
  if (!reply) return std::nullopt;
  const Json* page = readObject(expectObject(*reply, "reply"), "page");
  if (!page) return std::nullopt;
  std::optional<std::string> uid = readString(*page, "uid");
  if (!uid) return std::nullopt;
  const Json* measurements = readArray(*page, "PDFPage.imageMeasurementResults");
  // Scale and paper format stay optional, so a page without them still has a summary. An empty
  // measurement array counts as no measurements, just like an absent one.
  return PdfPageSummary{
      .uid = std::move(*uid),
      .scaleDenominator = readDouble(*page, "PDFPage.scaleDenominator"),
      .paperFormat = readString(*page, "PDFPage.paperFormat"),
      .hasMeasurements = measurements && !measurements->empty(),
  };
}

// The page's record by its number.
std::string pageUrl(std::string_view assessmentId, std::string_view fileId, std::int64_t pageNumber) {
  return goApiUrl("/go-api/assessment/" + platform::encodePathSegment(assessmentId) + "/file/" +
                  platform::encodePathSegment(fileId) + "/page/" + std::to_string(pageNumber));
}

// The body is passed on undecoded, so a caller can tell an empty body (none) from a reply without
// a page.
platform::Future<std::optional<Json>> replyBody(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return response.json();
}

// Only a 404 becomes none, since it means that the page has no record yet; other errors must not
// look like that, or a caller could take a failed request for a missing page.
platform::Future<std::optional<PdfPageSummary>> pageLookup(platform::Future<HttpResponse> sending) {
  // Declared outside the try block so that only the sending is guarded: an error raised while
  // decoding in summaryOf is never taken for a 404.
  std::optional<HttpResponse> response;
  try {
    response.emplace(co_await sending);
  } catch (const ApiError& error) {
    // A bare throw rethrows the same exception object, keeping its code and details.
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
  return pageLookup(client_->get(pageUrl(assessmentId, fileId, pageNumber), "getPdfPageByNumber"));
}

platform::Future<std::optional<Json>> PdfPagesApi::getPageReply(std::string assessmentId, std::string fileId,
                                                                std::int64_t pageNumber, std::string operation,
                                                                RetryConfig retry, std::chrono::milliseconds timeout,
                                                                platform::CancellationToken cancellation) {
  // Retries, time limit and cancellation all come from the caller, unlike in getByPageNumber,
  // which leaves them to the client.
  return replyBody(client_->get(pageUrl(assessmentId, fileId, pageNumber), std::move(operation), retry, timeout,
                                std::move(cancellation)));
}

platform::Future<void> PdfPagesApi::putScale(std::string scaleUrl, std::string operation, Json body, RetryConfig retry,
                                             std::optional<std::chrono::milliseconds> timeout) {
  // The empty braces fill the parameter before the retry settings with its empty value, because
  // arguments are positional.
  return emptyReply(client_->put(std::move(scaleUrl), std::move(operation), std::move(body), {}, retry, timeout));
}

std::string PdfPagesApi::scaleUrl(std::string_view assessmentId, std::string_view fileId, std::int64_t pageNumber) {
  // The result depends on the three arguments alone, so the same page always yields the same text.
  // That matters because the URL also identifies a save; page 3 ends in "/page/3/scale".
  return pageUrl(assessmentId, fileId, pageNumber) + "/scale";
}

}  // namespace tessarel
