#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/cad_drawing.h"

namespace tessarel {

class HttpClientWrapper;

// The backend's reading of a CAD drawing file. Holds only the HTTP client; calls under way do not need the object.
// Main loop only.
class CadDrawingsApi {
 public:
  explicit CadDrawingsApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<CadDrawing> getDrawing(std::string fileId);

  // Where the drawing's DXF file is fetched from, on the environment's base URL of the moment.
  [[nodiscard]] static std::string dxfUrl(const CadDrawing& drawing);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
