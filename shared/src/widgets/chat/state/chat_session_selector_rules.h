#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/subagent_runtime_state.h"

namespace tessarel {

// What the chat panel's session selector lists and says: the user's own session, the colleagues' sessions and the
// session's teammates (sub-agents). Pure; the view holds the selection and the fold flag.

struct ChatSubagentSessionEntry {
  friend bool operator==(const ChatSubagentSessionEntry&, const ChatSubagentSessionEntry&) = default;

  std::string entrySessionId;
  int ordinal = 0;  // 1-based, in discovery order
  SubagentRuntimeState runtime;
};

// One entry per teammate (its trimmed teammate id, else its session id), the first one of each, in the order the
// client first saw them (ties by session id); states without a session id are left out.
[[nodiscard]] std::vector<ChatSubagentSessionEntry> discoverSubagentSessions(
    const std::map<std::string, SubagentRuntimeState>& states);
// The stored selection while an entry has it, else none (the own transcript).
[[nodiscard]] std::optional<std::string> effectiveSelectedSubagentSessionId(
    const std::vector<ChatSubagentSessionEntry>& entries, const std::optional<std::string>& stored);
[[nodiscard]] bool anySubagentRunning(const std::map<std::string, SubagentRuntimeState>& states);

// Trimmed, whitespace runs made one space, cut to 24 characters and "...".
[[nodiscard]] std::string collapseSelectorLabel(std::string_view text);
// Teammate id, skill, agent type, description, else "subagent <ordinal>"; collapsed.
[[nodiscard]] std::string subagentSessionLabel(const ChatSubagentSessionEntry& entry);
// "waiting", "running", "idle"; unknown reads "status not reported yet" while connected, else "disconnected".
[[nodiscard]] std::string subagentStatusWord(SessionRuntimeStatus status, bool connected);
// "<label> (<status word>)".
[[nodiscard]] std::string subagentChipTooltip(const ChatSubagentSessionEntry& entry, bool connected);

// The status dot's colour role.
enum class ChatSelectorDot : std::uint8_t { error, amber, emerald, blue, muted };

struct ChatSelectorChipStatus {
  friend bool operator==(const ChatSelectorChipStatus&, const ChatSelectorChipStatus&) = default;

  ChatSelectorDot dot = ChatSelectorDot::muted;
  std::string text;  // the tooltip of the own chip, the status word of a colleague's
};
// "Your session (disconnected)", "(waiting for worker)", "(processing)" or "(ready)".
[[nodiscard]] ChatSelectorChipStatus ownSessionChipStatus(bool connected, bool workerConnected, bool processing);
// "closed", "processing", "waiting", "online" or "idle"; a selected one that is being watched run counts as running.
[[nodiscard]] ChatSelectorChipStatus peerSessionChipStatus(const PeerSession& peer, bool selected,
                                                           bool viewedProcessing);
// Active and running first, then active with subscribers, other active ones, then the closed ones.
[[nodiscard]] std::vector<PeerSession> orderedPeerSessions(std::vector<PeerSession> sessions);

// Every entry while finished ones are shown, else all but the finished ones that are not selected.
[[nodiscard]] std::vector<ChatSubagentSessionEntry> listedSubagentSessions(
    const std::vector<ChatSubagentSessionEntry>& entries, const std::optional<std::string>& selected,
    bool showFinished);

struct ChatSubagentFoldToggle {
  friend bool operator==(const ChatSubagentFoldToggle&, const ChatSubagentFoldToggle&) = default;

  std::string text;     // the hidden count, or "less"
  std::string tooltip;  // "Show 2 finished teammates", "Hide finished teammates"
  bool expanded = false;
};
// None when there is nothing to fold or unfold.
[[nodiscard]] std::optional<ChatSubagentFoldToggle> subagentFoldToggle(
    const std::vector<ChatSubagentSessionEntry>& entries, const std::optional<std::string>& selected,
    bool showFinished);

// Below this width the bar shows at least the own chip.
inline constexpr int kChatSelectorNarrowWidth = 768;
[[nodiscard]] bool showsSessionSelector(bool hasSubagents, bool hasPeers, int width);

}  // namespace tessarel
