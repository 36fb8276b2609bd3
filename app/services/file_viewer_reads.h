#pragma once

#include <cstddef>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/cad_drawing.h"
#include "shared/src/models/msg_preview.h"

namespace tessarel {

// What the assessment's file viewers read from the backend, through the signed-in user's client: the views take
// these as their default loaders, so that no view holds a REST client. Main loop only.

// A CAD drawing as the backend describes it, with the access token the page fetches its DXF with.
struct LoadedCadDrawing {
  CadDrawing drawing;
  std::string token;

  // Where the DXF is fetched from, on the environment's base URL of the moment.
  [[nodiscard]] std::string dxfUrl() const;
};

[[nodiscard]] platform::Future<LoadedCadDrawing> readCadDrawing(std::string fileId);
[[nodiscard]] platform::Future<MsgPreview> readMsgPreview(std::string assessmentId, std::string fileId);
[[nodiscard]] platform::Future<AssessmentImage> readAssessmentImage(std::string imageId);

// The bytes of a web image a document names, fetched unsigned (HttpClientWrapper::sendUnsigned), so that the user's
// token never goes to an address a file names; at most `maxBytes`. Fails with "HTTP <status>" for an answer that is
// no 2xx, with CancelledError once `cancel` is cancelled.
[[nodiscard]] platform::Future<std::string> fetchWebImageBytes(std::string url, std::size_t maxBytes,
                                                               platform::CancellationToken cancel);

}  // namespace tessarel
