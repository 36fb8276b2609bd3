/*
 * Builds the fixed set of board events that a scripted agent session reports, and answers the GET
 * requests for the teammate session that those events announce. The two halves meet in the
 * teammate's id: agentBoardEvents puts the prefix and the session id into its event, and
 * serveAgentTeammates registers its route on the same prefix, so a client can go from the event to
 * the teammate's state and stream. Open streams are kept in a list shared by the copies of the
 * route's handler.
 */
#include "tools/dev_backend/agent_board_events.h"

#include <deque>
#include <memory>

namespace tessarel::devbackend {
namespace {

constexpr const char* kSessions = "/go-api/agent/sessions/";
// Used both for the announced subagent_session_id and for the route's prefix. If the two differed,
// a client following the id would find no teammate.
constexpr const char* kTeammatePrefix = "sub-";

Json task(const char* id, const char* name, const char* status, int orderKey, const char* agent = "") {
  Json item = {{"id", id}, {"name", name}, {"status", status}, {"orderKey", orderKey}};
  // An empty agent leaves the key out altogether instead of storing an empty text, so of the four
  // tasks only task-2 carries it.
  if (*agent) item["assignedAgent"] = agent;
  return item;
}

Json metadataOf(Json fields) { return Json{{"state", {{"metadata", std::move(fields)}}}}; }

}  // namespace

std::vector<std::pair<std::string, Json>> agentBoardEvents(const std::string& sessionId) {
  const Json board = {
      {"taskLineItems", Json::array({task("task-1", "Measure the damaged roof area", "COMPLETED", 1),
                                     task("task-2", "Price the replacement tiles", "IN_PROGRESS", 2, "estimator"),
                                     task("task-3", "Check the insurer's excess", "BACKLOG", 3),
                                     task("task-4", "Old quote from March", "CANCELLED", 4)})},
      {"todos",
       Json::array({{{"id", "todo-1"}, {"content", "Confirm access for scaffolding"}, {"status", "pending"}}})},
      {"plan",
       {{"id", "plan-1"},
        {"name", "Roof survey"},
        {"status", "in progress"},
        {"markdown",
         "## Roof survey\n\n1. Measure the damaged area\n2. Price tiles and labour\n3. Check the excess"}}}};
  const Json teammate = {{"items", Json::array({{{"subagent_session_id", kTeammatePrefix + sessionId},
                                                 {"teammate_id", "estimator"},
                                                 {"agent_type", "explore"},
                                                 {"status", "running"},
                                                 {"task_status", "IN_PROGRESS"},
                                                 {"background_task_id", "bg-1"}}})}};
  return {{"board.snapshot", board},
          {"mcp_ready", metadataOf({{"server_id", "rates"}, {"tool_count", 4}})},
          {"mcp_connecting", metadataOf({{"server_id", "suppliers"}})},
          {"subagents.snapshot", teammate}};
}

void serveAgentTeammates(test::FakeBackend& backend, std::function<bool(const test::FakeRequest&)> authorizer) {
  // Held through a shared_ptr captured by the handler, so the streams outlive this call and last
  // as long as the registered route.
  auto streams = std::make_shared<std::deque<test::FakeStream>>();
  backend.onPrefix(
      "GET", std::string(kSessions) + kTeammatePrefix,
      [authorizer, streams](const test::FakeRequest& request) -> test::FakeResponse {
        // Checked before the path, so an unaccepted request gets 401 even for a path that would
        // otherwise be 404.
        if (!authorizer(request)) return {.status = 401, .body = R"({"error": "Unauthorized"})"};
        if (request.path.ends_with("/stream")) {
          // Ended streams are dropped when the next one opens. This has to come before
          // emplace_back, because erasing from the deque would invalidate the reference to the new
          // element.
          std::erase_if(*streams, [](const test::FakeStream& stream) { return stream.ended(); });
          return test::FakeResponse::streaming(streams->emplace_back());
        }
        // The id between prefix and suffix is not looked at: every teammate id gets the same
        // state.
        if (!request.path.ends_with("/state")) return {.status = 404, .body = "{}"};
        const Json tool = {{"tool_call_id", "rates-1"}, {"name", "do_rate_search"}, {"output", "12 rates"}};
        const Json state = {
            {"version", 1},
            {"messages", Json::array({{{"role", "user"}, {"content", "Price the replacement tiles for 42 m2."}},
                                      {{"role", "assistant"},
                                       {"content", "Found 12 matching rates; the best is 38.50 per m2."},
                                       {"parts", Json::array({{{"id", "rates"},
                                                               {"type", "tool"},
                                                               {"status", "completed"},
                                                               {"tool", tool},
                                                               {"metadata", {{"duration_ms", 1800}}}}})}}})}};
        return {.status = 200, .body = state.dump()};
      });
}

}  // namespace tessarel::devbackend
