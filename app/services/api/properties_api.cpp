/*
 * Sends the calls on properties and on what hangs on them: documents, contacts, images, cost,
 * events and roles. Calls that change something pass their pending response through unlessRefused
 * before it is decoded or discarded; plain reads go straight to the decoder. A new changing call
 * should keep that order, so that a refusal is dealt with before the reply is interpreted.
 */
#include "app/services/api/properties_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

// `rest` is appended as it is, so it must start with "/" and any id in it must already be encoded,
// as deleteDocument and deleteImage do.
std::string propertyUrl(const std::string& propertyId, const std::string& rest = {}) {
  return goApiUrl("/go-api/properties/" + platform::encodePathSegment(propertyId) + rest);
}

// The reply must still be an object; only its "cost" may be missing. A result of 0 therefore does
// not tell a cost of zero from an absent one.
platform::Future<double> costReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return readDouble(replyObject(response, "reply"), "cost").value_or(0.0);
}

}  // namespace

PropertiesApi::PropertiesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<UserRole>>> PropertiesApi::listCurrentUserPropertyRoles(
    std::optional<std::int64_t> first, std::optional<std::int64_t> offset) {
  // Each part starts with "&", whichever parameters are given, and the first character is then
  // turned into "?". With first 20 and offset 40, "&first=20&offset=40" becomes
  // "?first=20&offset=40"; with offset alone it is "?offset=40".
  std::string query;
  if (first) query += "&first=" + std::to_string(*first);
  if (offset) query += "&offset=" + std::to_string(*offset);
  // The check keeps the index valid and leaves the path without a query when neither parameter is
  // given.
  if (!query.empty()) query[0] = '?';
  return listReplyUnder<UserRole>(client_->get(goApiUrl("/go-api/properties" + query), "listCurrentUserProperties"),
                                  "userRoles");
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> PropertiesApi::listTeamPropertyRoles() {
  // The offset is fixed at 0 and no further page is requested, so memberships beyond kTeamPageSize
  // are not in the result.
  const std::string query = "?first=" + std::to_string(kTeamPageSize) + "&offset=0";
  return listReplyUnder<UserRole>(client_->get(goApiUrl("/go-api/properties/team" + query), "listTeamProperties"),
                                  "userRoles");
}

platform::Future<Property> PropertiesApi::get(std::string propertyId) {
  return recordReply<Property>(client_->get(propertyUrl(propertyId), "getProperty"));
}

platform::Future<UserRole> PropertiesApi::create(Json body) {
  // The reply is decoded as a UserRole, not a Property: the caller reaches the new property
  // through the membership.
  return recordReply<UserRole>(unlessRefused(client_->post(goApiUrl("/go-api/properties"), body, "createProperty")));
}

platform::Future<Property> PropertiesApi::update(std::string propertyId, Json body) {
  return recordReply<Property>(unlessRefused(client_->patch(propertyUrl(propertyId), body, "updateProperty")));
}

platform::Future<void> PropertiesApi::remove(std::string propertyId) {
  return emptyReply(unlessRefused(client_->delete_(propertyUrl(propertyId), std::nullopt, "deleteProperty")));
}

platform::Future<void> PropertiesApi::addDocument(std::string propertyId, std::string fileId) {
  // The doubled braces matter: a list of key and value pairs becomes an object, giving
  // {"document": {"id": "f1"}} for file "f1". With single braces the inner pair would become the
  // array ["id", "f1"].
  const Json body{{"document", {{"id", fileId}}}};
  return emptyReply(unlessRefused(client_->post(propertyUrl(propertyId, "/documents"), body, "addPropertyDocument")));
}

platform::Future<void> PropertiesApi::deleteDocument(std::string propertyId, std::string documentId) {
  // The document id is encoded here because propertyUrl encodes only the property id.
  return emptyReply(
      unlessRefused(client_->delete_(propertyUrl(propertyId, "/documents/" + platform::encodePathSegment(documentId)),
                                     std::nullopt, "deletePropertyDocument")));
}

platform::Future<void> PropertiesApi::createContact(std::string propertyId, Json body) {
  return emptyReply(unlessRefused(client_->post(propertyUrl(propertyId, "/contacts"), body, "createPropertyContact")));
}

platform::Future<void> PropertiesApi::deleteImage(std::string propertyId, std::string imageId) {
  return emptyReply(
      unlessRefused(client_->delete_(propertyUrl(propertyId, "/images/" + platform::encodePathSegment(imageId)),
                                     std::nullopt, "deletePropertyImage")));
}

platform::Future<double> PropertiesApi::getCost(std::string propertyId) {
  return costReply(client_->get(propertyUrl(propertyId, "/cost"), "getPropertyCost"));
}

platform::Future<std::vector<std::shared_ptr<Event>>> PropertiesApi::listEvents(std::string propertyId) {
  // Unlike the other calls, this one passes no operation name to the client.
  return listReplyUnder<Event>(client_->get(propertyUrl(propertyId, "/events")), "events");
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> PropertiesApi::listUserRoles(std::string propertyId) {
  return listReplyUnder<UserRole>(client_->get(propertyUrl(propertyId, "/user-roles"), "listPropertyUserRoles"),
                                  "userRoles");
}

}  // namespace tessarel
