/*
 * Builds the JSON body of a chat request, posts it through the signed-in user's HTTP client and
 * hands back the reply's content. The body is finished before the sending coroutine starts, and
 * that coroutine is a free function given nothing but the body, so it touches no member of the
 * service. Failures from reading the client through decoding the reply meet in one chain of catch
 * clauses.
 */
#include "shared/src/ai/openai_chat_service.h"

#include <utility>

#include "platform/async/cancellation.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

Json messageJson(std::string_view role, std::string_view content) {
  return Json{{"role", std::string(role)}, {"content", std::string(content)}};
}

platform::Future<AIResponse> requesting(Json body) {
  try {
    platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
    const std::shared_ptr<HttpClientWrapper> client = co_await reading;
    platform::Future<HttpResponse> posting =
        client->post(goApiUrl(OpenAIChatService::kChatPath), std::move(body), "getChatResponse", RetryConfig{},
                     OpenAIChatService::kTimeout);
    const HttpResponse response = co_await posting;
    AIResponse answer;
    answer.content = requireString(replyObject(response, "AIResponse"), "content");
    co_return answer;
  } catch (const OpenAIServiceError&) {
    // An error already in the caller's form keeps its message and code; the clause below would
    // wrap its text again.
    throw;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // Tested before the log line and the conversion, so a cancelled request is neither logged nor
    // reported as a network error.
    if (platform::isCancellation(error)) throw;
    const std::string text = describeException(error).text;
    logError("❌ OpenAI API error: " + text);
    throw OpenAIServiceError("Failed to get AI response: " + text, "NETWORK_ERROR");
  }
}

}  // namespace

OpenAIServiceError::OpenAIServiceError(std::string message, std::string code, std::optional<int> status)
    : message_(std::move(message)), code_(std::move(code)), status_(status) {
  // Composed from the members, since the parameters have been moved from, and stored because
  // what() returns a pointer into it. Message "x" with code "NETWORK_ERROR" and no status ends in
  // "x (Code: NETWORK_ERROR, Status: none)".
  text_ = "OpenAIServiceError: " + message_ + " (Code: " + code_ +
          ", Status: " + (status_ ? std::to_string(*status_) : std::string("none")) + ")";
}

OpenAIChatService::OpenAIChatService(std::string model, double temperature)
    : model_(std::move(model)), temperature_(temperature) {}

Json OpenAIChatService::requestBody(const std::vector<AIMessage>& history, const std::string& systemPrompt,
                                    const std::string& userMessage) const {
  Json messages = Json::array();
  if (const std::string_view system = trimText(systemPrompt); !system.empty()) {
    messages.push_back(messageJson("system", system));
  }
  // The sizes are compared first because the subtraction is unsigned and would wrap for a short
  // history. With 11 entries skipped is 3, so entries 3 to 10 are sent.
  const std::size_t skipped = history.size() > kMaxHistory ? history.size() - kMaxHistory : 0;
  for (std::size_t i = skipped; i < history.size(); ++i) {
    messages.push_back(messageJson(history[i].role, history[i].content));
  }
  // Comes last so that the model reads it after the history.
  if (const std::string_view user = trimText(userMessage); !user.empty()) messages.push_back(messageJson("user", user));
  return Json{{"model", model_}, {"messages", std::move(messages)}, {"temperature", temperature_}};
}

platform::Future<AIResponse> OpenAIChatService::getChatResponse(std::vector<AIMessage> history,
                                                                std::string systemPrompt, std::string userMessage) {
  return requesting(requestBody(history, systemPrompt, userMessage));
}

}  // namespace tessarel
