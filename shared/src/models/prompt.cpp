#include "shared/src/models/prompt.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/model_setting.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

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
  expectObject(object, "Prompt");
  Prompt prompt;
  prompt.id = requireString(object, "id");
  prompt.name = requireString(object, "name");
  prompt.content = readString(object, "content");
  prompt.modelSetting = readRecord<ModelSetting>(object, "modelSetting");
  prompt.temperature = readDouble(object, "temperature");
  prompt.thinkingBudget = readInt(object, "thinkingBudget");
  prompt.maxTokens = readInt(object, "maxTokens");
  prompt.readDates(object);
  return prompt;
}

Json Prompt::toJson() const {
  Json object{{"id", jsonOrNull(id)}, {"name", name}};
  putIfSet(object, "content", content);
  writeRecord(object, "modelSetting", modelSetting);
  putIfSet(object, "temperature", temperature);
  putIfSet(object, "thinkingBudget", thinkingBudget);
  putIfSet(object, "maxTokens", maxTokens);
  writeDates(object);
  return object;
}

FieldMap Prompt::toMap() const {
  return {{"id", fieldValue(id)},
          {"name", name},
          {"content", fieldValue(content)},
          {"modelSetting", fieldValue(modelSetting)},
          {"temperature", fieldValue(temperature)},
          {"thinkingBudget", fieldValue(thinkingBudget)},
          {"maxTokens", fieldValue(maxTokens)},
          {"createdAt", fieldValue(createdAt)},
          {"updatedAt", fieldValue(updatedAt)},
          {"deletedAt", fieldValue(deletedAt)}};
}

platform::Future<Prompt> Prompt::getPrompt(std::string name) { return fetchPrompt(std::move(name)); }

}  // namespace tessarel
