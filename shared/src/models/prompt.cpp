#include "shared/src/models/prompt.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/model_setting.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"

namespace tessarel {

namespace {

constexpr auto kPromptFields = recordFields(
    kRequiredId, field("name", &Prompt::name, text, {.required = true}), field("content", &Prompt::content, text),
    field("modelSetting", &Prompt::modelSetting, record<ModelSetting>),
    field("temperature", &Prompt::temperature, number), field("thinkingBudget", &Prompt::thinkingBudget, integer),
    field("maxTokens", &Prompt::maxTokens, integer), kDateFields);

platform::Future<Prompt> fetchPrompt(std::string name) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<HttpResponse> getting =
      client->get(recordRestUrl("/go-api/prompts/" + platform::encodePathSegment(name)), "getPrompt");
  const HttpResponse response = co_await getting;
  co_return Prompt::fromJson(replyObject(response, "Prompt"));
}

}  // namespace

Prompt Prompt::fromJson(const Json& object) {
  Prompt prompt;
  readFields<kPromptFields>(prompt, expectObject(object, "Prompt"));
  return prompt;
}

Json Prompt::toJson() const { return writeFields<kPromptFields>(*this); }

FieldMap Prompt::toMap() const { return mapFields<kPromptFields>(*this); }

platform::Future<Prompt> Prompt::getPrompt(std::string name) { return fetchPrompt(std::move(name)); }

}  // namespace tessarel
