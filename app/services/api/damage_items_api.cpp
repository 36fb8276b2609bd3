/*
 * Turns each damage item operation into one HTTP request under /go-api and hands the pending
 * response to a shared reply helper, whose future goes straight to the caller. The methods are no
 * coroutines: they build the URL and call the client before they return, and nothing here uses
 * client_ after that. Ids are encoded on their way into a URL, so that a reserved character in one
 * cannot change the path or the query.
 */
#include "app/services/api/damage_items_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/damage_item.h"

namespace tessarel {

namespace {

std::string damageItemUrl(const std::string& damageItemId) {
  return goApiUrl("/go-api/damage-items/" + platform::encodePathSegment(damageItemId));
}

}  // namespace

DamageItemsApi::DamageItemsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<DamageItem>>> DamageItemsApi::listAssessmentDamageItems(
    std::string assessmentId, std::string imageId) {
  // The assessment is part of the path and the photo a query value, so each gets the encoding of
  // its place.
  const std::string url = goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) +
                                   "/damage-items?imageId=" + platform::encodeQueryValue(imageId));
  return listReplyUnder<DamageItem>(client_->get(url), "damageItems");
}

platform::Future<DamageItem> DamageItemsApi::create(Json body) {
  return recordReply<DamageItem>(client_->post(goApiUrl("/go-api/damage-items"), body, "createDamageItem"));
}

platform::Future<DamageItem> DamageItemsApi::update(std::string damageItemId, Json body) {
  return recordReply<DamageItem>(client_->patch(damageItemUrl(damageItemId), body, "updateDamageItem"));
}

platform::Future<void> DamageItemsApi::delete_(std::string damageItemId) {
  return emptyReply(client_->delete_(damageItemUrl(damageItemId), std::nullopt, "deleteDamageItem"));
}

}  // namespace tessarel
