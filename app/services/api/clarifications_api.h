#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/clarification.h"

namespace tessarel {

class HttpClientWrapper;

// The agent's clarification questions about an assessment and the user's answers. An empty reply is a
// FormatError here, not "no value". Holds only the HTTP client; calls under way do not need the object. Main loop
// only.
class ClarificationsApi {
 public:
  explicit ClarificationsApi(std::shared_ptr<HttpClientWrapper> client);

  // In the backend's order; any element that is no readable clarification fails the whole list.
  [[nodiscard]] platform::Future<std::vector<Clarification>> list(std::string assessmentId);
  // For a question with one free or chosen answer; gives the clarification as stored afterwards.
  [[nodiscard]] platform::Future<Clarification> answer(std::string assessmentId, std::string clarificationId,
                                                       std::string answer);
  // For a question that allows several choices, sent in the given order.
  [[nodiscard]] platform::Future<Clarification> answerMulti(std::string assessmentId, std::string clarificationId,
                                                            std::vector<std::string> answers);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
