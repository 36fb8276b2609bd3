#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/msg_preview.h"

namespace tessarel {

class HttpClientWrapper;

// The backend's reading of an e-mail message file. Holds only the HTTP client; calls under way do not need the
// object. Main loop only.
class MsgPreviewApi {
 public:
  explicit MsgPreviewApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<MsgPreview> getPreview(std::string assessmentId, std::string fileId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
