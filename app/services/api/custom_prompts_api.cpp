/*
 * Lists, creates, updates and deletes custom prompts, with one request per method. Creating and
 * updating share one body builder, and updating and deleting share one URL builder.
 */
#include "app/services/api/custom_prompts_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

namespace {

constexpr const char* kPath = "/go-api/custom-prompts";

// Both fields are put in every time, so an update has to pass the unchanged one as well.
Json promptBody(std::string name, std::string content) {
  Json body = Json::object();
  body["name"] = std::move(name);
  body["content"] = std::move(content);
  return body;
}

std::string promptUrl(const std::string& id) {
  // The std::string is needed because two C strings cannot be joined with "+".
  return goApiUrl(std::string(kPath) + "/" + platform::encodePathSegment(id));
}

}  // namespace

CustomPromptsApi::CustomPromptsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> CustomPromptsApi::listCustomPrompts() {
  return listReplyUnder<CustomPrompt>(client_->get(goApiUrl(kPath), "listCustomPrompts"), "customPrompts");
}

platform::Future<Json> CustomPromptsApi::createCustomPrompt(std::string name, std::string content) {
  return objectReplyOrEmpty(
      client_->post(goApiUrl(kPath), promptBody(std::move(name), std::move(content)), "createCustomPrompt"));
}

platform::Future<void> CustomPromptsApi::updateCustomPrompt(std::string id, std::string name, std::string content) {
  // put takes the request's name before the body, the reverse of the order post uses.
  return emptyReply(client_->put(promptUrl(id), "updateCustomPrompt", promptBody(std::move(name), std::move(content))));
}

platform::Future<void> CustomPromptsApi::deleteCustomPrompt(std::string id) {
  return emptyReply(client_->delete_(promptUrl(id), std::nullopt, "deleteCustomPrompt"));
}

}  // namespace tessarel
