/*
 * Fetches the preview of one message file with a single GET and decodes the reply as a MsgPreview.
 */
#include "app/services/api/msg_preview_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

MsgPreviewApi::MsgPreviewApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<MsgPreview> MsgPreviewApi::getPreview(std::string assessmentId, std::string fileId) {
  // Both ids are encoded separately, before the fixed parts are joined, so an id such as "a/b"
  // stays one segment, "a%2Fb".
  const std::string url = goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + "/files/" +
                                   platform::encodePathSegment(fileId) + "/msg-preview");
  return recordReply<MsgPreview>(client_->get(url, "getMsgPreview"));
}

}  // namespace tessarel
