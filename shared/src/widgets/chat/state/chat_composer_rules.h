#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/chat/chat_delivery_selection.h"
#include "shared/src/models/chat/go_agent_work_items.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/services/chat/chat_panel_mode.h"

namespace tessarel {

// What the composer shows for the state it is in, without a window; the views only place these texts.

// Below this width of the input bar the attach, trigger and speech controls move into the "More actions" menu.
inline constexpr int kComposerCompactWidth = 420;
// From this window width the compaction control is a chip of the input bar; narrower windows carry it in the
// session row above.
inline constexpr int kComposerWideWindowWidth = 768;

// The delivery chip's text: "After current turn", "In 5 minutes"; the unit reads as the trigger request sends it.
[[nodiscard]] std::string chatDeliveryLabel(const ChatDeliverySelection& delivery);
[[nodiscard]] bool isSendNow(const ChatDeliverySelection& delivery);

[[nodiscard]] std::string chatAttachTooltip(bool questionPending, ChatPanelMode mode);

// The first that holds: the suggestion, the question, the running agent, document mode, else the plain question.
[[nodiscard]] std::string chatComposerHint(const std::optional<std::string>& inlineSuggestion, bool questionPending,
                                           bool isProcessing, ChatPanelMode mode);

// "Message triggers (2 active)", or "Message triggers" with none.
[[nodiscard]] std::string chatTriggerButtonLabel(std::size_t activeCount);
[[nodiscard]] std::string chatTriggerAccessibleLabel(std::size_t activeCount);

// The buttons right of the input: while the agent runs, "Send after current turn" (only with text) and "Stop";
// otherwise "Send".
struct ChatSendControls {
  bool sendShown = true;
  std::string sendTooltip;
  bool stopShown = false;

  friend bool operator==(const ChatSendControls&, const ChatSendControls&) = default;
};
[[nodiscard]] ChatSendControls chatSendControls(bool isProcessing, bool hasInputText);

// The compaction control is offered while the context is large and no question waits; it stays during its own
// request but not while the agent runs otherwise.
[[nodiscard]] bool chatCompactionOffered(bool compactionDue, bool questionPending, bool isProcessing,
                                         bool isCompacting);
// "Compacting chat..." during the request, else "Compact chat".
[[nodiscard]] std::string chatCompactionLabel(bool isCompacting);
// A colleague's run on the same record is on: one of the listed sessions is active and running.
[[nodiscard]] bool anyColleagueRunning(const std::vector<PeerSession>& sessions);
// The menu's icon and its triggers item take the primary colour: triggers are active or a later delivery is chosen.
[[nodiscard]] bool chatTriggersHighlighted(std::size_t activeCount, const ChatDeliverySelection& delivery);

// Where the slash list scrolls to keep its highlighted row in view: that share of its scroll extent, clamped; none
// when it cannot scroll or lists fewer than two rows.
[[nodiscard]] std::optional<double> slashListScrollTarget(double maxExtent, std::size_t row, std::size_t count);

// The toast after a failed send or trigger creation: a 409 (as ApiException or "HTTP_409") means the condition
// moved on; other client errors give their message, anything else the formatted text.
[[nodiscard]] std::string chatDeliveryErrorMessage(const std::exception_ptr& error);

// The goal chip: "2/5" when the goal has steps; "Goal" for an empty objective.
[[nodiscard]] std::optional<std::string> goalProgressText(const GoAgentGoalSummary& goal);
[[nodiscard]] std::string goalChipTitle(const GoAgentGoalSummary& goal);
// "active · 2/5".
[[nodiscard]] std::string goalMenuStatusLine(const GoAgentGoalSummary& goal);

enum class GoalMenuAction : std::uint8_t { pause, resume, clear };
struct GoalMenuEntry {
  GoalMenuAction action;
  std::string label;

  friend bool operator==(const GoalMenuEntry&, const GoalMenuEntry&) = default;
};
// "Pause" while active, "Resume" while paused, "Clear" always.
[[nodiscard]] std::vector<GoalMenuEntry> goalMenuEntries(const GoAgentGoalSummary& goal);

[[nodiscard]] std::string autoAnswerTooltip(bool on);

}  // namespace tessarel
