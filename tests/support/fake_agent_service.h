#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/fake_backend.h"

namespace tessarel::test {

// The agent service's session routes on a FakeBackend, as the session controller meets them: it creates sessions
// on POST "/go-api/agent/sessions", answers GET "/go-api/agent/sessions/<id>" (the worker polls), "<id>/state",
// "<id>/stream" and "<id>/triggers" (an empty list), with the answers a test scripts, and accepts the session's
// commands: every POST, PATCH and DELETE under a known session answers 200 with {}. The backend records every request;
// routes a test adds to the backend later win over these. Main loop only, like the backend.
class FakeAgentService {
 public:
  // One session as the service reports it.
  struct Session {
    std::string id;
    std::int64_t messageCount = 0;
    bool workerConnected = true;
    std::optional<std::string> dispatchPolicy;
    std::optional<std::string> skill;  // its wire value
    std::string status = "idle";
    std::string agentType = "build";
  };

  explicit FakeAgentService(FakeBackend& backend);
  FakeAgentService(const FakeAgentService&) = delete;
  FakeAgentService& operator=(const FakeAgentService&) = delete;

  // The sessions that the next creations make, in order; past them, session "s<n>" for the n-th creation with the
  // defaults above.
  void queueSession(Session session) { queued_.push_back(std::move(session)); }
  // Holds the creation answers until the hold is released.
  void holdCreations(FakeHold hold) { creationHold_ = std::move(hold); }
  // A creation answers this status (with an empty error body) instead of a session.
  void failCreations(unsigned status) { creationFailure_ = status; }

  // The "worker_connected" of the next reads of a session, one each; the last repeats. Before any, the session as
  // it was created.
  void scriptWorker(const std::string& sessionId, std::vector<bool> connected);
  // Holds the answers of the session reads until the hold is released.
  void holdSessionReads(FakeHold hold) { readHold_ = std::move(hold); }
  // A read of the session answers this status.
  void failSessionReads(unsigned status) { readFailure_ = status; }

  // The body of the session's state; an empty state by default.
  void setState(const std::string& sessionId, nlohmann::ordered_json body) { states_[sessionId] = std::move(body); }
  // Holds the answers of the state reads until the hold is released.
  void holdStateReads(FakeHold hold) { stateHold_ = std::move(hold); }
  // A read of the state answers this status; none again for the state set.
  void failStateReads(std::optional<unsigned> status) { stateFailure_ = status; }

  // Durable chat sync. Without a bootstrap body the service does not offer it: the bootstrap answers 404.
  void setChatSyncBootstrap(const std::string& sessionId, nlohmann::ordered_json body) {
    bootstraps_[sessionId] = std::move(body);
  }
  void holdChatSyncBootstraps(FakeHold hold) { bootstrapHold_ = std::move(hold); }
  // The change page after a cursor, as "changes?after=<cursor>" asks; a cursor without a page answers 410 with
  // {"reason": "cursor_gap"}.
  void setChatSyncChanges(const std::string& sessionId, const std::string& after, nlohmann::ordered_json page) {
    changes_[sessionId][after] = std::move(page);
  }
  void holdChatSyncChanges(FakeHold hold) { changesHold_ = std::move(hold); }
  // The "after" cursors of the change requests, in order.
  [[nodiscard]] std::vector<std::string> chatSyncChangeCursors(const std::string& sessionId) const;
  [[nodiscard]] std::size_t chatSyncBootstraps(const std::string& sessionId) const;

  // Each stream opened from now on starts with the "connected" event that the service sends: the session's status
  // and worker flag.
  void greetStreams(bool on = true) { greetStreams_ = on; }

  // The next stream requests of a session answer these statuses, one each, with no stream; later ones open a
  // stream.
  void failStreams(const std::string& sessionId, std::vector<unsigned> statuses);
  // The streams opened for a session, oldest first.
  [[nodiscard]] std::vector<FakeStream>& streams(const std::string& sessionId) { return streams_[sessionId]; }
  // Writes a comment to the newest stream of every session, as a server does to keep its streams alive.
  void keepStreamsAlive();
  // Writes one event to the session's newest stream, with the event id when given.
  void sendEvent(const std::string& sessionId, const std::string& type, const nlohmann::ordered_json& data,
                 std::optional<std::string> id = std::nullopt);

  // The bodies of the creation requests, in order.
  [[nodiscard]] std::vector<nlohmann::ordered_json> creations() const;
  [[nodiscard]] std::size_t sessionReads(const std::string& sessionId) const;
  [[nodiscard]] std::size_t stateReads(const std::string& sessionId) const;
  [[nodiscard]] std::size_t streamRequests(const std::string& sessionId) const;

  // The JSON of a session record.
  [[nodiscard]] static nlohmann::ordered_json sessionJson(const Session& session);

  // The JSON bodies of the requests of `method` to the session's path `tail` ("/messages", "/command", ...), in
  // order.
  [[nodiscard]] std::vector<nlohmann::ordered_json> bodies(const std::string& method, const std::string& sessionId,
                                                           const std::string& tail) const;
  // The path of a session's `tail`: "/go-api/agent/sessions/<id><tail>".
  [[nodiscard]] static std::string sessionPath(const std::string& sessionId, const std::string& tail = {});
  // A message trigger as the service lists it: a delay trigger with the content, made 2024-05-01.
  [[nodiscard]] static nlohmann::ordered_json triggerJson(const std::string& id, const std::string& state = "ACTIVE",
                                                          const std::string& content = "Later");

 private:
  [[nodiscard]] FakeResponse create(const FakeRequest& request);
  [[nodiscard]] FakeResponse answerSessionPath(const FakeRequest& request);
  [[nodiscard]] FakeResponse answerChatSync(const std::string& sessionId, const std::string& tail,
                                            const FakeRequest& request);
  [[nodiscard]] FakeResponse openStream(const Session& session);
  [[nodiscard]] FakeResponse acceptCommand(const FakeRequest& request);

  FakeBackend& backend_;
  std::deque<Session> queued_;
  std::map<std::string, Session> sessions_;
  std::size_t created_ = 0;
  std::optional<FakeHold> creationHold_;
  std::optional<unsigned> creationFailure_;
  std::map<std::string, std::deque<bool>> workerScripts_;
  std::optional<FakeHold> readHold_;
  std::optional<unsigned> readFailure_;
  std::map<std::string, nlohmann::ordered_json> states_;
  std::optional<FakeHold> stateHold_;
  std::optional<unsigned> stateFailure_;
  std::map<std::string, nlohmann::ordered_json> bootstraps_;
  std::optional<FakeHold> bootstrapHold_;
  std::map<std::string, std::map<std::string, nlohmann::ordered_json>> changes_;
  std::optional<FakeHold> changesHold_;
  bool greetStreams_ = false;
  std::map<std::string, std::deque<unsigned>> streamFailures_;
  std::map<std::string, std::vector<FakeStream>> streams_;
};

}  // namespace tessarel::test
