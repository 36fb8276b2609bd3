/*
 * Plays an agent service over HTTP by registering handlers on a FakeBackend, which calls them for
 * each matching request. Creation stores a session in sessions_, and the other routes answer only
 * for ids found there. What a test scripts lies in maps keyed by session id and in optional
 * failures and holds, which the handlers read when a request arrives, so a change affects later
 * answers only. Streams are kept after they are opened, so that events can be pushed into them.
 * The counting methods keep no tally of their own: they search the backend's record of requests.
 */
#include "tests/support/fake_agent_service.h"

#include <utility>

namespace tessarel::test {

namespace {

constexpr const char* kSessions = "/go-api/agent/sessions";

FakeResponse jsonAnswer(const nlohmann::ordered_json& body) { return FakeResponse{.status = 200, .body = body.dump()}; }

FakeResponse failure(unsigned status) {
  return FakeResponse{.status = status, .body = R"({"error":"scripted failure"})"};
}

}  // namespace

FakeAgentService::FakeAgentService(FakeBackend& backend) : backend_(backend) {
  // The handlers capture this object, so it must still exist whenever the backend answers a
  // request on these routes.
  backend_.on("POST", kSessions, [this](const FakeRequest& request) { return create(request); });
  // The trailing slash keeps the collection path itself out of the prefix route.
  backend_.onPrefix("GET", std::string(kSessions) + "/",
                    [this](const FakeRequest& request) { return answerSessionPath(request); });
  for (const char* method : {"POST", "PATCH", "DELETE"}) {
    backend_.onPrefix(method, std::string(kSessions) + "/",
                      [this](const FakeRequest& request) { return acceptCommand(request); });
  }
}

nlohmann::ordered_json FakeAgentService::sessionJson(const Session& session) {
  nlohmann::ordered_json json = {{"session_id", session.id},
                                 {"agent_type", session.agentType},
                                 {"status", session.status},
                                 {"message_count", session.messageCount},
                                 {"worker_connected", session.workerConnected},
                                 {"created_at", "2024-05-01T10:00:00Z"},
                                 {"expires_at", "2024-05-02T10:00:00Z"}};
  // Unset optional fields are left out of the record, not sent as null.
  if (session.dispatchPolicy) json["dispatch_policy"] = *session.dispatchPolicy;
  if (session.skill) json["skill"] = *session.skill;
  return json;
}

FakeResponse FakeAgentService::create(const FakeRequest& request) {
  FakeResponse answer;
  // A scripted failure uses up neither a queued session nor a number.
  if (creationFailure_) {
    answer = failure(*creationFailure_);
  } else {
    ++created_;
    Session session;
    if (queued_.empty()) {
      // Queued sessions count too: after one queued session, the first default one is "s2".
      session.id = "s" + std::to_string(created_);
    } else {
      session = std::move(queued_.front());
      queued_.pop_front();
    }
    sessions_[session.id] = session;
    answer = jsonAnswer(sessionJson(session));
  }
  // The hold is set on failures as well, so a test can delay either outcome.
  answer.hold = creationHold_;
  return answer;
}

FakeResponse FakeAgentService::answerSessionPath(const FakeRequest& request) {
  // For ".../sessions/s1/chat-sync/changes" the rest is "s1/chat-sync/changes", the id "s1" and
  // the tail "/chat-sync/changes". Without a further slash the whole rest is the id and the tail
  // is empty.
  const std::string rest = request.path.substr(std::string(kSessions).size() + 1);
  const std::size_t slash = rest.find('/');
  const std::string id = rest.substr(0, slash);
  const std::string tail = slash == std::string::npos ? "" : rest.substr(slash);
  const auto known = sessions_.find(id);
  if (known == sessions_.end()) return failure(404);
  if (tail == "/triggers") return jsonAnswer({{"triggers", nlohmann::ordered_json::array()}, {"has_more", false}});

  if (tail.empty()) {
    FakeResponse answer;
    if (readFailure_) {
      answer = failure(*readFailure_);
    } else {
      // The script changes a copy: the stored session keeps its own worker flag, which stream
      // greetings report.
      Session session = known->second;
      auto& script = workerScripts_[id];
      if (!script.empty()) {
        session.workerConnected = script.front();
        // The last value stays in the queue: a script of false, true gives false, true, true and
        // so on. A failed read does not get here and uses up no value.
        if (script.size() > 1) script.pop_front();
      }
      answer = jsonAnswer(sessionJson(session));
    }
    answer.hold = readHold_;
    return answer;
  }
  if (tail == "/state") {
    const auto state = states_.find(id);
    FakeResponse answer =
        stateFailure_
            ? failure(*stateFailure_)
            : jsonAnswer(state == states_.end()
                             ? nlohmann::ordered_json{{"version", 0}, {"messages", nlohmann::ordered_json::array()}}
                             : state->second);
    answer.hold = stateHold_;
    return answer;
  }
  if (tail == "/stream") {
    // Each refused request takes one status from the front; once they are used up, requests open
    // streams again.
    auto& failures = streamFailures_[id];
    if (!failures.empty()) {
      const unsigned status = failures.front();
      failures.pop_front();
      return failure(status);
    }
    return openStream(known->second);
  }
  if (tail.starts_with("/chat-sync/")) return answerChatSync(id, tail, request);
  return failure(404);
}

FakeResponse FakeAgentService::openStream(const Session& session) {
  // A new request adds a stream and leaves the earlier ones in place. The reference holds only
  // until the vector next grows.
  FakeStream& stream = streams_[session.id].emplace_back();
  if (greetStreams_) {
    const nlohmann::ordered_json greeting = {{"session_id", session.id},
                                             {"status", session.status},
                                             {"agent_type", session.agentType},
                                             {"worker_connected", session.workerConnected}};
    // The response has not taken the stream yet, so the greeting waits in its pending chunks and
    // is sent ahead of later events. The empty line ends the event.
    stream.write("event: connected\ndata: " + greeting.dump() + "\n\n");
  }
  // The response gets a copy of the handle that shares its state, so writes through the stored
  // stream reach this client.
  return FakeResponse::streaming(stream);
}

FakeResponse FakeAgentService::answerChatSync(const std::string& sessionId, const std::string& tail,
                                              const FakeRequest& request) {
  FakeResponse answer;
  if (tail == "/chat-sync/bootstrap") {
    const auto bootstrap = bootstraps_.find(sessionId);
    answer = bootstrap == bootstraps_.end() ? failure(404) : jsonAnswer(bootstrap->second);
    answer.hold = bootstrapHold_;
  } else if (tail == "/chat-sync/changes") {
    const auto after = request.queryParams.find("after");
    const auto& pages = changes_[sessionId];
    // A request without "after" is treated like one with an unknown cursor, and both answer 410.
    const auto page = after == request.queryParams.end() ? pages.end() : pages.find(after->second);
    answer = page == pages.end() ? FakeResponse{.status = 410, .body = R"({"reason":"cursor_gap"})"}
                                 : jsonAnswer(page->second);
    answer.hold = changesHold_;
  } else {
    answer = failure(404);
  }
  return answer;
}

FakeResponse FakeAgentService::acceptCommand(const FakeRequest& request) {
  const std::string rest = request.path.substr(std::string(kSessions).size() + 1);
  const std::string id = rest.substr(0, rest.find('/'));
  // The command's content and tail are not looked at; a test checks them through bodies().
  return sessions_.contains(id) ? jsonAnswer(nlohmann::ordered_json::object()) : failure(404);
}

void FakeAgentService::scriptWorker(const std::string& sessionId, std::vector<bool> connected) {
  // Replaces what was left of an earlier script. An empty list brings back the session's stored
  // flag.
  workerScripts_[sessionId] = std::deque<bool>(connected.begin(), connected.end());
}

void FakeAgentService::failStreams(const std::string& sessionId, std::vector<unsigned> statuses) {
  streamFailures_[sessionId] = std::deque<unsigned>(statuses.begin(), statuses.end());
}

void FakeAgentService::keepStreamsAlive() {
  for (auto& [id, streams] : streams_) {
    // A line that starts with a colon is a comment in an event stream, so the client gets bytes
    // but no event. The list can be empty, as streams() creates an entry for any id it is asked
    // about.
    if (!streams.empty()) streams.back().write(": keep-alive\n");
  }
}

void FakeAgentService::sendEvent(const std::string& sessionId, const std::string& type,
                                 const nlohmann::ordered_json& data, std::optional<std::string> id) {
  const std::string idLine = id ? "id: " + *id + "\n" : "";
  // The session must have opened a stream before, since back() needs a non-empty list. dump()
  // without indentation escapes line breaks, so the JSON fits on one data line.
  streams_[sessionId].back().write(idLine + "event: " + type + "\ndata: " + data.dump() + "\n\n");
}

std::vector<nlohmann::ordered_json> FakeAgentService::creations() const {
  std::vector<nlohmann::ordered_json> bodies;
  for (const RecordedRequest& request : backend_.requests()) {
    if (request.method == "POST" && request.path == kSessions) {
      // Creations that were answered with a failure are included, as the backend records a request
      // before its handler runs. A body that is not JSON throws here.
      bodies.push_back(nlohmann::ordered_json::parse(request.body));
    }
  }
  return bodies;
}

std::size_t FakeAgentService::sessionReads(const std::string& sessionId) const {
  // The count compares the whole path, so reads of "/state" or "/stream" are not included.
  return backend_.requestCount("GET", std::string(kSessions) + "/" + sessionId);
}

std::size_t FakeAgentService::stateReads(const std::string& sessionId) const {
  return backend_.requestCount("GET", std::string(kSessions) + "/" + sessionId + "/state");
}

std::vector<std::string> FakeAgentService::chatSyncChangeCursors(const std::string& sessionId) const {
  std::vector<std::string> cursors;
  const std::string path = std::string(kSessions) + "/" + sessionId + "/chat-sync/changes";
  for (const RecordedRequest& request : backend_.requests()) {
    if (request.method != "GET" || request.path != path) continue;
    const auto after = request.queryParams.find("after");
    // A request without a cursor gives an empty string, so the list keeps one entry per request.
    cursors.push_back(after == request.queryParams.end() ? "" : after->second);
  }
  return cursors;
}

std::size_t FakeAgentService::chatSyncBootstraps(const std::string& sessionId) const {
  return backend_.requestCount("GET", std::string(kSessions) + "/" + sessionId + "/chat-sync/bootstrap");
}

std::size_t FakeAgentService::streamRequests(const std::string& sessionId) const {
  return backend_.requestCount("GET", std::string(kSessions) + "/" + sessionId + "/stream");
}

std::vector<nlohmann::ordered_json> FakeAgentService::bodies(const std::string& method, const std::string& sessionId,
                                                             const std::string& tail) const {
  std::vector<nlohmann::ordered_json> found;
  const std::string path = sessionPath(sessionId, tail);
  for (const RecordedRequest& request : backend_.requests()) {
    if (request.method != method || request.path != path) continue;
    // An empty body becomes a null value, which keeps the results in step with the requests.
    found.push_back(request.body.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::parse(request.body));
  }
  return found;
}

std::string FakeAgentService::sessionPath(const std::string& sessionId, const std::string& tail) {
  // The tail brings its own leading slash: "s1" and "/state" end in "/s1/state", while an empty
  // tail gives the session's own path.
  return std::string(kSessions) + "/" + sessionId + tail;
}

nlohmann::ordered_json FakeAgentService::triggerJson(const std::string& id, const std::string& state,
                                                     const std::string& content) {
  return {{"id", id},
          {"type", "delay"},
          {"state", state},
          {"message", {{"content", content}}},
          {"created_at", "2024-05-01T10:00:00Z"},
          {"updated_at", "2024-05-01T10:00:00Z"}};
}

}  // namespace tessarel::test
