/*
 * Fetches the backend's reading of one CAD file by its file id and builds the address of the
 * drawing's DXF.
 */
#include "app/services/api/cad_drawings_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

CadDrawingsApi::CadDrawingsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<CadDrawing> CadDrawingsApi::getDrawing(std::string fileId) {
  return recordReply<CadDrawing>(client_->get(
      goApiUrl("/go-api/assessment-files/" + platform::encodePathSegment(fileId) + "/cad-drawing"), "getCadDrawing"));
}

// Joins the path just as CadDrawing::dxfUrl does, so a change of prefix has to be made in both.
std::string CadDrawingsApi::dxfUrl(const CadDrawing& drawing) { return goApiUrl("/go-api" + drawing.dxfPath); }

}  // namespace tessarel
