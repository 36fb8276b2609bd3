#include "app/services/api/msg_preview_api.h"

#include "app/services/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/url_encoding.h"

namespace tessarel {

MsgPreviewApi::MsgPreviewApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<MsgPreview> MsgPreviewApi::getPreview(std::string assessmentId, std::string fileId) {
  const std::string url = goApiUrl("/go-api/assessments/" + encodePathSegment(assessmentId) + "/files/" +
                                   encodePathSegment(fileId) + "/msg-preview");
  return recordReply<MsgPreview>(client_->get(url, "getMsgPreview"));
}

}  // namespace tessarel
