#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/chat/chat_delivery_selection.h"

namespace tessarel {

class HttpClientWrapper;

// The answer of a run request: the chat session that carries the run and, when the server scheduled the run as a
// trigger instead of starting it, the trigger's id.
struct AssessmentRunDispatch {
  // "session_id" is required text; "trigger_id" optional text. JsonTypeError otherwise.
  [[nodiscard]] static AssessmentRunDispatch fromJson(const Json& object);

  [[nodiscard]] bool isScheduled() const { return triggerId && !triggerId->empty(); }

  std::string sessionId;
  std::optional<std::string> triggerId;
};

// Starts an assessment's analysis run in its chat session: POST "/go-api/assessment/<id>/run". A delivery that waits
// (for the file index or a delay) becomes the run's trigger; when the server answers that the file indexing it
// should wait for is already over (409, "already finished"), the request goes again without the trigger, once.
// Every failure is recorded with the central error handler and passed on; an accepted run whose answer cannot be
// read is no failure but a dispatch without a session id. Holds only the HTTP client. Main loop only.
class AgentService {
 public:
  explicit AgentService(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<AssessmentRunDispatch> runAssessmentInChat(std::string assessmentId,
                                                                            std::optional<std::string> category,
                                                                            std::optional<std::string> customPrompt,
                                                                            ChatDeliverySelection delivery,
                                                                            std::optional<std::string> kind);

  // The "trigger" of a run for the delivery; none for the deliveries that start at once.
  [[nodiscard]] static std::optional<Json> runTrigger(const ChatDeliverySelection& delivery);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
