#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/json_reader.h"
#include "tests/support/fake_backend.h"

namespace tessarel::devbackend {

// What the scripted agent's session reports beside its conversation, on every stream it opens: a task board with
// its to-dos and a plan in markdown, a tool server ready and one still connecting, and a delegated teammate
// ("sub-<session id>") at work, as (event type, data) pairs.
[[nodiscard]] std::vector<std::pair<std::string, Json>> agentBoardEvents(const std::string& sessionId);

// The teammate's read-only state and stream: GET "/go-api/agent/sessions/sub-<id>/state" and "/stream" for the
// requests the authorizer accepts, 401 otherwise. The streams stay open and quiet; they end with the backend.
void serveAgentTeammates(test::FakeBackend& backend, std::function<bool(const test::FakeRequest&)> authorizer);

}  // namespace tessarel::devbackend
