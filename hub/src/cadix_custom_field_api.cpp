/*
 * Lists, creates and updates the custom field definitions of one project, fixed at construction.
 * The URLs all come from fieldsUrl, and each pending reply goes to a coroutine that decodes it.
 * Creating and updating go through acceptedWrite and return the decoded field together with the
 * raw JSON it came from.
 */
#include "hub/src/cadix_custom_field_api.h"

#include <utility>

#include "hub/src/cadix_write_answer.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/custom_field_definition.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::CustomFieldDefinition;
using tessarel::Json;
using Fields = std::vector<std::shared_ptr<CustomFieldDefinition>>;

platform::Future<CustomFieldReply> fieldOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  Json json = tessarel::replyObject(response, "custom field");
  auto field = std::make_shared<CustomFieldDefinition>(CustomFieldDefinition::fromJson(json));
  // The JSON is moved only now, after fromJson has read it; moving it earlier would leave the
  // decoder an emptied value.
  co_return CustomFieldReply{std::move(field), std::move(json)};
}

platform::Future<Fields> fieldsOf(platform::Future<tessarel::HttpResponse> sending) {
  const tessarel::HttpResponse response = co_await sending;
  // Unlike the single-field reply, the list carries only decoded definitions, without their JSON.
  // One element that cannot be decoded fails the whole list.
  co_return tessarel::decodeStrictList<CustomFieldDefinition>(tessarel::replyArray(response, "custom fields"),
                                                              "custom field");
}

}  // namespace

CadixCustomFieldApi::CadixCustomFieldApi(std::shared_ptr<tessarel::HttpClientWrapper> client, std::string projectId)
    : client_(std::move(client)), projectId_(std::move(projectId)) {}

// `tail` is appended unencoded, so the caller must supply its leading slash and encode any id in
// it. An empty tail addresses the collection, "/f1" the single field f1.
std::string CadixCustomFieldApi::fieldsUrl(const std::string& tail) const {
  return tessarel::goApiUrl("/go-api/pm/projects/" + platform::encodePathSegment(projectId_) + "/custom-fields" + tail);
}

platform::Future<Fields> CadixCustomFieldApi::list() const {
  return fieldsOf(client_->get(fieldsUrl(""), "listPMCustomFields"));
}

platform::Future<CustomFieldReply> CadixCustomFieldApi::create(Json body) const {
  return fieldOf(acceptedWrite(client_->post(fieldsUrl(""), std::move(body), "createPMCustomField")));
}

platform::Future<CustomFieldReply> CadixCustomFieldApi::update(std::string fieldId, Json fields) const {
  // put takes the operation name before the body, the reverse of post.
  return fieldOf(acceptedWrite(
      client_->put(fieldsUrl("/" + platform::encodePathSegment(fieldId)), "updatePMCustomField", std::move(fields))));
}

}  // namespace cadix
