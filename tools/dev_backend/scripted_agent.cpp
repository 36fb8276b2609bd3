/*
 * Plays an agent service for the development backend: it registers HTTP routes, keeps a Session
 * per id in memory and stores the transcripts in the seed store. A posted message is sorted by
 * kind, appended to the transcript, and then either raises a question or permission request or
 * starts a coroutine that writes timed server-sent events to the session's open streams. Turns end
 * in streamReply, which stores the answer and clears `playing`, the flag that allows one turn per
 * session at a time. The session's cursor goes up with each appended message and is sent to
 * clients as the version they sync on.
 */
#include "tools/dev_backend/scripted_agent.h"

#include <array>
#include <cctype>
#include <regex>
#include <utility>

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/html/html_document.h"
#include "shared/src/utils/date_time.h"
#include "tests/support/fake_agent_service.h"
#include "tools/dev_backend/agent_board_events.h"
#include "tools/dev_backend/agent_history_pages.h"
#include "tools/dev_backend/report_render_payload.h"

namespace tessarel::devbackend {

namespace {

using namespace std::chrono_literals;

constexpr const char* kSessions = "/go-api/agent/sessions";
constexpr const char* kCollection = "agentSessions";

// The reply of a turn, cut into tokens as a model streams them.
constexpr const char* kReply =
    "I read the insurer's instructions and priced the roof repair they ask for.\n\n"
    "- The instructions cover the **damaged roof sarking** over the kitchen "
    "([Insurer instructions, p. 1](citation:?type=assessment_file&file=file-1001-1&page=1)).\n"
    "- The rate search found a current rate of $18.50 per m² for sarking.\n\n"
    "I added *Replace roof sarking* (24 m²) to the estimate. Tell me if the area should change.";
constexpr std::size_t kTokenBytes = 12;
constexpr const char* kCalibrationReply =
    "I read the staged documents, added 5 rates to your rate book and saved a pricing rule. "
    "The calibration report is ready.";
// The name also serves as the key: addCalibrationRule looks for a memory with it and updates that
// one instead of adding another.
constexpr const char* kCalibrationRule = "supplier-invoice-first";
struct CalibrationRate {
  const char* name;
  const char* category;
  double price;
  const char* unit;
};
// The number of rows is repeated as text in kCalibrationReply and in the "5 rates created" output
// of playCalibrationTurn, so a row added or removed here must be followed there.
constexpr std::array<CalibrationRate, 5> kCalibrationRates = {{{"Roofing labour", "Labour", 88.0, "hr"},
                                                               {"Colorsteel roofing 0.40", "Roofing", 42.5, "m2"},
                                                               {"Roof underlay", "Roofing", 6.9, "m2"},
                                                               {"Ridge capping", "Roofing", 28.0, "m"},
                                                               {"Skip bin 6 m3", "Waste", 420.0, "each"}}};
constexpr const char* kReportEditSubtype = "report_anchored_edit";
constexpr const char* kReportEditReply =
    "I rewrote the block you pinned as you asked; the rest of the report is unchanged.";

// The instruction of an anchored edit prompt: what follows "nowhere else: ", up to a selected passage.
std::string anchoredInstruction(const std::string& prompt) {
  // With "Change this block and nowhere else: Make it shorter. Inside that block the user selected
  // ..." the result is "Make it shorter." A prompt without the lead is used whole.
  constexpr std::string_view kLead = "nowhere else: ";
  const std::size_t lead = prompt.find(kLead);
  if (lead == std::string::npos) return prompt;
  // The passage marker is searched in the text after the lead, so the same words earlier in the
  // prompt do not cut anything.
  std::string instruction = prompt.substr(lead + kLead.size());
  if (const std::size_t passage = instruction.find(" Inside that block the user selected");
      passage != std::string::npos) {
    instruction.erase(passage);
  }
  return instruction;
}

// The report edit a message asks for, when it is an anchored edit that names its report and block.
std::optional<Json> reportEditOf(const Json& body, const std::string& content) {
  const Json* metadata = body.is_object() ? readObject(body, "metadata") : nullptr;
  if (metadata == nullptr || readString(*metadata, "message_subtype") != kReportEditSubtype) return std::nullopt;
  const Json* constraints = readObject(*metadata, "tool_constraints");
  const Json* edit = constraints != nullptr ? readObject(*constraints, "report_edit") : nullptr;
  const std::optional<std::string> report = edit != nullptr ? readString(*edit, "reportUid") : std::nullopt;
  const std::optional<std::string> block = edit != nullptr ? readString(*edit, "blockId") : std::nullopt;
  // Both names are needed: applyReportEdit finds the report by one and the block by the other, and
  // playReportEditTurn takes the presence of "blockId" as the mark of an anchored edit.
  if (!report || !block) return std::nullopt;
  return Json{{"reportUid", *report}, {"blockId", *block}, {"instruction", anchoredInstruction(content)}};
}

// The body a hidden appearance instruction or a start description asks the agent to write, as a report edit that
// carries its new content: {"reportUid", "tool", "content", "summary", "reply"}. None for other messages.
std::optional<Json> reportDocumentTurnOf(const Json& body, const std::string& content, const SeedStore& store) {
  const Json* metadata = body.is_object() ? readObject(body, "metadata") : nullptr;
  const std::optional<std::string> reportId = metadata != nullptr ? readString(*metadata, "report_id") : std::nullopt;
  const Json* report = reportId ? store.find("reports", *reportId) : nullptr;
  if (report == nullptr) return std::nullopt;
  std::string html = report->value("reportContent", "");
  const std::optional<std::string> subtype = readString(*metadata, "message_subtype");
  if (subtype == std::string("hidden_continue")) {
    static const std::regex kLogoImage(R"(<img[^>]*brand-logo:[^>]*>)");
    static const std::regex kEmptyLetterhead(R"(<header class="report-letterhead">\s*</header>\n?)");
    std::string summary = "Presentation restyled";
    // The logo is added only when the body has no "brand-logo:" yet, so repeating the instruction
    // does not stack letterheads. An instruction that matches neither branch sends the body back
    // unchanged, with the summary "Presentation restyled".
    if (content.find("Place the report's selected brand logo") != std::string::npos &&
        html.find("brand-logo:") == std::string::npos) {
      html = R"(<header class="report-letterhead"><img src="brand-logo:" alt="Company logo"></header>)"
             "\n" +
             html;
      summary = "Brand logo added to the letterhead";
    } else if (content.find("Delete the `brand-logo:` image") != std::string::npos) {
      // The image has to go first: only then is a letterhead that held nothing else empty, which
      // is what the second pattern matches. A letterhead with other content keeps its header.
      html = std::regex_replace(std::regex_replace(html, kLogoImage, ""), kEmptyLetterhead, "");
      summary = "Brand logo removed";
    }
    return Json{{"reportUid", *reportId},
                {"tool", "update_report"},
                {"content", html},
                {"summary", summary},
                {"reply", "I updated the report's presentation as set in Settings; its content is unchanged."}};
  }
  if (subtype) return std::nullopt;
  // The description is what follows the last blank line, or the whole message when there is none:
  // "Draft the report.\n\nHail damage" gives "Hail damage". The + 2 steps over the two line
  // breaks.
  std::string brief = content.substr(content.rfind("\n\n") == std::string::npos ? 0 : content.rfind("\n\n") + 2);
  const std::string escaped = platform::escapeHtmlText(brief.substr(0, 240));
  // The draft is added after the existing body, so a second description appends a second draft
  // rather than replacing the first.
  html += "\n<h2>First draft</h2>\n<p>This draft covers what was asked: " + escaped +
          "</p>\n<p>Each section below the heading is ready for the findings, photos and costs of the inspection.</p>";
  return Json{{"reportUid", *reportId},
              {"tool", "edit_report"},
              {"content", html},
              {"summary", "First draft written"},
              {"reply", "I wrote a short first draft from your description; rewrite or extend any part of it."}};
}

// The summary a record's session writes when a message asks for the summary tool: the record named by the message's
// "assessment_file_id", its transcript's lines under a heading of the prompt named (or "Custom"). The turn writes it
// as the report turns write a body: {"recordId", "tool", "content", "summary", "reply"}.
std::optional<Json> recordSummaryTurnOf(const Json& body, const std::string& content, const SeedStore& store) {
  constexpr std::string_view kTool = "generate_record_summary";
  const Json* metadata = body.is_object() ? readObject(body, "metadata") : nullptr;
  const std::optional<std::string> fileId =
      metadata != nullptr ? readString(*metadata, "assessment_file_id") : std::nullopt;
  // The metadata must name a recording and the text must contain the tool's name; with one of them
  // missing, the message is not a summary request.
  if (!fileId || fileId->empty() || content.find(kTool) == std::string::npos) return std::nullopt;
  const Json* found = store.find("userRecords", *fileId);
  if (found == nullptr) return std::nullopt;
  const Json& record = *found;
  // Takes the text between the backticks: prompt_name `Site visit` gives the heading "Summary
  // (Site visit)".
  static const std::regex kPromptName("prompt_name `([^`]+)`");
  std::smatch named;
  const std::string heading = std::regex_search(content, named, kPromptName) ? named[1].str() : "Custom";
  std::string summary = "## Summary (" + heading + ")\n\n";
  // Parsing without exceptions turns an empty or malformed transcript into a discarded value,
  // which is not an object, so the summary then has just its heading and closing line.
  const Json transcript = Json::parse(record.value("transcriptJson", ""), nullptr, false);
  if (transcript.is_object() && transcript.contains("segments") && transcript["segments"].is_array()) {
    for (const Json& segment : transcript["segments"]) {
      if (segment.is_object()) summary += "- " + segment.value("text", "") + "\n";
    }
  }
  summary += "\nWritten by the agent from the recording's transcript.\n";
  // "recordId" in place of "reportUid" is what sends this turn to the recording in applyReportEdit
  // and gives the tool a "record_id" argument.
  return Json{{"recordId", record.at("id")},
              {"tool", std::string(kTool)},
              {"content", summary},
              {"summary", "Summary written"},
              {"reply", "I wrote a new summary of the recording; it is on the Summary tab now."}};
}

test::FakeResponse json(unsigned status, const Json& body) { return {.status = status, .body = body.dump()}; }

// Builds the data of a "part" event. The same `id` is sent once as running and again with the
// outcome, so both describe one tool call. The call id is the part id with "-call" added; code
// that sends "tool_result" spells out that suffix itself and has to match. Duration and output are
// left out while they are unknown.
Json toolPart(const std::string& id, const std::string& name, const std::string& status, Json arguments,
              std::optional<std::int64_t> durationMs = std::nullopt, std::optional<std::string> output = std::nullopt) {
  Json tool = {{"tool_call_id", id + "-call"}, {"name", name}, {"arguments", std::move(arguments)}};
  if (output) tool["output"] = *output;
  Json part = {{"id", id}, {"type", "tool"}, {"status", status}, {"tool", std::move(tool)}};
  if (durationMs) part["metadata"] = {{"duration_ms", *durationMs}};
  return {{"part", std::move(part)}};
}

// When a trigger with this delay ({"value", "unit"}) runs, from now.
std::string runAtAfter(const Json& delay) {
  // The defaults make an empty delay one minute, and a unit other than hours or seconds counts as
  // minutes: 2 hours give 7200 seconds, 5 of an unknown unit give 300. The clock is in
  // milliseconds and the date wants microseconds, hence the two factors of 1000.
  const std::int64_t value = delay.value("value", 1);
  const std::string unit = delay.value("unit", "minutes");
  const std::int64_t seconds = value * (unit == "hours" ? 3600 : unit == "seconds" ? 1 : 60);
  const std::int64_t now = platform::Clock::current().wallMillis();
  return DateTime::fromMicrosecondsSinceEpoch((now + seconds * 1000) * 1000, true).toIso8601Utc();
}

// A follow-up the agent scheduled in an earlier turn, due a quarter of an hour from now.
Json followUpTrigger(const std::string& sessionId) {
  const std::int64_t now = platform::Clock::current().wallMillis();
  const std::string created = DateTime::fromMicrosecondsSinceEpoch((now - 60'000) * 1000, true).toIso8601Utc();
  return {{"id", sessionId + "-trigger-1"},
          {"type", "delay"},
          {"state", "ACTIVE"},
          {"message", {{"content", "Check whether the supplier answered about the downpipe stock."}}},
          {"created_at", created},
          {"updated_at", created},
          {"run_at", DateTime::fromMicrosecondsSinceEpoch((now + 15 * 60'000) * 1000, true).toIso8601Utc()}};
}

// The commands the composer completes; "compact" runs in the panel itself.
Json slashCatalogue() {
  const auto token = [](const char* name, const char* description, bool takesValue = false) {
    Json spec = {{"name", name}, {"description", description}, {"takes_value", takesValue}};
    if (takesValue) spec["value_hint"] = "<value>";
    return spec;
  };
  return {
      {"commands", Json::array({{{"name", "btw"},
                                 {"description", "Ask a side question without derailing the turn"},
                                 {"argument_hint", "<question>"}},
                                {{"name", "clear"}, {"aliases", {"reset"}}, {"description", "Clear the conversation"}},
                                {{"name", "compact"}, {"description", "Summarise the conversation to free context"}},
                                {{"name", "context"}, {"description", "Show the context usage"}},
                                {{"name", "goal"},
                                 {"description", "Set, pause or clear the session goal"},
                                 {"argument_hint", "<objective>"},
                                 {"subcommands",
                                  {token("pause", "Pause the goal"), token("resume", "Resume the goal"),
                                   token("clear", "Clear the goal")}}},
                                {{"name", "loop"},
                                 {"description", "Run a prompt on a schedule"},
                                 {"argument_hint", "<cron> <prompt>"},
                                 {"subcommands", {token("list", "List the scheduled prompts")}},
                                 {"options", {token("--timezone", "The schedule's time zone", true)}}},
                                {{"name", "status"}, {"description", "Show the session status"}}})}};
}

// The service's reply to a typed command.
Json slashReply(const std::string& input) {
  const std::size_t end = input.find_first_of(" \t\n");
  // Drops the leading slash and stops at the first white space: "/btw what is sarking" gives the
  // command "btw" and the rest "what is sarking".
  const std::string command = input.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  const std::string rest = end == std::string::npos ? "" : input.substr(input.find_first_not_of(" \t\n", end));
  // The figures are fixed and agree with each other: 171000 input and 13250 output tokens make the
  // total of 184250, which "status" repeats. The 120000 and 200000 also appear in the "/state"
  // reply of answer(), so change them together.
  if (command == "context") {
    return {{"success", true},
            {"command", "context"},
            {"data",
             {{"model_name", "estimator-large"},
              {"message_count", 6},
              {"last_input_tokens", 120000},
              {"context_limit", 200000},
              {"total_tokens", 184250},
              {"input_tokens", 171000},
              {"output_tokens", 13250},
              {"compaction_threshold", 200000},
              {"cost_usd", 0.4127}}}};
  }
  if (command == "status") {
    return {{"success", true},
            {"command", "status"},
            {"data",
             {{"status", "idle"},
              {"agent_type", "build"},
              {"model_name", "estimator-large"},
              {"message_count", 6},
              {"worker_connected", true},
              {"total_tokens", 184250}}}};
  }
  if (command == "btw") {
    return {{"success", true},
            {"command", "btw"},
            {"message", "Sarking is the membrane under the roof tiles; it keeps wind-driven rain out."},
            {"data", {{"btw", true}, {"question", rest}}}};
  }
  if (command == "loop") {
    return {
        {"success", true}, {"command", "loop"}, {"message", "Scheduled prompts"}, {"data", {{"jobs", Json::array()}}}};
  }
  if (command == "goal") {
    return {{"success", true},
            {"command", "goal"},
            {"message", "Goal"},
            {"data",
             {{"exists", true},
              {"objective", "Price the roof replacement"},
              {"status", "active"},
              {"completed", 2},
              {"total", 5}}}};
  }
  return {{"success", true}, {"command", command}};
}

// What the agent proposes after the text before the caret; nothing for text it has no idea about.
Json completionReply(const std::string& prefix) {
  // Each ending closes with a space, so a proposal comes only after the word is finished: "Check
  // the roof " gives "sarking over the kitchen", while "Check the roof" gives an empty completion.
  static const std::vector<std::pair<std::string, std::string>> kProposals = {
      {"price ", "the roof sarking replacement"},
      {"roof ", "sarking over the kitchen"},
      {"check ", "the supplier's downpipe stock"},
  };
  std::string lower = prefix;
  // tolower is defined only for unsigned char values and EOF, so bytes of non-ASCII text, which
  // may be negative as char, are cast first.
  for (char& each : lower) each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
  for (const auto& [ending, proposal] : kProposals) {
    if (lower.ends_with(ending)) return {{"completion", proposal}};
  }
  return {{"completion", ""}};
}

}  // namespace

// Fills the session map from the store before it registers the routes. The handlers capture
// `this`, so the agent has to stay alive and in place for as long as the backend can call them.
// Each handler asks the authorizer first and answers 401 before it reads or changes a session.
ScriptedAgent::ScriptedAgent(test::FakeBackend& backend, SeedStore& store, Authorizer authorizer)
    : backend_(backend), store_(store), authorizer_(std::move(authorizer)) {
  for (const Json* record : store_.select(kCollection, {})) {
    Session session{.id = record->at("id").get<std::string>(),
                    .assessmentId = record->value("assessment", Json::object()).value("id", ""),
                    .eventId = record->value("event", Json::object()).value("id", ""),
                    .ownerUid = record->value("userUid", "")};
    // Just the sessions without an owner get the sample follow-up; a session that belongs to a
    // user is given none here.
    if (session.ownerUid.empty()) session.triggers.push_back(followUpTrigger(session.id));
    // std::move is only a cast, so the key is still read from an intact id; the move itself
    // happens in the assignment.
    sessions_[session.id] = std::move(session);
  }
  backend_.on("GET", "/go-api/agent/slash-commands", [this](const test::FakeRequest& request) {
    return authorizer_(request) ? json(200, slashCatalogue()) : json(401, {{"error", "Unauthorized"}});
  });
  backend_.on("POST", kSessions, [this](const test::FakeRequest& request) {
    return authorizer_(request) ? create(request) : json(401, {{"error", "Unauthorized"}});
  });
  // One prefix handler serves the four methods, and answer() tells them apart. The added slash
  // keeps out the plain collection path, which create() serves.
  for (const char* method : {"GET", "POST", "PATCH", "DELETE"}) {
    backend_.onPrefix(method, std::string(kSessions) + "/", [this](const test::FakeRequest& request) {
      return authorizer_(request) ? answer(request) : json(401, {{"error", "Unauthorized"}});
    });
  }
}

// Sessions with an owner are passed over: they belong to single users and are listed by
// answerByAssessment. An empty result tells create() to look further.
std::string ScriptedAgent::sessionIdFor(const std::string& assessmentId) const {
  for (const auto& [id, session] : sessions_) {
    if (session.assessmentId == assessmentId && session.ownerUid.empty()) return id;
  }
  return {};
}

Json ScriptedAgent::sessionJson(const Session& session) const {
  test::FakeAgentService::Session wire{.id = session.id,
                                       .messageCount = static_cast<std::int64_t>(messages(session).size()),
                                       .workerConnected = true,
                                       .status = session.playing ? "running" : "idle"};
  Json reply = Json::parse(test::FakeAgentService::sessionJson(wire).dump());
  if (!session.assessmentId.empty()) reply["assessment_uid"] = session.assessmentId;
  return reply;
}

// The transcript is read from the store record, not from the Session. Each call copies the list,
// so a caller can extend its copy without touching the store, and a session without a record reads
// as empty.
Json ScriptedAgent::messages(const Session& session) const {
  const Json* record = store_.find(kCollection, session.id);
  return record ? record->value("messages", Json::array()) : Json::array();
}

// Writes the whole extended list back, since the update replaces the "messages" field. The
// sequence is taken before the push, so the first message gets 1. The cursor moves here, by one
// per message, so clients can tell from it that the transcript has grown.
void ScriptedAgent::appendMessage(Session& session, Json message) {
  Json list = messages(session);
  message["sequence"] = list.size() + 1;
  message["created_at"] = nowText();
  list.push_back(std::move(message));
  (void)store_.update(kCollection, session.id, Json{{"messages", std::move(list)}});
  ++session.cursor;
}

// Gives back an existing session where it can: first by assessment, then by event, and only then
// makes one. A body that is not a JSON object counts as naming neither, so it gets a new session.
test::FakeResponse ScriptedAgent::create(const test::FakeRequest& request) {
  const Json body = Json::parse(request.body, nullptr, false);
  const std::string assessment = body.is_object() ? body.value("assessment_uid", "") : "";
  const std::string event = body.is_object() ? body.value("event_uid", "") : "";
  std::string id = assessment.empty() ? std::string() : sessionIdFor(assessment);
  // A claim's session is found again by its claim.
  for (const auto& [known, session] : sessions_) {
    if (id.empty() && !event.empty() && session.eventId == event) id = known;
  }
  if (id.empty()) {
    // The count can hit an id already taken, for example by a seeded session, so "x" is added
    // until the id is free: with two sessions it is "agent-session-3", or "agent-session-3x" if
    // that exists.
    id = "agent-session-" + std::to_string(sessions_.size() + 1);
    while (sessions_.contains(id)) id += "x";
    // The record has to exist alongside the Session because messages() and appendMessage() work on
    // it. No owner is set, so sessionIdFor finds this session on the next request for the
    // assessment.
    Json record = {{"id", id}, {"messages", Json::array()}};
    if (!assessment.empty()) record["assessment"] = {{"id", assessment}};
    if (!event.empty()) record["event"] = {{"id", event}};
    store_.create(kCollection, std::move(record));
    sessions_[id] = Session{.id = id, .assessmentId = assessment, .eventId = event};
  }
  return json(200, sessionJson(sessions_.at(id)));
}

test::FakeResponse ScriptedAgent::answer(const test::FakeRequest& request) {
  // Splits the path after the collection: ".../sessions/s1/triggers/t2" gives the rest
  // "s1/triggers/t2" and the tail "/triggers/t2"; a bare "s1" gives an empty tail.
  const std::string rest = request.path.substr(std::string(kSessions).size() + 1);
  const std::size_t slash = rest.find('/');
  const std::string tail = slash == std::string::npos ? "" : rest.substr(slash);
  // An answer or a permission clears the pending question, so "/state" stops reporting it. This
  // runs before the session lookup, so an unknown session is answered with 200 as well; no turn is
  // started.
  if (request.method == "POST" && (tail == "/answer" || tail == "/permission")) {
    if (const auto asked = sessions_.find(rest.substr(0, slash)); asked != sessions_.end())
      asked->second.question.reset();
    return json(200, {{"ok", true}});
  }
  if (request.method == "POST" && (tail == "/slash-command" || tail == "/completion")) {
    const Json body = Json::parse(request.body, nullptr, false);
    if (tail == "/completion") return json(200, completionReply(body.is_object() ? body.value("prefix", "") : ""));
    return json(200, slashReply(body.is_object() ? body.value("input", "") : ""));
  }
  const bool triggerWrite = (request.method == "POST" && tail == "/triggers") ||
                            (request.method == "PATCH" && tail.starts_with("/triggers/")) ||
                            (request.method == "DELETE" && tail.starts_with("/triggers/"));
  // Whatever is not a read, a message or a trigger write counts as a command: it is acknowledged
  // and changes nothing, for example a PATCH on the session itself.
  const bool command = request.method != "GET" && !(request.method == "POST" && tail == "/messages") && !triggerWrite;
  // The run of an assessment dispatches to a session of its own; its commands are taken like a chat's.
  if (command) return json(200, {{"ok", true}});
  if (rest.starts_with("by-assessment/")) return answerByAssessment(rest);
  const auto known = sessions_.find(rest.substr(0, slash));
  if (known == sessions_.end()) return json(404, {{"error", "Session not found"}});
  Session& session = known->second;
  const std::string cursor = "v2:" + std::to_string(session.cursor);
  const Json revisions = {{"event", session.cursor},
                          {"transcript", session.cursor},
                          {"triggers", 0},
                          {"admissions", 0},
                          {"transcript_generation", 1}};

  // After the tests above, a DELETE or PATCH that gets here has a tail starting with "/triggers/",
  // which deleteTrigger and updateTrigger rely on when they cut that prefix off. In the same way,
  // the one write left for postMessage is a POST to "/messages".
  if (request.method == "DELETE") return deleteTrigger(session, tail);
  if (request.method == "PATCH") return updateTrigger(session, tail, request);
  if (request.method == "POST" && tail == "/triggers") return createTrigger(session, request);
  if (request.method != "GET") return postMessage(session, request);
  if (tail == "/messages/history") return json(200, agentHistoryPage(messages(session), request.queryParams));
  if (tail == "/messages") return json(200, {{"messages", messages(session)}});
  if (tail.empty()) return json(200, sessionJson(session));
  if (tail == "/state") {
    // A goal under way and a context past half the compaction threshold, so the panel offers both.
    Json state = {
        {"version", session.cursor},
        {"status", session.playing ? "running" : "idle"},
        {"messages", messages(session)},
        {"goal", {{"objective", "Price the roof replacement"}, {"status", "active"}, {"completed", 2}, {"total", 5}}},
        {"llm_input_tokens", 120000},
        {"compaction_threshold_tokens", 200000}};
    // Lets a client that loads the session later still see the question, since the event went only
    // to the streams open at the time.
    if (session.question) state["pending_question"] = *session.question;
    return json(200, state);
  }
  if (tail == "/triggers") return json(200, {{"triggers", session.triggers}, {"has_more", false}});
  if (tail == "/suggestions") return json(200, {{"suggestions", {"Price the remaining roof items"}}});
  if (tail == "/chat-sync/bootstrap") {
    return json(200, {{"protocol_version", 2},
                      {"event_cursor", cursor},
                      {"projection_revisions", revisions},
                      {"transcript", {{"messages", messages(session)}}}});
  }
  // No changes are ever listed: the reply just moves the client to the current cursor, and the
  // transcript itself comes from the bootstrap, the message routes or the stream.
  if (tail == "/chat-sync/changes") {
    return json(200, {{"changes", Json::array()},
                      {"projection_revisions", revisions},
                      {"next_cursor", cursor},
                      {"has_more", false}});
  }
  if (tail == "/stream") return openStream(session);
  return json(404, {{"error", "Not found"}});
}

// The session keeps the stream so that send() can write to it later. The greeting and board events
// are written to this stream alone, as other open streams had theirs when they connected; the
// blank line after each data line ends a server-sent event.
test::FakeResponse ScriptedAgent::openStream(Session& session) {
  test::FakeStream& stream = session.streams.emplace_back();
  const Json greeting = {{"session_id", session.id},
                         {"status", session.playing ? "running" : "idle"},
                         {"agent_type", "build"},
                         {"worker_connected", true}};
  stream.write("event: connected\ndata: " + greeting.dump() + "\n\n");
  for (const auto& [type, data] : agentBoardEvents(session.id))
    stream.write("event: " + type + "\ndata: " + data.dump() + "\n\n");
  // A seeded question waiting for its answer gets it on the first stream.
  const Json list = messages(session);
  // The new stream is already in the list here, so it receives the turn's events. `greeted` is set
  // even when no turn is due, so a later stream does not start one for a message that postMessage
  // has handled.
  if (!session.greeted && !list.empty() && list.back().value("role", "") == "user") startTurn(session);
  session.greeted = true;
  return test::FakeResponse::streaming(stream);
}

test::FakeResponse ScriptedAgent::deleteTrigger(Session& session, const std::string& tail) {
  const std::string id = tail.substr(std::string_view("/triggers/").size());
  const auto removed = std::erase_if(session.triggers, [&id](const Json& trigger) { return trigger["id"] == id; });
  if (removed == 0) return json(404, {{"error", "Trigger not found"}});
  return json(200, {{"ok", true}});
}

test::FakeResponse ScriptedAgent::createTrigger(Session& session, const test::FakeRequest& request) {
  const Json body = Json::parse(request.body, nullptr, false);
  const Json* message = body.is_object() ? readObject(body, "message") : nullptr;
  // A body that fails to parse or is not an object leaves `message` null and ends here, so the
  // reads of `body` below meet an object.
  if (message == nullptr || message->value("content", "").empty()) {
    return json(400, {{"error", "A trigger needs a message"}});
  }
  const std::int64_t now = platform::Clock::current().wallMillis();
  const std::string created = DateTime::fromMicrosecondsSinceEpoch(now * 1000, true).toIso8601Utc();
  const std::string type = body.value("type", "delay");
  Json trigger = {{"id", session.id + "-trigger-" + std::to_string(session.triggers.size() + 2)},
                  {"type", type},
                  {"state", "ACTIVE"},
                  {"message", *message},
                  {"created_at", created},
                  {"updated_at", created}};
  // A delay trigger gets its run time, one minute ahead when no delay is sent. Other types get
  // fixed progress figures instead, two of three files finished.
  if (type == "delay") {
    const Json* delay = readObject(body, "delay");
    trigger["run_at"] = runAtAfter(delay ? *delay : Json::object());
  } else {
    trigger["files_total"] = 3;
    trigger["files_finished"] = 2;
  }
  session.triggers.insert(session.triggers.begin(), trigger);
  return json(200, trigger);
}

test::FakeResponse ScriptedAgent::updateTrigger(Session& session, const std::string& tail,
                                                const test::FakeRequest& request) {
  const std::string id = tail.substr(std::string_view("/triggers/").size());
  const auto found = std::find_if(session.triggers.begin(), session.triggers.end(),
                                  [&id](const Json& trigger) { return trigger["id"] == id; });
  if (found == session.triggers.end()) return json(404, {{"error", "Trigger not found"}});
  const Json body = Json::parse(request.body, nullptr, false);
  // A body that is not an object leaves the action empty and ends in the 400 below, so the
  // "update" branch only reads from an object.
  const std::string action = body.is_object() ? body.value("action", "") : "";
  Json& trigger = *found;
  if (action == "pause") {
    trigger["state"] = "PAUSED";
  } else if (action == "resume") {
    trigger["state"] = "ACTIVE";
  } else if (action == "update") {
    // Only the parts sent are replaced; a new delay counts from now, not from the creation of the
    // trigger.
    if (const Json* message = readObject(body, "message")) trigger["message"] = *message;
    if (const Json* delay = readObject(body, "delay")) trigger["run_at"] = runAtAfter(*delay);
  } else {
    return json(400, {{"error", "Unknown trigger action"}});
  }
  trigger["updated_at"] = nowText();
  return json(200, trigger);
}

test::FakeResponse ScriptedAgent::answerByAssessment(const std::string& rest) {
  const std::string tail = rest.substr(std::string_view("by-assessment/").size());
  const std::size_t slash = tail.find('/');
  const std::string assessmentId = tail.substr(0, slash);
  Json listed = Json::array();
  Json statuses = Json::array();
  for (const auto& [id, session] : sessions_) {
    // The reverse of sessionIdFor: only sessions that have an owner are listed, so an assessment's
    // shared session does not show up here.
    if (session.assessmentId != assessmentId || session.ownerUid.empty()) continue;
    const Json* user = store_.find("users", session.ownerUid);
    const std::string firstName = user ? user->value("firstName", "") : "";
    const std::string email = user ? user->value("email", "") : "";
    const std::string status = session.playing ? "running" : "idle";
    listed.push_back({{"session_id", id},
                      {"user_uid", session.ownerUid},
                      {"user_name", firstName + " Nair"},
                      {"user_email", email},
                      {"first_name", firstName},
                      {"status", status},
                      {"is_active", true},
                      {"has_subscribers", true},
                      {"message_count", messages(session).size()},
                      {"agent_type", "build"},
                      {"created_at", "2025-02-21T09:00:00Z"},
                      {"updated_at", "2025-02-21T09:12:00Z"}});
    statuses.push_back({{"session_id", id}, {"status", status}});
  }
  // Without a further segment the sessions are answered as a list; with "/stream" the statuses
  // from the same loop go out as one snapshot event, and anything else is a 404.
  if (slash == std::string::npos) return json(200, {{"sessions", listed}});
  if (tail.substr(slash) != "/stream") return json(404, {{"error", "Not found"}});
  std::erase_if(statusStreams_, [](const test::FakeStream& stream) { return stream.ended(); });
  test::FakeStream& stream = statusStreams_.emplace_back();
  stream.write("event: snapshot\ndata: " + Json{{"sessions", statuses}}.dump() + "\n\n");
  return test::FakeResponse::streaming(stream);
}

test::FakeResponse ScriptedAgent::postMessage(Session& session, const test::FakeRequest& request) {
  const Json body = Json::parse(request.body, nullptr, false);
  const std::string content = body.is_object() ? body.value("content", "") : "";
  if (content.empty()) return json(400, {{"error", "A message needs content"}});
  // What kind of turn follows is decided only while none plays, so a message sent during a turn
  // leaves these fields alone. The readers are tried in order, and a later one runs only if the
  // earlier found nothing: anchored edit, whole report body, recording summary.
  if (!session.playing) {
    session.reportEdit = reportEditOf(body, content);
    if (!session.reportEdit) session.reportEdit = reportDocumentTurnOf(body, content, store_);
    if (!session.reportEdit) session.reportEdit = recordSummaryTurnOf(body, content, store_);
    const Json* metadata = body.is_object() ? readObject(body, "metadata") : nullptr;
    // The presence of the key makes it a calibration, whatever its value; the count is the array's
    // size, or 0 if it is no array.
    session.calibrationRun = metadata != nullptr && metadata->contains("rate_extraction_file_uids");
    const Json* uids = session.calibrationRun ? readArray(*metadata, "rate_extraction_file_uids") : nullptr;
    session.calibrationDocuments = uids ? uids->size() : 0;
  }
  appendMessage(session, {{"id", session.id + "-msg-" + std::to_string(messages(session).size() + 1)},
                          {"role", "user"},
                          {"content", content}});
  // The user's message is stored before the turn starts, so the reply follows it in the
  // transcript. While a turn plays, startTurn returns at once and the message stays without a turn
  // of its own.
  askOrStartTurn(session, content);
  return json(200, {{"status", "accepted"},
                    {"request_id", body.value("request_id", "")},
                    {"event_cursor", "v2:" + std::to_string(session.cursor)}});
}

// Writes to the streams open now and keeps nothing for later: with none open the event is lost,
// and a client learns the outcome from "/state" or the bootstrap.
void ScriptedAgent::send(Session& session, const std::string& type, const Json& data) {
  std::erase_if(session.streams, [](const test::FakeStream& stream) { return stream.ended(); });
  for (test::FakeStream& stream : session.streams) stream.write("event: " + type + "\ndata: " + data.dump() + "\n\n");
}

void ScriptedAgent::askOrStartTurn(Session& session, const std::string& content) {
  // An anchored report edit plays its own turn, whatever its words.
  if (session.reportEdit) {
    startTurn(session);
    return;
  }
  // Matching ignores case and works on substrings, and the question is tested first: "Ask me
  // before you save" gets the question, not the permission request.
  std::string lower = content;
  for (char& each : lower) each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
  // "ask me" ends the turn with a question, "save" with a request to write a file; anything else plays the turn.
  if (lower.find("ask me") != std::string::npos) {
    // Questions, permission requests and turns draw on one counter, so question 1 is followed by
    // turn 2. Asking leaves `playing` as it was and writes no reply to the transcript.
    const Json question = {{"id", session.id + "-question-" + std::to_string(++session.turns)},
                           {"question", "Which roof area should I price?"},
                           {"header", "Roof area"},
                           {"options", {"Kitchen", "Garage", "Both"}},
                           {"multi_select", false}};
    session.question = question;
    send(session, "question", {{"question", question}});
    return;
  }
  if (lower.find("save") != std::string::npos) {
    send(session, "permission_request",
         {{"permission",
           {{"id", session.id + "-permission-" + std::to_string(++session.turns)},
            {"kind", "file_write"},
            {"data", {{"path", "estimates/roof.csv"}}},
            {"suggested_rule", "file_write:estimates/*"}}}});
    return;
  }
  startTurn(session);
}

void ScriptedAgent::startTurn(Session& session) {
  if (session.playing) return;
  // Set before the coroutine is spawned, so a second call returns above until streamReply clears
  // it.
  session.playing = true;
  // Taking the edit out of the session uses it up, so the next turn does not play it again unless
  // a new message sets one.
  if (std::optional<Json> edit = std::exchange(session.reportEdit, std::nullopt)) {
    platform::spawn(scope_, playReportEditTurn(this, session.id, std::move(*edit), scope_.token()));
    return;
  }
  platform::spawn(scope_, playTurn(this, session.id, scope_.token()));
}

// Tells three kinds of edit apart by their fields: "recordId" writes a recording's summary,
// "content" replaces the whole report body, and otherwise the named block is rewritten. False
// means the change was not made, which the turn reports as a failed tool.
bool ScriptedAgent::applyReportEdit(const Json& edit) {
  if (const std::optional<std::string> recordId = readString(edit, "recordId")) {
    return store_.update("userRecords", *recordId, Json{{"summary", edit.value("content", "")}}) != nullptr;
  }
  const std::string reportId = edit.value("reportUid", "");
  const Json* report = store_.find("reports", reportId);
  if (report == nullptr) return false;
  if (const std::optional<std::string> written = readString(edit, "content")) {
    (void)store_.update("reports", reportId, Json{{"reportContent", *written}, {"updatedAt", nowText()}});
    return true;
  }
  const std::optional<std::string> rewritten = rewrittenReportBlock(
      report->value("reportContent", ""), edit.value("blockId", ""), edit.value("instruction", ""));
  if (!rewritten) return false;
  (void)store_.update("reports", reportId, Json{{"reportContent", *rewritten}, {"updatedAt", nowText()}});
  return true;
}

// The "streaming_text_offset" of 0 is the base for the "stream_offset" values that streamReply
// sends, so this has to go out before the first token.
void ScriptedAgent::announceRunning(Session& session) {
  send(session, "status_changed", {{"new_status", "running"}});
  // The baseline: where the reply's tokens begin.
  send(session, "runtime.snapshot",
       {{"state_version", session.cursor},
        {"status", "running"},
        {"agent_status", "thinking"},
        {"streaming_text", ""},
        {"streaming_text_offset", 0}});
}

// The id, edit and token are taken by value since the coroutine goes on after its caller has
// returned, when a reference to the caller's objects could dangle. The lambdas may capture by
// reference because the parameters and locals live in the coroutine's frame.
platform::Future<void> ScriptedAgent::playReportEditTurn(ScriptedAgent* self, std::string sessionId, Json edit,
                                                         platform::CancellationToken token) {
  platform::Clock& clock = platform::Clock::current();
  // Looks the session up each time it is used, so no reference to it is held across a co_await.
  // at() throws if the id is not in the map.
  const auto session = [self, &sessionId]() -> Session& { return self->sessions_.at(sessionId); };
  const auto emit = [&](const std::string& type, const Json& data) { self->send(session(), type, data); };
  const std::string turn = sessionId + "-turn-" + std::to_string(++session().turns);

  self->announceRunning(session());
  co_await clock.delay(600ms, token);
  // An anchored edit names its block; an appearance or start turn carries the whole new body.
  const bool anchored = edit.contains("blockId");
  const std::string tool = edit.value("tool", "edit_report");
  Json arguments =
      edit.contains("recordId") ? Json{{"record_id", edit["recordId"]}} : Json{{"report_uid", edit["reportUid"]}};
  if (anchored) arguments["block_id"] = edit["blockId"];
  emit("part", toolPart(turn + "-edit", tool, "running", arguments));
  co_await clock.delay(1200ms, token);
  // The store is written before "completed" and "tool_result" go out, because a client that
  // refreshes on them must find the new text.
  const bool applied = self->applyReportEdit(edit);
  const std::string output = !applied   ? "The pinned block was not found"
                             : anchored ? "1 block rewritten"
                                        : edit.value("summary", "");
  emit("part", toolPart(turn + "-edit", tool, applied ? "completed" : "error", arguments, 1200, output));
  // As the backend does once a tool has run: the client refreshes what the tool changed on this event.
  emit("tool_result", {{"tool_result", {{"name", tool}, {"tool_call_id", turn + "-edit-call"}, {"output", output}}}});
  const std::string reply = !applied   ? "I could not find the block you pinned; nothing changed."
                            : anchored ? kReportEditReply
                                       : edit.value("reply", "");
  platform::Future<void> replying = streamReply(self, sessionId, turn, reply, 1000ms, token);
  co_await replying;
}

platform::Future<void> ScriptedAgent::playTurn(ScriptedAgent* self, std::string sessionId,
                                               platform::CancellationToken token) {
  platform::Clock& clock = platform::Clock::current();
  const auto session = [self, &sessionId]() -> Session& { return self->sessions_.at(sessionId); };
  const auto emit = [&](const std::string& type, const Json& data) { self->send(session(), type, data); };
  const std::string turn = sessionId + "-turn-" + std::to_string(++session().turns);
  const std::string assessment = session().assessmentId;

  self->announceRunning(session());
  // The branch comes after announceRunning and the turn id, so the calibration relies on both: it
  // does not announce itself and its parts carry this turn's id.
  if (session().calibrationRun) {
    platform::Future<void> calibrating = playCalibrationTurn(self, sessionId, turn, token);
    co_await calibrating;
    co_return;
  }
  // The pauses up to the reply add up to 5.6 seconds, and the reply is spread over about 4 more.
  // Each tool's pause between running and completed equals the duration it reports, so change the
  // two together.
  co_await clock.delay(600ms, token);
  emit("thinking", {{"content", "Reading the insurer's instructions"}});
  emit("part", {{"part",
                 {{"id", turn + "-reasoning"},
                  {"type", "reasoning"},
                  {"text", "The instructions name the roof; I should find the scope, then a current rate."}}}});
  co_await clock.delay(900ms, token);

  const Json search = {{"query", "roof sarking"}};
  emit("part", toolPart(turn + "-search", "search_file_content", "running", search));
  co_await clock.delay(1200ms, token);
  emit("part", toolPart(turn + "-search", "search_file_content", "completed", search, 1200, "2 matches in 1 file"));
  co_await clock.delay(300ms, token);

  const Json rate = {{"query", "roof sarking replacement"}};
  emit("part", toolPart(turn + "-rates", "do_rate_search", "running", rate));
  co_await clock.delay(1100ms, token);
  emit("part", toolPart(turn + "-rates", "do_rate_search", "completed", rate, 1100, "1 rate found"));
  co_await clock.delay(300ms, token);

  const Json items = {{"items", Json::array({{{"name", "Replace roof sarking"}, {"quantity", 24}, {"unit", "m2"}}})}};
  emit("part", toolPart(turn + "-items", "create_line_items", "running", items));
  co_await clock.delay(900ms, token);
  // A session without an assessment, such as one made for an event alone, plays the same tool
  // events but stores no line item. The name, the quantity of 24 and the price of 18.5 repeat what
  // kReply says, so the text and this record have to change together.
  if (!assessment.empty()) {
    self->store_.create("lineItems", Json{{"id", "li-" + turn},
                                          {"name", "Replace roof sarking"},
                                          {"lineItemType", "MATERIAL"},
                                          {"costType", "MATERIAL"},
                                          {"unit", "m2"},
                                          {"quantity", 24.0},
                                          {"unitPrice", 18.5},
                                          {"margin", 0.2},
                                          {"discount", 0.0},
                                          {"isChecked", true},
                                          {"orderKey", 99},
                                          {"assessment", {{"id", assessment}}},
                                          {"status", "SUCCEEDED"}});
  }
  emit("part", toolPart(turn + "-items", "create_line_items", "completed", items, 900, "1 line item created"));
  // The call id must equal the one toolPart made for the "-items" part, that is the part id with
  // "-call" added.
  emit("tool_result",
       {{"tool_result",
         {{"name", "create_line_items"}, {"tool_call_id", turn + "-items-call"}, {"output", "1 line item created"}}}});
  co_await clock.delay(300ms, token);

  platform::Future<void> replying = streamReply(self, sessionId, turn, kReply, 4000ms, token);
  co_await replying;
}

platform::Future<void> ScriptedAgent::playCalibrationTurn(ScriptedAgent* self, std::string sessionId, std::string turn,
                                                          platform::CancellationToken token) {
  platform::Clock& clock = platform::Clock::current();
  const auto session = [self, &sessionId]() -> Session& { return self->sessions_.at(sessionId); };
  const auto emit = [&](const std::string& type, const Json& data) { self->send(session(), type, data); };
  // Spends the flag, so that the next turn is an ordinary one unless its message asks for a
  // calibration too.
  session().calibrationRun = false;
  const std::size_t documents = session().calibrationDocuments;
  co_await clock.delay(600ms, token);
  emit("thinking", {{"content", "Reading the staged rate documents"}});
  co_await clock.delay(600ms, token);
  // Each step as the agent's tool and its result, so the client refreshes what the tool changed.
  const auto step = [&](const std::string& id, const std::string& tool, const Json& arguments,
                        const std::string& output) {
    emit("part", toolPart(turn + id, tool, "completed", arguments, 600, output));
    emit("tool_result", {{"tool_result", {{"name", tool}, {"tool_call_id", turn + id + "-call"}, {"output", output}}}});
  };
  const Json rates = {{"count", kCalibrationRates.size()}};
  emit("part", toolPart(turn + "-rates", "create_user_rates", "running", rates));
  co_await clock.delay(900ms, token);
  // Each write comes between its running event and its step(), so a client refreshing on the
  // result reads the new data.
  self->addCalibrationRates(turn);
  step("-rates", "create_user_rates", rates, "5 rates created");
  co_await clock.delay(300ms, token);
  const Json rule = {{"name", kCalibrationRule}, {"scope", "board"}};
  emit("part", toolPart(turn + "-rule", "add_or_update_memory", "running", rule));
  co_await clock.delay(600ms, token);
  self->addCalibrationRule();
  step("-rule", "add_or_update_memory", rule, "Memory saved");
  co_await clock.delay(300ms, token);
  const Json published = {{"name", "CALIBRATION_REPORT"}};
  emit("part", toolPart(turn + "-report", "publish_calibration_report", "running", published));
  co_await clock.delay(300ms, token);
  self->renewCalibrationReport(documents);
  step("-report", "publish_calibration_report", published, "Report published");
  platform::Future<void> replying = streamReply(self, sessionId, turn, kCalibrationReply, 1500ms, token);
  co_await replying;
}

void ScriptedAgent::addCalibrationRates(const std::string& turn) {
  const std::string now =
      DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
  // The ids contain the turn, so each calibration adds its rates anew, while the rule and the
  // report are updated in place.
  for (std::size_t i = 0; i < kCalibrationRates.size(); ++i) {
    const CalibrationRate& rate = kCalibrationRates[i];
    (void)store_.create("userProducts", Json{{"id", turn + "-rate-" + std::to_string(i + 1)},
                                             {"name", rate.name},
                                             {"category", rate.category},
                                             {"price", rate.price},
                                             {"unit", rate.unit},
                                             {"country", "NZ"},
                                             {"source", "rate_extraction"},
                                             {"sourceRef", "rate-book"},
                                             {"observedAt", now},
                                             {"user_uid", "user-demo"}});
  }
}

void ScriptedAgent::addCalibrationRule() {
  const Json rule = {{"scope", "board"},
                     {"category", "rate-extraction"},
                     {"name", kCalibrationRule},
                     {"board_uid", "company-harbourline"},
                     {"content", "Prefer the supplier invoice price over a price list when both name a product."}};
  // Looks for the rule by name among the memories of this scope and category and updates the first
  // match. `rule` has no "id", so the update does not name that field; only a new memory draws a
  // uid.
  for (const Json* memory : store_.select("memories", {{"scope", "board"}, {"category", "rate-extraction"}})) {
    if (memory->value("name", "") != kCalibrationRule) continue;
    (void)store_.update("memories", memory->value("id", ""), rule);
    return;
  }
  Json created = rule;
  created["id"] = store_.freshUid("memories");
  (void)store_.create("memories", std::move(created));
}

// The document count is the one variable part of the text. For an existing report memory the
// update names only its content; without one, a full record is made.
void ScriptedAgent::renewCalibrationReport(std::size_t documents) {
  const std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Calibration report</title></head>"
      "<body><h1>Calibration report</h1><p>Read " +
      std::to_string(documents) +
      " documents and saved 3 new rates.</p><h2>Rates by trade</h2><table><thead><tr><th>Trade"
      "</th><th>Rates</th></tr></thead><tbody><tr><td>Roofing</td><td>2</td></tr><tr><td>Labour"
      "</td><td>1</td></tr></tbody></table></body></html>";
  for (const Json* memory : store_.select("memories", {{"scope", "board"}, {"category", "rate-extraction"}})) {
    if (memory->value("name", "") != "CALIBRATION_REPORT") continue;
    (void)store_.update("memories", memory->value("id", ""), Json{{"content", html}});
    return;
  }
  (void)store_.create("memories", Json{{"id", store_.freshUid("memories")},
                                       {"scope", "board"},
                                       {"category", "rate-extraction"},
                                       {"name", "CALIBRATION_REPORT"},
                                       {"content", html}});
}

platform::Future<void> ScriptedAgent::streamReply(ScriptedAgent* self, std::string sessionId, std::string turn,
                                                  std::string reply, std::chrono::milliseconds length,
                                                  platform::CancellationToken token) {
  platform::Clock& clock = platform::Clock::current();
  const auto session = [self, &sessionId]() -> Session& { return self->sessions_.at(sessionId); };
  const auto emit = [&](const std::string& type, const Json& data) { self->send(session(), type, data); };
  // Each token carries its byte offset, so the client can place it in the text. An 81-byte reply
  // over 1000 ms makes seven tokens, the last one of 9 bytes, with 1000 * 12 / 81 = 148 whole ms
  // after each, 1036 ms in all. An empty reply skips the loop and so the division by its size.
  for (std::size_t offset = 0; offset < reply.size(); offset += kTokenBytes) {
    emit("token", {{"content", reply.substr(offset, kTokenBytes)}, {"stream_offset", offset}});
    co_await clock.delay(length * kTokenBytes / reply.size(), token);
  }
  emit("complete", {{"finish_reason", "stop"}});
  // The order matters: the reply is stored first, so the snapshot contains it and the cursor
  // counts it, and `playing` is cleared before the idle events, so a message sent in answer to
  // them can start a turn. No co_await lies in between, so the coroutine does not suspend among
  // these steps.
  self->appendMessage(session(), {{"id", turn + "-reply"}, {"role", "assistant"}, {"content", reply}});
  session().playing = false;
  emit("transcript.snapshot", {{"complete", true}, {"messages", self->messages(session())}});
  emit("chat.changed", {{"event_cursor", "v2:" + std::to_string(session().cursor)}});
  emit("status_changed", {{"new_status", "idle"}});
  emit("runtime.snapshot", {{"state_version", session().cursor}, {"status", "idle"}, {"agent_status", "idle"}});
}

}  // namespace tessarel::devbackend
