#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/triggers/models/board_trigger.h"
#include "shared/src/triggers/models/trigger_scope.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class HttpClientWrapper;

// The REST client of "/go-api/triggers", through the one authenticated client with its default retries and time-out
// (a create or update is repeated only when it surely did not reach the server). Every reply must be a JSON object;
// an empty body or another value is a JsonTypeError. HTTP failures are the client's ApiErrors, passed on unchanged;
// a 2xx body that refuses ("success": false, an "error") is a RefusedError, and a create or update whose answer was
// lost a NotConfirmedError (write_outcome.h); nothing is caught here. Ids go into the path percent-encoded as one
// segment. Main loop only.
class BoardTriggersApi {
 public:
  explicit BoardTriggersApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

  // GET with "scope"; for a board also "assessment_uid" (as given, even empty) and "category" when set; "after"
  // when given. The server decides the page size.
  [[nodiscard]] platform::Future<BoardTriggerPage> listTriggers(TriggerScope scope, std::string after = {}) const;
  // POST {"scope": "board", "assessment_uid", "category" (when set), "cadence", "prompt" (as given, may be empty),
  // "delivery_mode": "TURN"}; the reply's "trigger" object.
  [[nodiscard]] platform::Future<BoardTrigger> createTrigger(std::string assessmentUid, TriggerCadence cadence,
                                                             std::string category, std::string prompt) const;
  // PATCH "/<id>" {"action": "pause" | "resume" | "update", then "cadence", "prompt" and "run_at" (UTC, "Z") when
  // given}; the reply's "trigger" object.
  [[nodiscard]] platform::Future<BoardTrigger> updateTrigger(std::string id, std::string action,
                                                             std::optional<TriggerCadence> cadence = std::nullopt,
                                                             std::optional<std::string> prompt = std::nullopt,
                                                             std::optional<DateTime> runAt = std::nullopt) const;
  // DELETE "/<id>"; the reply is not read.
  [[nodiscard]] platform::Future<void> deleteTrigger(std::string id) const;

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
