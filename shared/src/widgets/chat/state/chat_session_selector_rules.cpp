/*
 * Works out which sessions the selector lists and how their chips are labelled, colored and
 * folded. Subagent states are first turned into ordered, numbered entries, and the selection
 * check, labels, finished filter and fold toggle all work on those entries. Filter and toggle
 * apply the same test of finished and not selected, so the number on the toggle is the number of
 * entries left out. Peer sessions take a separate path of ranking and chip status.
 */
#include "shared/src/widgets/chat/state/chat_session_selector_rules.h"

#include <algorithm>
#include <set>
#include <utility>

#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Counted in code points and without the dots: a cut label is 24 plus three.
constexpr std::size_t kLabelLimit = 24;

bool isFinished(const ChatSubagentSessionEntry& entry) {
  return isTerminalBackgroundTaskState(entry.runtime.taskState);
}

// Gives the trimmed text, or none if nothing is left, so callers can chain fallbacks without
// testing for blanks.
std::optional<std::string> nonBlank(const std::optional<std::string>& text) {
  if (!text || trimText(*text).empty()) return std::nullopt;
  return std::string(trimText(*text));
}

// Lower ranks come first. Being inactive is tested before the status, so a closed peer still
// marked running ranks 3.
int peerRank(const PeerSession& peer) {
  if (!peer.isActive) return 3;
  if (peer.status == SessionRuntimeStatus::running) return 0;
  return peer.hasSubscribers ? 1 : 2;
}

// Code points, so a cut never splits a character.
std::string firstCodePoints(const std::string& text, std::size_t count, bool& cut) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "é" is C3 A9,
    // where C3 counts and A9 is skipped.
    if ((static_cast<unsigned char>(text[i]) & 0xC0U) == 0x80U) continue;
    // Tested when a further character starts, so text of exactly the limit stays whole and a
    // longer one is cut before that character's first byte.
    if (points == count) {
      cut = true;
      return text.substr(0, i);
    }
    ++points;
  }
  cut = false;
  return text;
}

}  // namespace

std::vector<ChatSubagentSessionEntry> discoverSubagentSessions(
    const std::map<std::string, SubagentRuntimeState>& states) {
  // Pointers into the caller's map, which stays unchanged here; a state is copied only once it
  // becomes an entry.
  std::vector<const SubagentRuntimeState*> ordered;
  for (const auto& [id, state] : states) {
    if (!state.subagentSessionId.empty()) ordered.push_back(&state);
  }
  // The state keeps them by id; the time first seen gives back the order they came in.
  std::stable_sort(ordered.begin(), ordered.end(), [](const SubagentRuntimeState* a, const SubagentRuntimeState* b) {
    // States without a time go last, and equal times keep the map's id order because the sort is
    // stable.
    if (!a->firstSeenAt || !b->firstSeenAt) return a->firstSeenAt.has_value() && !b->firstSeenAt.has_value();
    return a->firstSeenAt->microsecondsSinceEpoch() < b->firstSeenAt->microsecondsSinceEpoch();
  });
  std::vector<ChatSubagentSessionEntry> entries;
  std::set<std::string> seen;
  for (const SubagentRuntimeState* state : ordered) {
    // A teammate with several sessions gets one entry, for the session first seen; without a
    // teammate id each session stands for itself.
    std::string identity = nonBlank(state->teammateId).value_or(state->subagentSessionId);
    if (!seen.insert(std::move(identity)).second) continue;
    // The ordinal is computed before the entry is added, and skipped duplicates use up no number,
    // so ordinals run 1, 2, 3 without gaps.
    entries.push_back({.entrySessionId = state->subagentSessionId,
                       .ordinal = static_cast<int>(entries.size()) + 1,
                       .runtime = *state});
  }
  return entries;
}

// Drops a stored selection that no entry carries any more, including a session that was left out
// as a teammate's duplicate.
std::optional<std::string> effectiveSelectedSubagentSessionId(const std::vector<ChatSubagentSessionEntry>& entries,
                                                              const std::optional<std::string>& stored) {
  if (!stored) return std::nullopt;
  const bool listed = std::any_of(entries.begin(), entries.end(), [&stored](const ChatSubagentSessionEntry& entry) {
    return entry.entrySessionId == *stored;
  });
  return listed ? stored : std::nullopt;
}

// Looks at all states, even those without a session id, so it can be true while there are no
// entries.
bool anySubagentRunning(const std::map<std::string, SubagentRuntimeState>& states) {
  return std::any_of(states.begin(), states.end(), [](const auto& each) { return each.second.isRunning(); });
}

std::string collapseSelectorLabel(std::string_view text) {
  // White space is collapsed before the cut, so runs of blanks do not use up the limit.
  const std::string collapsed = collapseWhiteSpace(text);
  bool cut = false;
  std::string shown = firstCodePoints(collapsed, kLabelLimit, cut);
  return cut ? shown + "..." : shown;
}

std::string subagentSessionLabel(const ChatSubagentSessionEntry& entry) {
  const SubagentRuntimeState& runtime = entry.runtime;
  // The first candidate with text wins. The test for empty matters for the skill name, which does
  // not pass through nonBlank.
  for (const std::optional<std::string>& candidate : {nonBlank(runtime.teammateId), runtime.displaySkillName(),
                                                      nonBlank(runtime.agentType), nonBlank(runtime.description)}) {
    if (candidate && !candidate->empty()) return collapseSelectorLabel(*candidate);
  }
  return collapseSelectorLabel("subagent " + std::to_string(entry.ordinal));
}

// The connection matters only for an unknown status; a running subagent reads "running" even when
// disconnected.
std::string subagentStatusWord(SessionRuntimeStatus status, bool connected) {
  switch (status) {
    case SessionRuntimeStatus::waiting:
      return "waiting";
    case SessionRuntimeStatus::running:
      return "running";
    case SessionRuntimeStatus::idle:
      return "idle";
    case SessionRuntimeStatus::unknown:
      break;
  }
  return connected ? "status not reported yet" : "disconnected";
}

std::string subagentChipTooltip(const ChatSubagentSessionEntry& entry, bool connected) {
  return subagentSessionLabel(entry) + " (" + subagentStatusWord(entry.runtime.runtimeStatus, connected) + ")";
}

// The first obstacle wins: a lost connection hides a missing worker, which in turn hides
// processing.
ChatSelectorChipStatus ownSessionChipStatus(bool connected, bool workerConnected, bool processing) {
  if (!connected) return {ChatSelectorDot::error, "Your session (disconnected)"};
  if (!workerConnected) return {ChatSelectorDot::amber, "Your session (waiting for worker)"};
  if (processing) return {ChatSelectorDot::amber, "Your session (processing)"};
  return {ChatSelectorDot::emerald, "Your session (ready)"};
}

ChatSelectorChipStatus peerSessionChipStatus(const PeerSession& peer, bool selected, bool viewedProcessing) {
  if (!peer.isActive) return {ChatSelectorDot::muted, "closed"};
  // The viewed processing flag concerns the selected peer only, and can turn its chip amber before
  // the peer's own status says running.
  if ((selected && viewedProcessing) || peer.status == SessionRuntimeStatus::running) {
    return {ChatSelectorDot::amber, "processing"};
  }
  if (peer.status == SessionRuntimeStatus::waiting) return {ChatSelectorDot::blue, "waiting"};
  if (peer.hasSubscribers) return {ChatSelectorDot::emerald, "online"};
  return {ChatSelectorDot::blue, "idle"};
}

// Sorts its own copy; peers of equal rank keep their incoming order.
std::vector<PeerSession> orderedPeerSessions(std::vector<PeerSession> sessions) {
  std::stable_sort(sessions.begin(), sessions.end(),
                   [](const PeerSession& a, const PeerSession& b) { return peerRank(a) < peerRank(b); });
  return sessions;
}

std::vector<ChatSubagentSessionEntry> listedSubagentSessions(const std::vector<ChatSubagentSessionEntry>& entries,
                                                             const std::optional<std::string>& selected,
                                                             bool showFinished) {
  if (showFinished) return entries;
  std::vector<ChatSubagentSessionEntry> listed;
  for (const ChatSubagentSessionEntry& entry : entries) {
    // The selected entry stays listed after it finishes, so the selection does not vanish from the
    // selector.
    if (!isFinished(entry) || entry.entrySessionId == selected) listed.push_back(entry);
  }
  return listed;
}

std::optional<ChatSubagentFoldToggle> subagentFoldToggle(const std::vector<ChatSubagentSessionEntry>& entries,
                                                         const std::optional<std::string>& selected,
                                                         bool showFinished) {
  const auto finished = std::count_if(entries.begin(), entries.end(), isFinished);
  if (showFinished) {
    if (finished == 0) return std::nullopt;
    return ChatSubagentFoldToggle{.text = "less", .tooltip = "Hide finished teammates", .expanded = true};
  }
  // The selected entry is visible anyway and is not counted: three finished entries with one
  // selected give "2" and "Show 2 finished teammates", and if the selected one is the only
  // finished entry there is no toggle.
  const auto foldable = std::count_if(entries.begin(), entries.end(), [&selected](const auto& entry) {
    return isFinished(entry) && entry.entrySessionId != selected;
  });
  if (foldable == 0) return std::nullopt;
  const std::string count = std::to_string(foldable);
  return ChatSubagentFoldToggle{.text = count,
                                .tooltip = "Show " + count + " finished " + (foldable == 1 ? "teammate" : "teammates")};
}

// A narrow panel shows the selector even with no other session to pick; a width equal to the limit
// is not narrow.
bool showsSessionSelector(bool hasSubagents, bool hasPeers, int width) {
  return hasSubagents || hasPeers || width < kChatSelectorNarrowWidth;
}

}  // namespace tessarel
