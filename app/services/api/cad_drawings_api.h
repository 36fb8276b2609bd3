#pragma once

#include <memory>
#include <string>

#include "app/services/api/cad_drawing.h"
#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// The backend's reading of a CAD drawing file. Holds only the HTTP client; calls under way do not need the object.
// Main loop only.
class CadDrawingsApi {
 public:
  explicit CadDrawingsApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<CadDrawing> getDrawing(std::string fileId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
