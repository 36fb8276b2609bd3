/*
 * Forwards record sharing to shares_, a ShareLinksApi set up once in the constructor with the path
 * prefix for records and the name "Record". The methods add no checks of their own, so errors
 * arrive as ShareLinksApi reports them.
 */
#include "app/services/api/records_share_api.h"

namespace tessarel {

RecordsShareApi::RecordsShareApi(std::shared_ptr<HttpClientWrapper> client)
    : shares_(std::move(client), "/go-api/records/", "Record") {}

platform::Future<void> RecordsShareApi::shareByEmail(std::string recordId, std::string toEmail, std::string message,
                                                     ShareLinkMode mode) {
  return shares_.shareByEmail(std::move(recordId), std::move(toEmail), std::move(message), mode);
}

// The template argument chooses the type the reply is decoded into; createPublicShareLink uses the
// same one.
platform::Future<RecordShareLink> RecordsShareApi::createShareLink(std::string recordId) {
  return shares_.createShareLink<RecordShareLink>(std::move(recordId));
}

platform::Future<RecordShareLink> RecordsShareApi::createPublicShareLink(std::string recordId) {
  return shares_.createPublicShareLink<RecordShareLink>(std::move(recordId));
}

platform::Future<PublicShareLinkState> RecordsShareApi::getPublicShareLink(std::string recordId) {
  return shares_.getPublicShareLink(std::move(recordId));
}

platform::Future<void> RecordsShareApi::revokePublicShareLink(std::string recordId) {
  return shares_.revokePublicShareLink(std::move(recordId));
}

}  // namespace tessarel
