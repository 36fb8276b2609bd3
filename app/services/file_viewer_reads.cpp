/*
 * Runs the reads behind the file viewers as coroutines. The three backend reads share one path:
 * await the global HTTP client, hand it to a small API object and await that object's answer; a
 * failure at either step throws out of the co_await and fails the returned future. The web image
 * read skips that client and goes out through a static unsigned send.
 */
#include "app/services/file_viewer_reads.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "app/services/api/assessment_images_api.h"
#include "app/services/api/cad_drawings_api.h"
#include "app/services/api/msg_preview_api.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

std::string LoadedCadDrawing::dxfUrl() const { return CadDrawingsApi::dxfUrl(drawing); }

platform::Future<LoadedCadDrawing> readCadDrawing(std::string fileId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  // The coroutine frame holds this shared_ptr, so the client outlasts the awaits below and can
  // still be asked for the token.
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<CadDrawing> getting = CadDrawingsApi(client).getDrawing(std::move(fileId));
  CadDrawing drawing = co_await getting;
  // Asked only once the drawing has arrived, so a failed drawing read ends before any token is
  // requested.
  platform::Future<std::string> asking = client->accessToken();
  std::string token = co_await asking;
  co_return LoadedCadDrawing{std::move(drawing), std::move(token)};
}

platform::Future<MsgPreview> readMsgPreview(std::string assessmentId, std::string fileId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<MsgPreview> getting = MsgPreviewApi(client).getPreview(std::move(assessmentId), std::move(fileId));
  MsgPreview preview = co_await getting;
  co_return preview;
}

platform::Future<AssessmentImage> readAssessmentImage(std::string imageId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<AssessmentImage> getting = AssessmentImagesApi(client).getById(std::move(imageId));
  AssessmentImage image = co_await getting;
  co_return image;
}

platform::Future<std::string> fetchWebImageBytes(std::string url, std::size_t maxBytes,
                                                 platform::CancellationToken cancel) {
  platform::Future<platform::HttpRawResponse> fetching = HttpClientWrapper::sendUnsigned(
      {.url = std::move(url), .maxBodyBytes = maxBytes}, {.cancellation = std::move(cancel)});
  platform::HttpRawResponse response = co_await fetching;
  // The status decides before the body is used: a 404 fails with "HTTP 404" and its body is
  // dropped.
  if (!platform::isSuccessStatus(response.statusCode)) {
    throw std::runtime_error("HTTP " + std::to_string(response.statusCode));
  }
  // co_return does not implicitly move a member of a local, so std::move is what avoids copying
  // the bytes.
  co_return std::move(response.body);
}

}  // namespace tessarel
