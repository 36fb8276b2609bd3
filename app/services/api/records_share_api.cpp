#include "app/services/api/records_share_api.h"

#include "app/services/api/api_reply.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {
namespace {

std::string recordUrl(const std::string& recordId, const std::string& rest) {
  return goApiUrl("/go-api/records/" + platform::encodePathSegment(recordId) + rest);
}

}  // namespace

RecordsShareApi::RecordsShareApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<void> RecordsShareApi::shareByEmail(std::string recordId, std::string toEmail, std::string message,
                                                     ShareLinkMode mode) {
  const Json body{{"toEmail", toEmail}, {"message", message}, {"mode", toWire(mode)}, {"role", "VIEWER"}};
  return emptyReply(client_->post(recordUrl(recordId, "/share-email"), body, "shareRecordByEmail"));
}

platform::Future<RecordShareLink> RecordsShareApi::createShareLink(std::string recordId) {
  return recordReply<RecordShareLink>(
      client_->post(recordUrl(recordId, "/share-link"), std::nullopt, "createRecordShareLink"));
}

platform::Future<RecordShareLink> RecordsShareApi::createPublicShareLink(std::string recordId) {
  return recordReply<RecordShareLink>(
      client_->post(recordUrl(recordId, "/public-share-link"), std::nullopt, "createPublicRecordShareLink"));
}

platform::Future<PublicShareLinkState> RecordsShareApi::getPublicShareLink(std::string recordId) {
  return recordReply<PublicShareLinkState>(
      client_->get(recordUrl(recordId, "/public-share-link"), "getPublicRecordShareLink"));
}

platform::Future<void> RecordsShareApi::revokePublicShareLink(std::string recordId) {
  return emptyReply(
      client_->delete_(recordUrl(recordId, "/public-share-link"), std::nullopt, "revokePublicRecordShareLink"));
}

}  // namespace tessarel
