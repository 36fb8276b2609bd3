/*
 * Checks the rules behind a bar of chips for choosing between one's own session, its subagents and
 * colleagues' sessions. Subagent states keyed by session id are first turned into an ordered,
 * numbered list of entries; selection, labels and folding then work on that list. Further checks
 * cover the colour and wording of the chips, the order of colleagues and when the bar shows at
 * all.
 */
#include "shared/src/widgets/chat/state/chat_session_selector_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tessarel::chat_session_selector_rules_test {
namespace {

// seenAt is in microseconds, and small numbers are enough because the tests depend on the order of
// arrival alone.
SubagentRuntimeState subagent(std::string sessionId, std::int64_t seenAt, std::string taskState = "running",
                              std::optional<std::string> teammate = std::nullopt) {
  SubagentRuntimeState state;
  state.subagentSessionId = std::move(sessionId);
  state.taskState = std::move(taskState);
  state.teammateId = std::move(teammate);
  state.firstSeenAt = DateTime::fromMicrosecondsSinceEpoch(seenAt, true);
  return state;
}

// std::map sorts by key, so arrival order is lost here and discovery has to restore it from
// firstSeenAt. Blank session ids get a made-up key from their index, so that several could sit in
// the map without colliding.
std::map<std::string, SubagentRuntimeState> byId(const std::vector<SubagentRuntimeState>& states) {
  std::map<std::string, SubagentRuntimeState> map;
  for (std::size_t i = 0; i < states.size(); ++i) {
    map.emplace(states[i].subagentSessionId.empty() ? "blank" + std::to_string(i) : states[i].subagentSessionId,
                states[i]);
  }
  return map;
}

std::vector<std::string> sessionIds(const std::vector<ChatSubagentSessionEntry>& entries) {
  std::vector<std::string> ids;
  for (const auto& entry : entries) ids.push_back(entry.entrySessionId + "#" + std::to_string(entry.ordinal));
  return ids;
}

TEST(ChatSessionSelectorRulesTest, DiscoveryKeepsTheFirstOfEachTeammateInArrivalOrder) {
  // The map yields a, m, z, but z was seen first and becomes number 1. " ann " and "ann" are the
  // same teammate after trimming, so m is dropped as the later one, and so is the entry with a
  // blank session id.
  const auto entries = discoverSubagentSessions(byId(
      {subagent("z", 1, "running", " ann "), subagent("a", 2), subagent("m", 3, "running", "ann"), subagent("", 4)}));
  EXPECT_EQ(sessionIds(entries), (std::vector<std::string>{"z#1", "a#2"}));
  EXPECT_EQ(effectiveSelectedSubagentSessionId(entries, "a"), "a");
  // A selection that points at a dropped entry counts as no selection.
  EXPECT_EQ(effectiveSelectedSubagentSessionId(entries, "m"), std::nullopt) << "not discovered";
  EXPECT_EQ(effectiveSelectedSubagentSessionId({}, "a"), std::nullopt);
  EXPECT_EQ(effectiveSelectedSubagentSessionId(entries, std::nullopt), std::nullopt);
}

TEST(ChatSessionSelectorRulesTest, Labels) {
  auto entry = [](SubagentRuntimeState state, int ordinal) {
    return ChatSubagentSessionEntry{.entrySessionId = state.subagentSessionId, .ordinal = ordinal, .runtime = state};
  };
  SubagentRuntimeState bare = subagent("s", 1);
  EXPECT_EQ(subagentSessionLabel(entry(bare, 3)), "subagent 3");
  SubagentRuntimeState skill = bare;
  // The "Skill:" prefix and the spaces around the name are stripped.
  skill.description = "  Skill:  takeoff  ";
  EXPECT_EQ(subagentSessionLabel(entry(skill, 1)), "takeoff");
  SubagentRuntimeState typed = bare;
  // The agent type takes precedence over the description.
  typed.agentType = "explore";
  typed.description = "Look around";
  EXPECT_EQ(subagentSessionLabel(entry(typed, 1)), "explore");
  SubagentRuntimeState named = bare;
  // Runs of spaces shrink to one before the cut. "the quantity surveyor of" is exactly 24
  // characters, and what follows becomes "...".
  named.teammateId = "  the   quantity   surveyor of  the  east wing ";
  EXPECT_EQ(subagentSessionLabel(entry(named, 1)), "the quantity surveyor of...");
  // A label of exactly 24 characters is left whole. The next check shows that characters are
  // counted, not bytes: é takes two bytes in UTF-8, so a cut at 24 bytes would keep just twelve of
  // them.
  EXPECT_EQ(collapseSelectorLabel(std::string(24, 'x')), std::string(24, 'x'));
  EXPECT_EQ(collapseSelectorLabel("ééééééééééééééééééééééééé"), "éééééééééééééééééééééééé...");

  struct Case {
    SessionRuntimeStatus status;
    bool connected;
    const char* word;
  };
  // The connection matters only when the status is unknown: a waiting session keeps its word even
  // though it is disconnected.
  for (const Case& each :
       {Case{SessionRuntimeStatus::waiting, false, "waiting"}, Case{SessionRuntimeStatus::running, true, "running"},
        Case{SessionRuntimeStatus::idle, true, "idle"},
        Case{SessionRuntimeStatus::unknown, true, "status not reported yet"},
        Case{SessionRuntimeStatus::unknown, false, "disconnected"}}) {
    EXPECT_EQ(subagentStatusWord(each.status, each.connected), each.word);
  }
  EXPECT_EQ(subagentChipTooltip(entry(typed, 1), false), "explore (disconnected)");
}

TEST(ChatSessionSelectorRulesTest, TheOwnChipAndTheColleagues) {
  // The checks run from most to least serious. A lost connection hides the processing flag, and so
  // does a missing worker.
  EXPECT_EQ(ownSessionChipStatus(false, true, true),
            (ChatSelectorChipStatus{ChatSelectorDot::error, "Your session (disconnected)"}));
  EXPECT_EQ(ownSessionChipStatus(true, false, true),
            (ChatSelectorChipStatus{ChatSelectorDot::amber, "Your session (waiting for worker)"}));
  EXPECT_EQ(ownSessionChipStatus(true, true, true),
            (ChatSelectorChipStatus{ChatSelectorDot::amber, "Your session (processing)"}));
  EXPECT_EQ(ownSessionChipStatus(true, true, false),
            (ChatSelectorChipStatus{ChatSelectorDot::emerald, "Your session (ready)"}));

  auto peer = [](std::string id, bool active, SessionRuntimeStatus status, bool subscribers) {
    return PeerSession{.sessionId = std::move(id), .status = status, .isActive = active, .hasSubscribers = subscribers};
  };
  using S = SessionRuntimeStatus;
  struct Case {
    PeerSession peer;
    bool selected;
    bool viewedProcessing;
    ChatSelectorChipStatus status;
  };
  // Closed beats a running status. The viewed session's processing flag counts for the selected
  // peer alone: c turns amber, while d with the same flag stays idle. Waiting beats having
  // subscribers, so e is blue, not emerald.
  const Case cases[] = {
      {peer("a", false, S::running, true), false, false, {ChatSelectorDot::muted, "closed"}},
      {peer("b", true, S::running, false), false, false, {ChatSelectorDot::amber, "processing"}},
      {peer("c", true, S::idle, false), true, true, {ChatSelectorDot::amber, "processing"}},
      {peer("d", true, S::idle, false), false, true, {ChatSelectorDot::blue, "idle"}},
      {peer("e", true, S::waiting, true), false, false, {ChatSelectorDot::blue, "waiting"}},
      {peer("f", true, S::idle, true), false, false, {ChatSelectorDot::emerald, "online"}},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(peerSessionChipStatus(each.peer, each.selected, each.viewedProcessing), each.status)
        << each.peer.sessionId;
  }
  std::vector<std::string> order;
  for (const PeerSession& each :
       orderedPeerSessions({peer("closed", false, S::running, true), peer("idle", true, S::idle, false),
                            peer("online", true, S::idle, true), peer("busy", true, S::running, false)})) {
    order.push_back(each.sessionId);
  }
  // The input is shuffled so that the result shows the ranking and not the order of arrival.
  EXPECT_EQ(order, (std::vector<std::string>{"busy", "online", "idle", "closed"}));
}

TEST(ChatSessionSelectorRulesTest, FinishedTeammatesFoldAwayButTheSelectedOneStays) {
  // Task states are trimmed and matched without regard to case, so " Failed " counts as finished.
  // Of the three finished entries, b is selected and stays, so two are folded. The entries left
  // keep their original numbers, 2 and 4, instead of being renumbered.
  const auto three = discoverSubagentSessions(byId({subagent("a", 1, "completed"), subagent("b", 2, " Failed "),
                                                    subagent("c", 3, "cancelled"), subagent("d", 4, "running")}));
  EXPECT_EQ(sessionIds(listedSubagentSessions(three, "b", false)), (std::vector<std::string>{"b#2", "d#4"}));
  EXPECT_EQ(subagentFoldToggle(three, "b", false),
            (ChatSubagentFoldToggle{.text = "2", .tooltip = "Show 2 finished teammates"}));
  EXPECT_EQ(listedSubagentSessions(three, "b", true).size(), 4U);
  EXPECT_EQ(subagentFoldToggle(three, "b", true),
            (ChatSubagentFoldToggle{.text = "less", .tooltip = "Hide finished teammates", .expanded = true}));

  const auto one = discoverSubagentSessions(byId({subagent("a", 1, "complete"), subagent("d", 2)}));
  EXPECT_EQ(subagentFoldToggle(one, std::nullopt, false)->tooltip, "Show 1 finished teammate");
  // The toggle would have nothing to hide, so it is absent.
  EXPECT_EQ(subagentFoldToggle(one, "a", false), std::nullopt) << "the only finished one is selected";
  const auto none = discoverSubagentSessions(byId({subagent("d", 2)}));
  // Even in the expanded state there is no toggle when nobody has finished.
  EXPECT_EQ(subagentFoldToggle(none, std::nullopt, true), std::nullopt);
}

TEST(ChatSessionSelectorRulesTest, TheBarShowsOnNarrowWindowsOrWithOthersToChoose) {
  // 768 is the first width that counts as wide; above it, either flag alone is enough to show the
  // bar.
  EXPECT_FALSE(showsSessionSelector(false, false, 768));
  EXPECT_TRUE(showsSessionSelector(false, false, 767));
  EXPECT_TRUE(showsSessionSelector(true, false, 1280));
  EXPECT_TRUE(showsSessionSelector(false, true, 1280));

  SubagentRuntimeState running = subagent("a", 1);
  // The runtime status is what counts, not the task state: the helper gives each entry the task
  // state "running", yet b alone does not count as running.
  running.runtimeStatus = SessionRuntimeStatus::running;
  EXPECT_TRUE(anySubagentRunning(byId({subagent("b", 2), running})));
  EXPECT_FALSE(anySubagentRunning(byId({subagent("b", 2)})));
}

}  // namespace
}  // namespace tessarel::chat_session_selector_rules_test
