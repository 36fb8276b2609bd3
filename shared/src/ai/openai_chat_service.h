#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/ai/ai_service_interface.h"

namespace tessarel {

// The failure of an AI chat request. "OpenAIServiceError: <message> (Code: <code>, Status: <status or none>)".
class OpenAIServiceError : public std::exception {
 public:
  OpenAIServiceError(std::string message, std::string code, std::optional<int> status = std::nullopt);

  [[nodiscard]] const std::string& message() const { return message_; }
  [[nodiscard]] const std::string& code() const { return code_; }
  [[nodiscard]] const std::optional<int>& status() const { return status_; }
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string message_;
  std::string code_;
  std::optional<int> status_;
  std::string text_;
};

// The chat service of one logical model and temperature. The request goes to our own backend only, at kChatPath
// through the signed-in user's HTTP client (its bearer token, retry rule and status mapping; a POST is never
// repeated once it may have reached the server), and the backend talks to the model provider: no provider key
// lives in the client. The backend answers {"content": text}.
//
// Cached for the whole run by AIServiceFactory, so it holds no client: each request reads the signed-in user's
// client through the global provider container at the moment it is made. Main loop only; a request under way does
// not need the service.
class OpenAIChatService : public AIServiceInterface {
 public:
  static constexpr const char* kChatPath = "/go-api/ai/chat";
  static constexpr std::chrono::milliseconds kTimeout = std::chrono::seconds(60);
  // Only the newest history entries go with a request.
  static constexpr std::size_t kMaxHistory = 8;

  OpenAIChatService(std::string model, double temperature);

  [[nodiscard]] const std::string& model() const { return model_; }
  [[nodiscard]] double temperature() const { return temperature_; }

  // Fails with OpenAIServiceError only: any other failure is logged "❌ OpenAI API error: " and its text, and
  // becomes "Failed to get AI response: " and that text, code "NETWORK_ERROR".
  [[nodiscard]] platform::Future<AIResponse> getChatResponse(std::vector<AIMessage> history, std::string systemPrompt,
                                                             std::string userMessage) override;

  // The request body {"model", "messages", "temperature"}. The messages: the trimmed system prompt unless it is
  // blank, the last kMaxHistory history entries as they are, the trimmed user message unless it is blank.
  [[nodiscard]] Json requestBody(const std::vector<AIMessage>& history, const std::string& systemPrompt,
                                 const std::string& userMessage) const;

 private:
  std::string model_;
  double temperature_;
};

}  // namespace tessarel
