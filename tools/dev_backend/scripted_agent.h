#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The agent service of the development backend, so that a running application's chat panel holds a conversation:
// "/go-api/agent/sessions" creates (or, for an assessment with a seeded "agentSessions" record, resumes) a session
// with a worker connected; "by-assessment/<id>" lists no colleagues; a session answers its read, "/state",
// "/triggers", "/suggestions" (none), durable chat sync (protocol 2: "/chat-sync/bootstrap" and "/chat-sync/changes")
// and "/stream" (the service's "connected" event first); a command under any session id (an assessment run's too)
// answers {"ok": true}. A message posted to "/messages", and the first stream of a seeded session whose last message
// is the user's, plays one scripted turn of about ten seconds on the session's streams: running, a runtime snapshot,
// thinking and a reasoning part, the tools "search_file_content", "do_rate_search" and "create_line_items" (which
// adds a line item to the assessment) running then completed with "duration_ms", the reply in byte-offset tokens
// citing the insurer's instructions, "complete", the transcript, "chat.changed" and idle. A seeded session holds one
// delay trigger due 15 minutes after the backend started, which "/triggers" lists and DELETE "/triggers/<id>"
// cancels (404 for one it does not hold). A message of subtype "report_anchored_edit" whose metadata names
// "tool_constraints"."report_edit" {"reportUid", "blockId"} plays a shorter turn instead: the tool "edit_report"
// running, the block rewritten in the report's stored HTML, the tool completed, a one-line reply and idle (a block
// it cannot find fails the tool and leaves the report alone). A recording's message (metadata "assessment_file_id")
// that asks for "generate_record_summary" plays that tool the same way and writes the record's new summary.
// "/go-api/agent/slash-commands" lists the composer's commands, and "/slash-command" answers "context", "status",
// "btw", "loop" and "goal" with data; "/completion" proposes a continuation after a few endings ("price ", "roof ",
// "check "); "/suggestions" offers one follow-up. A message with "ask me" ends its turn with a question with three
// options, one with "save" with a "file_write" permission request; every state read carries a goal at 2/5 and a context
// past half the compaction threshold. Every route refuses a request the authorizer refuses with 401. Main loop only;
// turns in flight end with it.
class ScriptedAgent {
 public:
  using Authorizer = std::function<bool(const test::FakeRequest&)>;

  static constexpr std::chrono::milliseconds kTurnLength{10000};

  ScriptedAgent(test::FakeBackend& backend, SeedStore& store, Authorizer authorizer);
  ScriptedAgent(const ScriptedAgent&) = delete;
  ScriptedAgent& operator=(const ScriptedAgent&) = delete;

  // The id of the session of an assessment: its seeded one, else made on creation.
  [[nodiscard]] std::string sessionIdFor(const std::string& assessmentId) const;

 private:
  struct Session {
    std::string id;
    std::string assessmentId;
    // The claim the session is about, for a claim's conversation.
    std::string eventId;
    std::int64_t cursor = 0;  // the event revision of durable chat sync
    std::int64_t turns = 0;
    bool playing = false;
    bool greeted = false;  // its first stream was opened
    std::vector<test::FakeStream> streams;
    std::vector<Json> triggers;
    // The report write the next turn carries out: an anchored edit {"reportUid", "blockId", "instruction"}, or a
    // new body {"reportUid", "tool", "content", "summary", "reply"}, or a record's new summary {"recordId", ...}.
    std::optional<Json> reportEdit;
    std::optional<Json> question;  // asked and not yet answered
    // The turn reads staged rate documents: it adds rates and a rule, and renews the board's calibration report.
    bool calibrationRun = false;
    std::size_t calibrationDocuments = 0;
    // A team member's session: listed to the others as a colleague's, never resumed for the demo user.
    std::string ownerUid;
  };

  [[nodiscard]] test::FakeResponse create(const test::FakeRequest& request);
  void renewCalibrationReport(std::size_t documents);
  void addCalibrationRates(const std::string& turn);
  void addCalibrationRule();
  [[nodiscard]] test::FakeResponse answer(const test::FakeRequest& request);
  [[nodiscard]] test::FakeResponse openStream(Session& session);
  [[nodiscard]] test::FakeResponse deleteTrigger(Session& session, const std::string& tail);
  [[nodiscard]] test::FakeResponse createTrigger(Session& session, const test::FakeRequest& request);
  [[nodiscard]] test::FakeResponse updateTrigger(Session& session, const std::string& tail,
                                                 const test::FakeRequest& request);
  // "by-assessment/<id>": the colleagues' sessions; "by-assessment/<id>/stream": their statuses, a snapshot first.
  [[nodiscard]] test::FakeResponse answerByAssessment(const std::string& rest);
  [[nodiscard]] test::FakeResponse postMessage(Session& session, const test::FakeRequest& request);
  [[nodiscard]] Json sessionJson(const Session& session) const;
  [[nodiscard]] Json messages(const Session& session) const;
  void appendMessage(Session& session, Json message);
  void send(Session& session, const std::string& type, const Json& data);
  void askOrStartTurn(Session& session, const std::string& content);
  void startTurn(Session& session);
  // A turn's first events: running, and the runtime's baseline.
  void announceRunning(Session& session);
  // Rewrites the block in the stored report; false when there is no such report or block.
  bool applyReportEdit(const Json& edit);
  [[nodiscard]] static platform::Future<void> playReportEditTurn(ScriptedAgent* self, std::string sessionId, Json edit,
                                                                 platform::CancellationToken token);
  // The reply in byte-offset tokens over about `length`, then the turn's end: complete, transcript, idle.
  [[nodiscard]] static platform::Future<void> streamReply(ScriptedAgent* self, std::string sessionId, std::string turn,
                                                          std::string reply, std::chrono::milliseconds length,
                                                          platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> playTurn(ScriptedAgent* self, std::string sessionId,
                                                       platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> playCalibrationTurn(ScriptedAgent* self, std::string sessionId,
                                                                  std::string turn, platform::CancellationToken token);

  test::FakeBackend& backend_;
  SeedStore& store_;
  Authorizer authorizer_;
  std::map<std::string, Session> sessions_;
  std::vector<test::FakeStream> statusStreams_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel::devbackend
