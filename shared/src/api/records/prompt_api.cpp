/*
 * Fetches one prompt by its name: it waits for the global client, sends the GET and decodes the
 * answer.
 */
#include "shared/src/api/records/prompt_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

namespace {

// Takes the name by value, so the coroutine's frame owns it while the client is awaited; the URL
// is built only after that.
platform::Future<Prompt> fetchPrompt(std::string name) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<HttpResponse> getting =
      client->get(goApiUrl("/go-api/prompts/" + platform::encodePathSegment(name)), "getPrompt");
  const HttpResponse response = co_await getting;
  co_return Prompt::fromJson(replyObject(response, "Prompt"));
}

}  // namespace

platform::Future<Prompt> PromptApi::getPrompt(std::string name) { return fetchPrompt(std::move(name)); }

}  // namespace tessarel
